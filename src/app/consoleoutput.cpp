#include "consoleoutput.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>
#include <io.h>
#include <windows.h>
#endif

namespace pinrolla {

#ifdef Q_OS_WIN

namespace {

// A stream with nowhere to go: a window program started without redirection.
bool goesNowhere(FILE *stream)
{
    const int descriptor = _fileno(stream);
    return descriptor < 0 || _get_osfhandle(descriptor) == -1 || _get_osfhandle(descriptor) == -2;
}

} // namespace

void attachParentConsole()
{
    const bool outNowhere = goesNowhere(stdout);
    const bool errNowhere = goesNowhere(stderr);
    // Output redirected to a file or a pipe stays there.
    if (!outNowhere && !errNowhere)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (outNowhere && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (errNowhere && std::freopen("CONOUT$", "w", stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}

#else

void attachParentConsole() {}

#endif

} // namespace pinrolla
