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
    QIcon icon;
    // The SVG serves every size where an SVG icon engine is installed; the hand-tuned PNG
    // serves 32 x 32, and every size where no such engine is.
    icon.addFile(QStringLiteral(":/icons/pinrolla.svg"));
    icon.addFile(QStringLiteral(":/icons/pinrolla-32.png"), QSize(32, 32));
    return icon;
}

} // namespace pinrolla
