#include "linebreaks.h"

namespace pinrolla {

namespace {

// True when every CR is followed by LF and every LF follows a CR. indexOf scans fast,
// and texts that come back through here are usually CR LF already.
bool allCrLf(QStringView text)
{
    qsizetype lineFeeds = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        if (at == 0 || text[at - 1] != u'\r')
            return false;
        ++lineFeeds;
    }
    qsizetype carriageReturns = 0;
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 1))
        ++carriageReturns;
    return carriageReturns == lineFeeds;
}

} // namespace

QString withCrLf(const QString &text)
{
    const QStringView view(text);
    if (allCrLf(view))
        return text; // shared, not copied
    qsizetype next = 0;
    while (next < view.size() && view[next] != u'\r' && view[next] != u'\n')
        ++next;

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
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

} // namespace pinrolla
