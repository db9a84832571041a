#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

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
// The same for the document positions [from, to).
QString exactText(const QTextDocument &document, int from, int to);

// Follows the edits of a document as edits of the exact text it shows, kept in `mirror`
// by whoever handles them. Paused while that text is put into the document.
class DocumentEdits : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentEdits)

public:
    // Called with the position and the length of the replaced part of the text and the
    // text that replaces it.
    using Handler = std::function<void(qsizetype, qsizetype, const QString &)>;

    DocumentEdits(QTextDocument *document, const QString *mirror, Handler handler,
                  QObject *parent = nullptr);

    void setPaused(bool paused) { m_paused = paused; }

private:
    void contentsChanged(int position, int removed, int added);

    QTextDocument *m_document;
    const QString *m_mirror;
    Handler m_handler;
    bool m_paused = false;
};

} // namespace pinrolla
