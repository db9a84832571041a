/*
 * Builds the HTML page around a table and writes it. pageText lays out fixed header lines, the
 * body start line from bodyStartLine, the title with an optional "戻る" line from backLinkLine, the
 * table and a credit line, ending each line with CrLf. writePage checks the file name, joins it to
 * the base directory with pagePath and applies the fallback title on a copy of the settings. It
 * then encodes the page in code page 932 and hands it to writeFileSafely, copying the title back
 * only after the write succeeds.
 */
#include "pagewriter.h"

#include "cp932.h"
#include "files/safefile.h"
#include "text/linebreaks.h"

#include <algorithm>
#include <array>

namespace pinrolla {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

// Only U+0020 and U+3000 count as blanks here, so a title made of tabs is not blank and is kept.
QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Characters as the user sees them: a surrogate pair counts once.
qsizetype characterCount(QStringView text)
{
    // Each high-low pair lowers the count by one and skips its low half. An emoji followed by "ab"
    // is four units and three characters.
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

// Three ideographic spaces, written before the title and at the start of the back link line.
const QString Spacer = QStringLiteral(u"\u3000\u3000\u3000");
const QString WhiteBody = QStringLiteral("<BODY bgcolor=\"#ffffff\">");
// An image address equal to this bare placeholder counts as none given, and the page gets a white
// body.
const QString ImageAddressPlaceholder = QStringLiteral("http://");

} // namespace

QString bodyStartLine(const PageSettings &settings)
{
    static const std::array<QString, 8> colours{
        WhiteBody,
        QStringLiteral("<BODY bgcolor=\"#84FFFF\">"),
        QStringLiteral("<BODY bgcolor=\"#FFFF84\">"),
        QStringLiteral("<BODY bgcolor=\"#FFC384\">"),
        QStringLiteral("<BODY bgcolor=\"#84FF84\">"),
        QStringLiteral("<BODY bgcolor=\"#C6C3FF\">"),
        QStringLiteral("<BODY bgcolor=\"#FFC3C6\">"),
        QStringLiteral("<BODY bgcolor=\"#FFC3FF\">"),
    };
    // Values 1 to 8 index colours from 0: SkyBlue is 2 and gives colours[1], "#84FFFF". Image uses
    // its address, and Unselected or any other value gives an empty line, which pageText leaves
    // out.
    const int choice = int(settings.background);
    if (choice >= int(Background::White) && choice < int(Background::Image))
        return colours[choice - 1];
    if (settings.background == Background::Image) {
        if (settings.backgroundImage == ImageAddressPlaceholder)
            return WhiteBody;
        return QStringLiteral("<BODY background=\"") + withCrLf(settings.backgroundImage) +
               QStringLiteral("\">");
    }
    return {};
}

QString backLinkLine(const PageSettings &settings)
{
    if (characterCount(settings.backLink) <= 10)
        return {};
    return Spacer + QStringLiteral("<A href=\"") + withCrLf(settings.backLink) +
           QStringLiteral(u"\" target=\"_top\">戻る</A>");
}

namespace {

bool hasControlCharacter(QStringView text)
{
    // Other_Control is the Cc category: tab, CR, LF and the other C0 and C1 codes. Format
    // characters such as U+200B do not count.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

PageResult notWritten(const QString &path, const QString &reason)
{
    return {PageResult::Outcome::Failed, path, reason};
}

} // namespace

QString pagePath(const QString &baseDirectory, const QString &fileName, QChar separator)
{
    // With base "/home/u/pages" and name " a.html\t", the path is "/home/u/pages/a.html". A base
    // that already ends in the separator gets no second one.
    QString path = baseDirectory;
    if (!path.endsWith(separator))
        path += separator;
    path += QStringView(fileName).trimmed();
    return path;
}

QString pageText(const PageSettings &settings, const QString &collectedTable)
{
    const QString title = withCrLf(settings.title);
    const QString table = withCrLf(collectedTable);

    QString page;
    // Room for the table plus about 1 KiB of fixed lines, so appending rarely reallocates.
    page.reserve(table.size() + 1024);
    const auto line = [&page](const QString &text) {
        page += text;
        page += CrLf;
    };

    line(QStringLiteral("<HTML>"));
    line(QStringLiteral("<HEAD>"));
    line(QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"));
    line(QStringLiteral("</HEAD>"));
    line(QStringLiteral("<STYLE TYPE =\"text/css\">"));
    line(QStringLiteral("<!--"));
    line(QStringLiteral("TABLE{font-size:12pt}"));
    line(QStringLiteral("P{font-size:12pt}"));
    line(QStringLiteral("div{font-size:12pt}"));
    line(QStringLiteral("body{font-size:12pt}"));
    line(QStringLiteral("-->"));
    line(QStringLiteral("</STYLE>"));
    if (const QString body = bodyStartLine(settings); !body.isEmpty())
        line(body);
    line(QStringLiteral(" "));
    line(QStringLiteral("<div align=\"center\"><B><FONT size=\"+3\">"));
    // Offsets the title line when any back link is set, matching the spacer at the start of the
    // back link line.
    if (!settings.backLink.isEmpty())
        line(Spacer);
    line(title);
    line(QStringLiteral("</FONT>"));
    if (const QString backLink = backLinkLine(settings); !backLink.isEmpty())
        line(backLink);
    line(QStringLiteral("</B></div><br>"));
    line(QStringLiteral("<HR>"));
    line(QStringLiteral("<br>"));
    line(QStringLiteral("<center>"));
    line(QStringLiteral("<table border=\"1\">"));
    line(table);
    line(QStringLiteral("</TABLE>"));
    line(QStringLiteral("</CENTER>"));
    line(QStringLiteral("<h5 align=\"right\"><A href=\"") + AuthorPageAddress +
         QStringLiteral(u"\" target=\"_blank\">ぬべらツール作成(Pinrolla.exe)</A></h5>"));
    line(QStringLiteral("<BR>"));
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    return page;
}

PageResult writePage(const QString &baseDirectory, PageSettings &settings, const QString &table)
{
    // Checked before the path is built, which is why NeedFileName carries no path.
    if (settings.fileName.isEmpty())
        return {PageResult::Outcome::NeedFileName, {}, {}};

    const QString path = pagePath(baseDirectory, settings.fileName);
    // A tab or line break inside the name would write a file the user never meant.
    if (hasControlCharacter(QStringView(settings.fileName).trimmed()))
        return notWritten(path, ControlCharacterInNameReason);

    // The fallback goes into a copy, and the caller's title is assigned only after the write
    // succeeds.
    PageSettings page = settings;
    if (trimmedBlanks(page.title).isEmpty())
        page.title = FallbackTitle;
    // Characters that code page 932 lacks become numeric references, so encoding cannot fail. Only
    // the file write can.
    const FileWriteResult written = writeFileSafely(path, encodeCp932(pageText(page, table)));
    if (!written.ok)
        return notWritten(path, written.reason);
    // The title field shows the fallback only when the page carrying it exists.
    settings.title = page.title;
    return {PageResult::Outcome::Written, path, {}};
}

} // namespace pinrolla
