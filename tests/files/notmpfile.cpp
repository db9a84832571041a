// Preloaded into a test, makes every open with O_TMPFILE fail as on a file system that
// cannot make files without a name (vfat, exFAT, many network shares).

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

// The equality test matters because on Linux O_TMPFILE shares its bits with O_DIRECTORY, so a
// nonzero AND alone would also catch a plain O_DIRECTORY open.
bool wantsUnnamedFile(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

// The third argument exists only when O_CREAT or O_TMPFILE asks for a mode. Reading it in any
// other case would read a variadic argument the caller never passed.
mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || wantsUnnamedFile(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

// RTLD_NEXT finds the next definition after this preloaded library, so the real C library call is
// reached rather than these wrappers again.
template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    // The call fails with EOPNOTSUPP before the real call runs, so the code under test sees the
    // same failure it gets on a file system without unnamed files.
    if (wantsUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // The lookup is static and runs once. The mode is passed on even when the flags ignore it.
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return real(path, flags, mode);
}

// The 64-bit and directory-relative names are wrapped as well, because the C library may route an
// open through any of them.
int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    if (wantsUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    if (wantsUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    if (wantsUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return real(dir, path, flags, mode);
}
}
