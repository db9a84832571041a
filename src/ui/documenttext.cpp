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

QString exactText(const QTextDocument &document)
{
    QString raw = document.toRawText();
    if (!raw.contains(QChar(BreakStandIn)) && !raw.contains(QChar(OtherStandIn)))
        return raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));

    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text.append(u"\r\n");
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QVariant original = piece.charFormat().property(OriginalCharacter);
            const QString stored = piece.text();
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
    return text;
}

} // namespace pinrolla
