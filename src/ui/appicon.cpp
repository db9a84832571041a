#include "appicon.h"

// The resource lives in a static library, so nothing would pull its object file into the
// program without this reference.
static void initIconResource()
{
    Q_INIT_RESOURCE(pinrolla_icons);
}

namespace pinrolla {

QIcon appIcon()
{
    initIconResource();
    // The windows show the icon at 32 x 32, the size the PNG is drawn for. The desktop
    // takes the installed SVG for larger sizes; loading it here would only cost start-up
    // time probing for an SVG engine.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/pinrolla-32.png"), QSize(32, 32));
    return icon;
}

} // namespace pinrolla
