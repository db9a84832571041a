#pragma once

namespace pinrolla {

// Names, version, icon and fonts of the running application; call once the
// QApplication exists and before the first window is made.
void prepareApplication();

} // namespace pinrolla
