#include "documenttext.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace pinrolla {

namespace {

// Where a stand-in keeps the character it stands for.
constexpr int OriginalCharacter = QTextFormat::UserProperty + 0x504E;

// A break shows as a line break inside the paragraph; the two noncharacters as the
// replacement character.
constexpr char16_t BreakStandIn = u'\u2028';
constexpr char16_t OtherStandIn = u'\uFFFD';

bool takenAsBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == u'\uFDD0' ||
           c == u'\uFDD1';
}

QChar standInFor(QChar original)
{
    return original == u'\uFDD0' || original == u'\uFDD1' ? QChar(OtherStandIn)
                                                          : QChar(BreakStandIn);
}

} // namespace

void insertExactText(QTextCursor &cursor, QStringView text)
{
    // Typed text takes the format of the character before it, so the property is
    // cleared for everything that is not a stand-in.
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(OriginalCharacter);

    QString run; // ordinary characters, with "\n" for each CR LF
    run.reserve(text.size());
    const auto flush = [&] {
        if (!run.isEmpty())
            cursor.insertText(run, plain);
        run.clear();
    };
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (!takenAsBreak(c))
            continue;
        run.append(text.sliced(start, i - start));
        start = i + 1;
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            run.append(u'\n');
            ++i;
            start = i + 1;
            continue;
        }
        flush();
        QTextCharFormat standIn = plain;
        standIn.setProperty(OriginalCharacter, QString(c));
        cursor.insertText(QString(standInFor(c)), standIn);
    }
    run.append(text.sliced(start));
    flush();
}

namespace {

// Appends the exact text of one block's characters in [from, to), document positions.
void appendBlockText(QString &text, const QTextBlock &block, int from, int to)
{
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        const int start = qMax(from, piece.position());
        const int end = qMin(to, piece.position() + piece.length());
        if (start >= end)
            continue;
        const QString stored = piece.text().mid(start - piece.position(), end - start);
        const QVariant original = piece.charFormat().property(OriginalCharacter);
        if (!original.isValid()) {
            text.append(stored);
            continue;
        }
        // Characters typed next to a stand-in share its format but stand for themselves.
        const QString originalText = original.toString();
        const QChar standIn = originalText.isEmpty() ? QChar() : standInFor(originalText[0]);
        for (const QChar c : stored) {
            if (c == standIn)
                text.append(originalText);
            else
                text.append(c);
        }
    }
}

} // namespace

QString exactText(const QTextDocument &document)
{
    QString raw = document.toRawText();
    if (!raw.contains(QChar(BreakStandIn)) && !raw.contains(QChar(OtherStandIn)))
        return raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return exactText(document, 0, document.characterCount() - 1);
}

QString exactText(const QTextDocument &document, int from, int to)
{
    QString text;
    to = qMin(to, document.characterCount() - 1);
    if (from >= to)
        return text;
    text.reserve(to - from + 16);
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int blockEnd = block.position() + block.length() - 1; // at its separator
        appendBlockText(text, block, from, qMin(to, blockEnd));
        if (blockEnd < to)
            text.append(u"\r\n");
    }
    return text;
}

DocumentEdits::DocumentEdits(QTextDocument *document, const QString *mirror, Handler handler,
                             QObject *parent)
    : QObject(parent), m_document(document), m_mirror(mirror), m_handler(std::move(handler))
{
    connect(document, &QTextDocument::contentsChange, this, &DocumentEdits::contentsChanged);
}

void DocumentEdits::contentsChanged(int position, int removed, int added)
{
    if (m_paused)
        return;
    // The blocks before `position` are as they were, and each of their separators is one
    // position in the document but CR LF in the text.
    const QTextBlock block = m_document->findBlock(position);
    const qsizetype start = position + (block.isValid() ? block.blockNumber() : 0);
    const QString &old = *m_mirror;
    qsizetype end = qMin(start, old.size());
    for (int left = removed; left > 0 && end < old.size(); --left)
        end += old[end] == u'\r' && end + 1 < old.size() && old[end + 1] == u'\n' ? 2 : 1;
    m_handler(start, end - start, exactText(*m_document, position, position + added));
}

} // namespace pinrolla
