#pragma once

#include <QString>
#include <QStringList>

namespace pinrolla {

// Qt's own Japanese texts: the standard buttons of message boxes ("はい", "いいえ") and the
// right-click menus of text boxes ("元に戻す", "コピー", "貼り付け", …).

// Where qtbase_ja.qm is looked for, in this order: Qt's translations folder, then the
// folder "translations" beside the program (where a Windows build ships it).
QStringList qtTranslationFolders();

// Installs qtbase_ja.qm from the first of `folders` that holds a usable one, in place of
// any installed before, and returns its path. Returns the empty text when none does;
// Qt's built-in English texts are then used.
QString installQtTranslation(const QStringList &folders = qtTranslationFolders());

} // namespace pinrolla
