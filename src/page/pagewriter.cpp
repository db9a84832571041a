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
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

const QString WhiteBody = QStringLiteral("<BODY bgcolor=\"#ffffff\">");
const QString ImageAddressPlaceholder = QStringLiteral("http://");

// The body start line for Option1..Option9; empty when no option is selected.
QString bodyStartLine(int selectedOption, const QString &imageAddress)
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
    if (selectedOption >= 1 && selectedOption <= 8)
        return colours[selectedOption - 1];
    if (selectedOption == 9) {
        if (imageAddress == ImageAddressPlaceholder)
            return WhiteBody;
        return QStringLiteral("<BODY background=\"") + withCrLf(imageAddress) +
               QStringLiteral("\">");
    }
    return {};
}

bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

PageResult notWritten(const QString &path, const QString &reason)
{
    return {PageResult::Outcome::Failed, PageNotWrittenMessage + CrLf + path + CrLf + reason, path};
}

} // namespace

QString pagePath(const QString &baseDirectory, const QString &fileName, QChar separator)
{
    QString path = baseDirectory;
    if (!path.endsWith(separator))
        path += separator;
    path += QStringView(fileName).trimmed();
    return path;
}

QString pageText(const PageOptions &options)
{
    static const QString spacer = QStringLiteral(u"\u3000\u3000\u3000");
    const QString title = withCrLf(options.Text6);
    const QString backLink = withCrLf(options.Text9);
    const QString table = withCrLf(options.Text7);

    QString page;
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
    if (const QString body = bodyStartLine(options.selectedOption, options.Text5); !body.isEmpty())
        line(body);
    line(QStringLiteral(" "));
    line(QStringLiteral("<div align=\"center\"><B><FONT size=\"+3\">"));
    if (!options.Text9.isEmpty())
        line(spacer);
    line(title);
    line(QStringLiteral("</FONT>"));
    if (characterCount(options.Text9) > 10)
        line(spacer + QStringLiteral("<A href=\"") + backLink +
             QStringLiteral(u"\" target=\"_top\">戻る</A>"));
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

PageResult writePage(PageOptions &options)
{
    if (options.Text4.isEmpty())
        return {PageResult::Outcome::NeedFileName, NeedFileNameMessage, {}};

    const QString path = pagePath(options.Label1, options.Text4);
    // A tab or line break inside the name would write a file the user never meant.
    if (hasControlCharacter(QStringView(options.Text4).trimmed()))
        return notWritten(path, ControlCharacterInNameReason);

    PageOptions page = options;
    if (trimmedBlanks(page.Text6).isEmpty())
        page.Text6 = FallbackTitle;
    const FileWriteResult written = writeFileSafely(path, encodeCp932(pageText(page)));
    if (!written.ok)
        return notWritten(path, written.reason);
    // The title field shows the fallback only when the page carrying it exists.
    options.Text6 = page.Text6;
    return {PageResult::Outcome::Written, PageWrittenMessage, path};
}

} // namespace pinrolla
