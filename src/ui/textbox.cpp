#include "textbox.h"

#include "documenttext.h"
#include "texts.h"

#include <QMimeData>
#include <QTextCursor>

namespace pinrolla {

namespace {

// `text` with every line longer than `width` broken into lines of `width` by CR LF: for
// showing only, never read back.
QString folded(QStringView text, qsizetype width)
{
    QString out;
    out.reserve(text.size() + 2 * (text.size() / width) + 2);
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) {
            run = 0;
        } else if (run++ == width) {
            out += u"\r\n";
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

bool hasLongLine(QStringView text, qsizetype limit)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) {
            run = 0;
        } else if (++run > limit) {
            return true;
        }
    }
    return false;
}

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

void TextBox::followEdits(const QString *followed,
                          std::function<void(qsizetype, qsizetype, const QString &)> edited)
{
    m_edits = new DocumentEdits(document(), followed, std::move(edited), this);
}

void TextBox::showText(const QString &text)
{
    if (m_edits)
        m_edits->setPaused(true);
    // A text shown anew is where undo starts, as in a freshly opened document.
    document()->setUndoRedoEnabled(false);
    clear();
    QTextCursor cursor(document());
    setFolded(hasLongLine(text, LongLine));
    insertExactText(cursor, m_folded ? folded(text, FoldWidth) : text);
    document()->setUndoRedoEnabled(true);
    if (m_edits)
        m_edits->setPaused(m_folded);
}

void TextBox::showAppended(const QString &piece, const QString &text)
{
    // The piece may continue the last line shown.
    const qsizetype lastBreak = qMax(text.lastIndexOf(u'\n', -piece.size() - 1),
                                     text.lastIndexOf(u'\r', -piece.size() - 1));
    if (!m_folded && hasLongLine(QStringView(text).sliced(lastBreak + 1), LongLine)) {
        showText(text);
        return;
    }
    if (m_edits)
        m_edits->setPaused(true);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    insertExactText(cursor, m_folded ? folded(piece, FoldWidth) : piece);
    if (m_edits)
        m_edits->setPaused(m_folded);
}

void TextBox::setFolded(bool folded)
{
    m_folded = folded;
    setReadOnly(folded);
    setToolTip(folded ? texts::FoldedText : QString());
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    const QString text = source && source->hasText() ? source->text() : QString();
    if (isReadOnly() || !hasLongLine(text, LongLine)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Typed in, the text would be laid out whole: its owner takes it and shows it again.
    const QTextCursor cursor = textCursor();
    const qsizetype position = exactText(*document(), 0, cursor.selectionStart()).size();
    const qsizetype removed =
        exactText(*document(), cursor.selectionStart(), cursor.selectionEnd()).size();
    Q_EMIT longTextOffered(position, removed, text);
}

} // namespace pinrolla
