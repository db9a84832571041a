#pragma once

namespace pinrolla {

// Names, version, icon, fonts and Qt's Japanese texts of the running application; call once the
// QApplication exists and before the first window is made.
void prepareApplication();

} // namespace pinrolla
