#pragma once

#include <QList>
#include <QStringView>

namespace pinrolla {

// The keystrokes that type `text`, as character codes for a key handler: one per
// character (a surrogate pair is one character), a line break (CR LF, CR or LF) is
// Enter, and the other control characters, which no keystroke types, are left out.
// A text pasted or dropped into a throw box is keyed in as these keystrokes.
QList<int> keyCodesOfText(QStringView text);

} // namespace pinrolla
