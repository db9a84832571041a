#pragma once

#include <QString>
#include <QStringView>

class QTextCursor;
class QTextDocument;

namespace pinrolla {

// The rows box and the collected table keep their text in a QTextDocument, which takes
// CR, LF, U+2029, U+FDD0 and U+FDD1 as paragraph breaks on the way in and gives back
// U+00A0 and U+2028 as other characters when read as plain text. These two put a text
// into a document and read it back character for character.

// Inserts `text` at `cursor`. Each CR LF starts a new paragraph; any other character the
// document would take as a paragraph break goes in as a stand-in that remembers it.
void insertExactText(QTextCursor &cursor, QStringView text);

// The document's text: paragraphs joined by CR LF, each stand-in given back as the
// character it stands for, every other character as stored.
QString exactText(const QTextDocument &document);

} // namespace pinrolla
