/*
 * Converts line breaks both ways. withCrLf rewrites every break to CR LF and returns the text
 * itself when it has no break at all. withLf turns CR LF and lone CR into LF.
 */
#include "linebreaks.h"

namespace pinrolla {

QString withCrLf(const QString &text)
{
    const QStringView view(text);
    qsizetype next = 0;
    while (next < view.size() && view[next] != u'\r' && view[next] != u'\n')
        ++next;
    if (next == view.size())
        return text;

    // Copy runs of ordinary characters whole; only the breaks are rewritten.
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    qsizetype runStart = 0;
    for (qsizetype i = next; i < view.size(); ++i) {
        const QChar c = view[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(view.sliced(runStart, i - runStart));
        out.append(u"\r\n");
        if (c == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    out.append(view.sliced(runStart));
    return out;
}

QString withLf(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out = text;
    // CR LF pairs go first; replacing lone CR first would turn each pair into two LFs.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

} // namespace pinrolla
