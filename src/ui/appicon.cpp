#include "appicon.h"

#include <QPixmap>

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
    // Read once, as the PNG it is: handed a file, QIcon asks every image plugin whether it
    // can read it, which the profile of start-up shows.
    static const QIcon icon(QPixmap(QStringLiteral(":/icons/pinrolla-32.png"), "PNG"));
    return icon;
}

} // namespace pinrolla
