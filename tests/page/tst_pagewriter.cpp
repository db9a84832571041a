/*
 * Tests the page writer. pagePath joins a base folder and a trimmed file name. pageText builds the
 * CRLF-separated HTML page from the settings and a table. writePage writes that page as CP932 and
 * reports a PageResult. Text cases take fullPageLines, replace or remove single lines, and compare
 * the result. Write cases check the bytes on disk, the window text built by messageOf, and that a
 * failure leaves the old page and the folder listing as they were. Linux-only cases use fixtures
 * for a full tmpfs, a file size limit and a read-only folder, the last one in a child process that
 * reports back over a QDataStream.
 */
#include "common/filefixtures.h"
#include "page/cp932.h"
#include "page/pagewriter.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"
#include "ui/texts.h"

#include <QDataStream>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace pinrolla;
using namespace fixtures;

namespace {

// Every page line ends in this pair, the last one included, so pageOf appends it once more after
// joining.
const QString crlf = QStringLiteral("\r\n");

// A base directory as the window shows it, in the system's own notation.
QString nativeFolder(const QTemporaryDir &dir)
{
    // On Windows the slashes of QTemporaryDir become backslashes, so expected paths match the ones
    // writePage reports.
    return QDir::toNativeSeparators(dir.path());
}

// The page's path as the writer builds it: the folder, the system's separator, the name.
QString pageIn(const QTemporaryDir &dir, const QString &name)
{
    // With an empty name the result ends in the separator; failures uses this as a prefix for
    // names relative to the test folder.
    return nativeFolder(dir) + QDir::separator() + name;
}
// This table already ends in CRLF, and the page adds its own break after it, which leaves an empty
// line before </TABLE> (checked in fullPage).
const QString table = u"<tr>\r\n<td>x</td>\r\n</tr>\r\n"_qs;

// All 31 lines, for Option1 and a back link of more than 10 characters.
const QStringList fullPageLines{
    u"<HTML>"_qs,
    u"<HEAD>"_qs,
    u"<TITLE>ここにタイトル！</TITLE>"_qs,
    u"</HEAD>"_qs,
    u"<STYLE TYPE =\"text/css\">"_qs,
    u"<!--"_qs,
    u"TABLE{font-size:12pt}"_qs,
    u"P{font-size:12pt}"_qs,
    u"div{font-size:12pt}"_qs,
    u"body{font-size:12pt}"_qs,
    u"-->"_qs,
    u"</STYLE>"_qs,
    u"<BODY bgcolor=\"#ffffff\">"_qs,
    u" "_qs,
    u"<div align=\"center\"><B><FONT size=\"+3\">"_qs,
    u"　　　"_qs,
    u"ここにタイトル！"_qs,
    u"</FONT>"_qs,
    u"　　　<A href=\"http://bowl.example/\" target=\"_top\">戻る</A>"_qs,
    u"</B></div><br>"_qs,
    u"<HR>"_qs,
    u"<br>"_qs,
    u"<center>"_qs,
    u"<table border=\"1\">"_qs,
    u"<tr>\r\n<td>x</td>\r\n</tr>\r\n"_qs,
    u"</TABLE>"_qs,
    u"</CENTER>"_qs,
    u"<h5 align=\"right\"><A href=\"https://software.pinrolla.example/author/\" "
    "target=\"_blank\">ぬべらツール作成(Pinrolla.exe)</A></h5>"_qs,
    u"<BR>"_qs,
    u"</BODY>"_qs,
    u"</HTML>"_qs,
};
// The BODY line, which backgroundLine replaces, or removes when there is no background option.
constexpr int BodyLine = 12;     // index in fullPageLines
// The line of three full-width spaces that precedes the title; it is dropped only for an empty
// back link.
constexpr int SpacerLine = 15;   // index in fullPageLines
// The back link line, present only for addresses of more than 10 characters.
constexpr int BackLinkLine = 18; // index in fullPageLines

// Joins with CRLF and also ends the last line with CRLF, so 31 lines give 31 breaks.
QString pageOf(const QStringList &lines)
{
    return lines.join(crlf) + crlf;
}

// The page's inputs as the window hands them over.
struct PageOptions
{
    // The folder as the window shows it; writePage joins it with settings.fileName.
    QString baseDirectory;
    // File name, title, back link, background option and image address.
    PageSettings settings;
    // The rows placed between the table tags.
    QString table;
};

// The text does not depend on the base directory, so only the settings and the table are
// forwarded.
QString pageText(const PageOptions &options)
{
    return pinrolla::pageText(options.settings, options.table);
}

// Takes the options by non-const reference because writePage can write the fallback title back
// into settings.title (see blankTitles), and the tests check that field afterwards.
PageResult writePage(PageOptions &options)
{
    return pinrolla::writePage(options.baseDirectory, options.settings, options.table);
}

// What the window says after html 作成.
QString messageOf(const PageResult &result)
{
    // Failed falls out of the switch, so failureMessage builds that text from the path and the
    // reason.
    switch (result.outcome) {
    case PageResult::Outcome::NeedFileName:
        return texts::NeedFileName;
    case PageResult::Outcome::Written:
        return texts::PageWritten;
    case PageResult::Outcome::Failed:
        break;
    }
    return texts::failureMessage(texts::PageNotWritten, result.path, result.reason);
}

// A failed write: the message, and the old page and its folder as they were.
[[maybe_unused]] void checkFailedAndKept(const PageResult &result, const QString &message,
                                         const QString &path, const QByteArray &oldPage,
                                         const QString &folder, const QStringList &listing)
{
    // Marked maybe_unused because its only callers sit in Linux-only blocks.
    QCOMPARE(result.outcome, PageResult::Outcome::Failed);
    QCOMPARE(messageOf(result), message);
    QCOMPARE(fileBytes(path), oldPage);
    QCOMPARE(folderListing(folder), listing);
}

// These settings give exactly fullPageLines: option 1 gives the white bgcolor line and ignores the
// image address, and the back link is longer than 10 characters, so the link line appears. Write
// tests add a base directory.
PageOptions fullPageOptions()
{
    PageOptions options;
    options.settings.fileName = u"index.html"_qs;
    options.settings.title = u"ここにタイトル！"_qs;
    options.settings.backLink = u"http://bowl.example/"_qs;
    options.settings.backgroundImage = u"http://"_qs;
    options.table = table;
    options.settings.background = Background(1);
    return options;
}

// Fails on any LF without a CR before it and on any CR without an LF after it, a CR as the last
// byte included: "a\r\nb" passes, while "a\nb" fails at index 1.
bool onlyCrLfBreaks(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    return true;
}

} // namespace

// QTest runs the slots in declaration order, and each _data slot feeds rows to the slot of the
// same name.
class TestPageWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagePath_data();
    void pagePath();
    void fullPage();
    void backgroundLine_data();
    void backgroundLine();
    void backLinkLines_data();
    void backLinkLines();
    void titleAndTableAsGiven();

    void needsAFileName_data();
    void needsAFileName();
    void writesThePage_data();
    void writesThePage();
    void blankTitles_data();
    void blankTitles();
    void markBytes_data();
    void markBytes();
    void unmappableNames_data();
    void unmappableNames();
    void bareLineBreaksWrittenAsCrLf();
    void writingTwiceReplacesTheFile();
    void failures_data();
    void failures();
    void fileNameWhiteSpace_data();
    void fileNameWhiteSpace();
    void controlCharacterInName_data();
    void controlCharacterInName();
    void fullFilesystem_data();
    void fullFilesystem();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void folderRefusesNewFiles_data();
    void folderRefusesNewFiles();
};

void TestPageWriter::pagePath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("path");

    QTest::newRow("no separator") << u"/home/a/hp"_qs << u"index.html"_qs << QChar(u'/')
                                  << u"/home/a/hp/index.html"_qs;
    QTest::newRow("ends with separator")
        << u"/home/a/hp/"_qs << u"index.html"_qs << QChar(u'/') << u"/home/a/hp/index.html"_qs;
    QTest::newRow("root") << u"/"_qs << u"index.html"_qs << QChar(u'/') << u"/index.html"_qs;
    // An empty base still gets the separator, so "" + '/' + "index.html" gives "/index.html".
    QTest::newRow("empty base") << QString() << u"index.html"_qs << QChar(u'/')
                                << u"/index.html"_qs;
    QTest::newRow("windows") << u"C:\\hp"_qs << u"a.html"_qs << QChar(u'\\')
                             << u"C:\\hp\\a.html"_qs;
    QTest::newRow("windows drive root")
        << u"C:\\"_qs << u"a.html"_qs << QChar(u'\\') << u"C:\\a.html"_qs;
    QTest::newRow("windows empty base")
        << QString() << u"a.html"_qs << QChar(u'\\') << u"\\a.html"_qs;
    // Trimming removes ASCII and full-width spaces at both ends only; the next row keeps the
    // blanks inside the name.
    QTest::newRow("padded name") << u"/hp"_qs << u"  index.html　 "_qs << QChar(u'/')
                                 << u"/hp/index.html"_qs;
    QTest::newRow("inner blanks kept")
        << u"/hp"_qs << u" my 　page.html"_qs << QChar(u'/') << u"/hp/my 　page.html"_qs;
    QTest::newRow("tab before") << u"/hp"_qs << u"\tindex.html"_qs << QChar(u'/')
                                << u"/hp/index.html"_qs;
    QTest::newRow("line break after")
        << u"/hp"_qs << u"index.html\n"_qs << QChar(u'/') << u"/hp/index.html"_qs;
    QTest::newRow("CR LF after") << u"/hp"_qs << u"index.html\r\n"_qs << QChar(u'/')
                                 << u"/hp/index.html"_qs;
    // Trimming covers other Unicode white space too: no-break space, em space, vertical tab, form
    // feed, line separator and next line.
    QTest::newRow("other spaces") << u"/hp"_qs << u"\u00a0\u2003\v\findex.html\u2028\u0085"_qs
                                  << QChar(u'/') << u"/hp/index.html"_qs;
    // Only the ends are trimmed: the inner tab stays and the trailing line break goes.
    QTest::newRow("control inside kept")
        << u"/hp"_qs << u" in\tdex.html\n"_qs << QChar(u'/') << u"/hp/in\tdex.html"_qs;
    // A blank name trims to empty and leaves the folder plus a separator; failures shows that
    // writing there fails because the path is a folder.
    QTest::newRow("blank name") << u"/hp"_qs << u" 　 "_qs << QChar(u'/') << u"/hp/"_qs;
    QTest::newRow("blank name, empty base") << QString() << u"　"_qs << QChar(u'/') << u"/"_qs;
}

void TestPageWriter::pagePath()
{
    QFETCH(QString, base);
    QFETCH(QString, fileName);
    QFETCH(QChar, separator);
    QFETCH(QString, path);
    // The separator is passed in, so the Windows rows run on any platform.
    QCOMPARE(pinrolla::pagePath(base, fileName, separator), path);
}

void TestPageWriter::fullPage()
{
    // Guards BodyLine, SpacerLine and BackLinkLine against edits to the list.
    QCOMPARE(fullPageLines.size(), 31);
    QCOMPARE(pageText(fullPageOptions()), pageOf(fullPageLines));
    // The table's own CRLF plus the page's break give an empty line before </TABLE>.
    QVERIFY(pageText(fullPageOptions()).contains(u"</tr>\r\n\r\n</TABLE>\r\n"));
}

void TestPageWriter::backgroundLine_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("imageAddress");
    QTest::addColumn<QString>("line");

    // An empty expected line means the BODY line is dropped.
    const QString none;
    QTest::newRow("Option1") << 1 << u"bg.gif"_qs << u"<BODY bgcolor=\"#ffffff\">"_qs;
    QTest::newRow("Option2") << 2 << u"bg.gif"_qs << u"<BODY bgcolor=\"#84FFFF\">"_qs;
    QTest::newRow("Option3") << 3 << u"bg.gif"_qs << u"<BODY bgcolor=\"#FFFF84\">"_qs;
    QTest::newRow("Option4") << 4 << u"bg.gif"_qs << u"<BODY bgcolor=\"#FFC384\">"_qs;
    QTest::newRow("Option5") << 5 << u"bg.gif"_qs << u"<BODY bgcolor=\"#84FF84\">"_qs;
    QTest::newRow("Option6") << 6 << u"bg.gif"_qs << u"<BODY bgcolor=\"#C6C3FF\">"_qs;
    QTest::newRow("Option7") << 7 << u"bg.gif"_qs << u"<BODY bgcolor=\"#FFC3C6\">"_qs;
    QTest::newRow("Option8") << 8 << u"bg.gif"_qs << u"<BODY bgcolor=\"#FFC3FF\">"_qs;
    QTest::newRow("Option9 image") << 9 << u"http://a.example/bg.gif"_qs
                                   << u"<BODY background=\"http://a.example/bg.gif\">"_qs;
    QTest::newRow("Option9 placeholder") << 9 << u"http://"_qs << u"<BODY bgcolor=\"#ffffff\">"_qs;
    QTest::newRow("Option9 empty") << 9 << QString() << u"<BODY background=\"\">"_qs;
    QTest::newRow("Option9 blanks kept")
        << 9 << u" http:// "_qs << u"<BODY background=\" http:// \">"_qs;
    QTest::newRow("Option9 markup kept") << 9 << u"a\"b&c"_qs << u"<BODY background=\"a\"b&c\">"_qs;
    // With option 0 there is no BODY line at all, whatever the image address.
    QTest::newRow("no option") << 0 << u"http://"_qs << none;
    QTest::newRow("no option, image address") << 0 << u"bg.gif"_qs << none;
}

void TestPageWriter::backgroundLine()
{
    QFETCH(int, option);
    QFETCH(QString, imageAddress);
    QFETCH(QString, line);

    PageOptions options = fullPageOptions();
    options.settings.background = Background(option);
    options.settings.backgroundImage = imageAddress;

    QStringList expected = fullPageLines;
    // Removal shifts later lines up, while replacement keeps every index.
    if (line.isEmpty())
        expected.removeAt(BodyLine);
    else
        expected[BodyLine] = line;
    QCOMPARE(pageText(options), pageOf(expected));
}

void TestPageWriter::backLinkLines_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("spacer");
    QTest::addColumn<bool>("link");

    // Only an empty address drops both lines; any other, even a single space, keeps the spacer
    // line.
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("placeholder, 7") << u"http://"_qs << true << false;
    QTest::newRow("blank, 1") << u" "_qs << true << false;
    QTest::newRow("8") << u"http://a"_qs << true << false;
    QTest::newRow("10") << u"http://abc"_qs << true << false;
    QTest::newRow("11") << u"http://abcd"_qs << true << true;
    QTest::newRow("long") << u"http://bowl.example/~me/index.html"_qs << true << true;
    QTest::newRow("10 with an emoji") << u"http://😀ab"_qs << true << false;
    QTest::newRow("11 with an emoji") << u"http://😀abc"_qs << true << true;
    // Each full-width letter is one character, so 11 characters give a link.
    QTest::newRow("11 full-width") << u"ｈｔｔｐ：／／ａｂｃｄ"_qs << true << true;
}

void TestPageWriter::backLinkLines()
{
    QFETCH(QString, address);
    QFETCH(bool, spacer);
    QFETCH(bool, link);

    PageOptions options = fullPageOptions();
    options.settings.backLink = address;

    QStringList expected = fullPageLines;
    // The back link line (index 18) is removed before the spacer line (index 15), so the smaller
    // index still points at the right line.
    if (link)
        expected[BackLinkLine] =
            u"　　　<A href=\""_qs + address + u"\" target=\"_top\">戻る</A>"_qs;
    else
        expected.removeAt(BackLinkLine);
    if (!spacer)
        expected.removeAt(SpacerLine);
    QCOMPARE(pageText(options), pageOf(expected));
}

void TestPageWriter::titleAndTableAsGiven()
{
    PageOptions options = fullPageOptions();
    // Padding and markup in the title are written unchanged in both places.
    options.settings.title = u" 　<成績>&　"_qs;
    options.table = u"<tr>\n<td>1</td>\r</tr>"_qs;

    const QStringList lines = pageText(options).split(crlf);
    QCOMPARE(lines[2], u"<TITLE> 　<成績>&　</TITLE>"_qs);
    QCOMPARE(lines[16], u" 　<成績>&　"_qs);
    QCOMPARE(lines.mid(24, 4),
             (QStringList{u"<tr>"_qs, u"<td>1</td>"_qs, u"</tr>"_qs, u"</TABLE>"_qs}));

    options.table.clear();
    // An empty table still leaves an empty line between the table tag and </TABLE>.
    QVERIFY(pageText(options).contains(u"<table border=\"1\">\r\n\r\n</TABLE>\r\n"));
}

void TestPageWriter::needsAFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("title") << u"題"_qs;
    // When writing stops for a missing name, a blank title is not replaced by the fallback.
    QTest::newRow("blank title stays blank") << u"  "_qs;
}

void TestPageWriter::needsAFileName()
{
    QFETCH(QString, title);
    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.baseDirectory = dir.path();
    options.settings.fileName.clear();
    options.settings.title = title;

    const PageResult result = writePage(options);

    QCOMPARE(result.outcome, PageResult::Outcome::NeedFileName);
    QCOMPARE(messageOf(result), u"右下のｈｔｍｌファイル名を入れてください。"_qs);
    // No path is built and nothing is created in the folder.
    QVERIFY(result.path.isEmpty());
    QCOMPARE(options.settings.title, title);
    QVERIFY(folderListing(dir.path()).isEmpty());
}

void TestPageWriter::writesThePage_data()
{
    QTest::addColumn<bool>("trailingSeparator");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("writtenName");

    QTest::newRow("plain") << false << u"index.html"_qs << u"index.html"_qs;
    QTest::newRow("base ends with separator") << true << u"index.html"_qs << u"index.html"_qs;
    QTest::newRow("padded name") << false << u" 　score.htm  "_qs << u"score.htm"_qs;
    QTest::newRow("japanese name") << false << u"成績.html"_qs << u"成績.html"_qs;
}

void TestPageWriter::writesThePage()
{
    QFETCH(bool, trailingSeparator);
    QFETCH(QString, fileName);
    QFETCH(QString, writtenName);

    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    // The trailing separator row checks that the path gets no doubled separator.
    options.baseDirectory =
        nativeFolder(dir) + (trailingSeparator ? QString(QDir::separator()) : QString());
    options.settings.fileName = fileName;
    const PageOptions before = options;

    const PageResult result = writePage(options);

    const QString path = pageIn(dir, writtenName);
    QCOMPARE(result.outcome, PageResult::Outcome::Written);
    QCOMPARE(messageOf(result), u"作成しました。"_qs);
    QCOMPARE(result.path, path);
    const QByteArray bytes = fileBytes(path);
    // The file holds exactly the CP932 bytes of the page text.
    QCOMPARE(bytes, encodeCp932(pageOf(fullPageLines)));
    QVERIFY(bytes.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>"));
    QVERIFY(bytes.endsWith("</BODY>\r\n</HTML>\r\n"));
    // No charset declaration is added to the page.
    QVERIFY(!bytes.contains("charset"));
    // Exactly one entry: the page, as a path with forward slashes and its byte size.
    QCOMPARE(folderListing(dir.path()),
             QStringList{QDir::fromNativeSeparators(path) + u' ' + QString::number(bytes.size())});
    // A non-blank title is left as it was.
    QCOMPARE(options.settings.title, before.settings.title);
}

void TestPageWriter::blankTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");

    // The title written when the given one is empty or holds only ASCII and full-width spaces.
    const QString fallback = u"ボーリングスコアＨＰ"_qs;
    QTest::newRow("empty") << QString() << fallback;
    QTest::newRow("spaces") << u"   "_qs << fallback;
    QTest::newRow("ideographic spaces") << u"　　"_qs << fallback;
    QTest::newRow("both") << u" 　 "_qs << fallback;
    QTest::newRow("padded word") << u"　 秋季リーグ "_qs << u"　 秋季リーグ "_qs;
    // A tab does not count as blank here, unlike in pagePath's trimming.
    QTest::newRow("tab is not blank") << u"\t"_qs << u"\t"_qs;
}

void TestPageWriter::blankTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, written);

    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.baseDirectory = dir.path();
    options.settings.title = title;

    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    // The fallback title is written back into the settings as well as into the page.
    QCOMPARE(options.settings.title, written);
    QStringList expected = fullPageLines;
    expected[2] = u"<TITLE>"_qs + written + u"</TITLE>"_qs;
    expected[16] = written;
    QCOMPARE(fileBytes(dir.filePath(u"index.html"_qs)), encodeCp932(pageOf(expected)));
}

void TestPageWriter::markBytes_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("strike") << u"×"_qs << QByteArray::fromHex("817e");
    QTest::newRow("spare") << u"／"_qs << QByteArray::fromHex("815e");
    QTest::newRow("gutter") << u"Ｇ"_qs << QByteArray::fromHex("8266");
    QTest::newRow("miss") << u"－"_qs << QByteArray::fromHex("817c");
    // Each mark must appear in the written cell as exactly the two bytes given.
    QTest::newRow("filler") << u"　"_qs << QByteArray::fromHex("8140");
}

void TestPageWriter::markBytes()
{
    QFETCH(QString, mark);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.baseDirectory = dir.path();
    options.table = u"<td nowrap align=\"center\">"_qs + mark + u"</td>"_qs;
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    // The table has no trailing break, so the page adds one before </TABLE>.
    QVERIFY(written.contains("\r\n<td nowrap align=\"center\">" + bytes + "</td>\r\n</TABLE>"));
}

void TestPageWriter::unmappableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");

    // Characters CP932 cannot encode come out as decimal character references, one per code point,
    // even for a character outside the BMP.
    QTest::newRow("emoji") << u"🎳太郎"_qs << u"&#127923;太郎"_qs;
    QTest::newRow("hangul") << u"김민준"_qs << u"&#44608;&#48124;&#51456;"_qs;
}

void TestPageWriter::unmappableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, reference);

    QTemporaryDir dir;
    ScoreSheet sheet;
    sheet.bowler = name;
    // The name goes through table assembly, so it reaches the writer inside assembled table
    // markup.
    makeRows(sheet);
    CollectedTable collected;
    rebuildTable(collected);
    appendGame(collected, sheet);

    PageOptions options = fullPageOptions();
    options.baseDirectory = dir.path();
    options.table = collected.table;
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    QVERIFY(written.contains(encodeCp932(u"<b>"_qs + reference + u"</b>"_qs)));
    // With the name replaced by its references, the text encodes completely, and its bytes must
    // equal the file; the file must hold no '?'.
    options.table.replace(name, reference);
    QCOMPARE(written, encodeCp932(pageText(options)));
    QVERIFY(!written.contains('?'));
}

void TestPageWriter::bareLineBreaksWrittenAsCrLf()
{
    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.baseDirectory = dir.path();
    CollectedTable collected;
    rebuildTable(collected);
    options.table = collected.table;
    // Every CRLF of the assembled table becomes a bare LF, and the appended rows use a bare CR and
    // a bare LF, so the writer must restore CRLF everywhere.
    options.table.replace(crlf, u"\n"_qs);
    options.table += u"<tr>\r<td>1</td>\n</tr>"_qs;

    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    QVERIFY(onlyCrLfBreaks(written));
    QVERIFY(written.contains("<table border=\"1\">\r\n<tr>\r\n<th "));
    QVERIFY(written.contains("</tr>\r\n<tr>\r\n<td>1</td>\r\n</tr>\r\n</TABLE>\r\n"));
}

void TestPageWriter::writingTwiceReplacesTheFile()
{
    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.baseDirectory = dir.path();
    // The first page is larger than the second, so any tail left over from it would show if the
    // file were not truncated.
    options.table = QString(5000, u'x');
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    options.table = table;
    options.settings.title = u"二回目"_qs;
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    QCOMPARE(written, encodeCp932(pageText(options)));
    // A single entry: the file was replaced in place, with no backup or temporary file left
    // behind.
    QCOMPARE(folderListing(dir.path()).size(), 1);
}

void TestPageWriter::failures_data()
{
    QTest::addColumn<QString>("base");     // relative to the test folder
    QTest::addColumn<QString>("fileName"); // as typed
    QTest::addColumn<QString>("path");     // relative to the test folder
    QTest::addColumn<QString>("reason");

    const QString isFolder = u"ファイルではなくフォルダです。"_qs;
    const QString noFolder = u"フォルダが見つかりません。"_qs;
    // The base is the old page file, so the folder part of the path does not exist as a folder.
    QTest::newRow("parent path is a file")
        << u"index.html"_qs << u"index.html"_qs
        << u"index.html"_qs + QDir::separator() + u"index.html"_qs << noFolder;
    QTest::newRow("missing directory")
        << u"missing"_qs << u"index.html"_qs << u"missing"_qs + QDir::separator() + u"index.html"_qs
        << noFolder;
    // Blank and line-break-only names trim to empty, so the path is the test folder itself and the
    // reason is the folder message.
    QTest::newRow("blank file name") << QString() << u" 　"_qs << QString() << isFolder;
    QTest::newRow("line break only") << QString() << u"\r\n"_qs << QString() << isFolder;
    // Expects the system's text for ENAMETOOLONG as the reason.
    QTest::newRow("name too long")
        << QString() << QString(300, u'a') << QString(300, u'a') << systemReason(ENAMETOOLONG);
    QTest::newRow("name is a folder") << QString() << u"sub"_qs << u"sub"_qs << isFolder;
}

void TestPageWriter::failures()
{
    QFETCH(QString, base);
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    // The native folder path plus a separator, so relative names are appended directly.
    const QString folder = pageIn(dir, QString());
    const QByteArray oldPage = "<HTML>old page</HTML>\r\n";
    // The old page and the sub folder give each case a file that must survive and a folder to
    // collide with.
    QVERIFY(writeFile(folder + u"index.html"_qs, oldPage));
    QVERIFY(QDir(folder).mkdir(u"sub"_qs));
    const QStringList listing = folderListing(dir.path());

    PageOptions options = fullPageOptions();
    // An empty base means the test folder itself, without a trailing separator.
    options.baseDirectory = base.isEmpty() ? nativeFolder(dir) : folder + base;
    options.settings.fileName = fileName;
    // A blank title shows that a failed write does not store the fallback.
    options.settings.title = u"  "_qs;
    const PageOptions before = options;

    const PageResult result = writePage(options);

    QCOMPARE(result.outcome, PageResult::Outcome::Failed);
    QCOMPARE(result.path, folder + path);
    // The failure line, the path and CRLF; the reason follows.
    const QString message = u"ファイルを作成できませんでした。\r\n"_qs + folder + path + crlf;
#ifdef Q_OS_WIN
    // The system's own words for the reason.
    QVERIFY(messageOf(result).startsWith(message));
    // On Windows only the presence of a reason is checked.
    QVERIFY(messageOf(result).size() > message.size());
#else
    QCOMPARE(messageOf(result), message + reason);
#endif
    // A failed write changes none of the option fields.
    QCOMPARE(options.settings.title, before.settings.title);
    QCOMPARE(options.baseDirectory, before.baseDirectory);
    QCOMPARE(options.settings.fileName, before.settings.fileName);
    QCOMPARE(fileBytes(folder + u"index.html"_qs), oldPage);
    QCOMPARE(folderListing(dir.path()), listing);
}

void TestPageWriter::fileNameWhiteSpace_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("line break after") << u"index.html\n"_qs;
    QTest::newRow("CR LF after") << u"index.html\r\n"_qs;
    QTest::newRow("tabs around") << u"\tindex.html\t"_qs;
    // Each name trims to index.html and overwrites the old page there.
    QTest::newRow("no-break and em spaces") << u"\u00a0index.html\u2003"_qs;
}

void TestPageWriter::fileNameWhiteSpace()
{
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    const QString path = pageIn(dir, u"index.html"_qs);
    QVERIFY(writeFile(path, "<HTML>old page</HTML>\r\n"));
    PageOptions options = fullPageOptions();
    options.baseDirectory = nativeFolder(dir);
    options.settings.fileName = fileName;

    const PageResult result = writePage(options);

    QCOMPARE(result.outcome, PageResult::Outcome::Written);
    QCOMPARE(result.path, path);
    QCOMPARE(fileBytes(path), encodeCp932(pageOf(fullPageLines)));
    QCOMPARE(folderListing(dir.path()), QStringList{QDir::fromNativeSeparators(path) + u' ' +
                                                    QString::number(fileBytes(path).size())});
}

void TestPageWriter::controlCharacterInName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name"); // as it stands in the path

    // Control characters inside the name make the write fail with its own reason. In the CR LF row
    // the outer line break and space are trimmed, while the inner CR LF stays.
    QTest::newRow("line break") << u"index\n.html"_qs << u"index\n.html"_qs;
    QTest::newRow("CR LF, padded") << u" index\r\n.html\n"_qs << u"index\r\n.html"_qs;
    QTest::newRow("tab") << u"in\tdex.html"_qs << u"in\tdex.html"_qs;
    QTest::newRow("NUL") << u"index"_qs + QChar(0) + u".html"_qs
                         << u"index"_qs + QChar(0) + u".html"_qs;
    QTest::newRow("escape") << u"\x1b[1m.html"_qs << u"\x1b[1m.html"_qs;
    QTest::newRow("delete") << u"index\x7f.html"_qs << u"index\x7f.html"_qs;
    // U+0085 at the ends is trimmed (see pagePath), but inside the name it counts as a control
    // character.
    QTest::newRow("next line") << u"index\u0085.html"_qs << u"index\u0085.html"_qs;
}

void TestPageWriter::controlCharacterInName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"index.html"_qs), "<HTML>old page</HTML>\r\n"));
    const QStringList listing = folderListing(dir.path());
    PageOptions options = fullPageOptions();
    options.baseDirectory = nativeFolder(dir);
    options.settings.fileName = fileName;
    // The title stays empty after the failure (checked below), so the fallback is not stored.
    options.settings.title.clear();

    const PageResult result = writePage(options);

    const QString path = pageIn(dir, name);
    QCOMPARE(result.outcome, PageResult::Outcome::Failed);
    QCOMPARE(result.path, path);
    QCOMPARE(messageOf(result), u"ファイルを作成できませんでした。\r\n"_qs + path +
                                    u"\r\nファイル名に制御文字が含まれています。"_qs);
    QVERIFY(options.settings.title.isEmpty());
    // Nothing is created and the old page stays.
    QCOMPARE(folderListing(dir.path()), listing);
}

#ifdef Q_OS_LINUX
namespace {

// Options for a page in `folder` that is, with the fallback title, exactly `size` bytes.
PageOptions optionsForPageOf(const QString &folder, qint64 size)
{
    // Measures the frame, meaning the page with the fallback title and an empty table, then fills
    // the table with one-byte 'x' characters up to size. For a frame of 900 bytes and a size of
    // 1000, the table gets 100 x's. A size below the frame gives an empty table and a larger page.
    // The title is left empty so that writePage substitutes the same fallback that was measured.
    PageOptions options = fullPageOptions();
    options.baseDirectory = folder;
    options.settings.title.clear();
    options.table.clear();
    PageOptions titled = options;
    titled.settings.title = FallbackTitle;
    const qint64 frame = encodeCp932(pageText(titled)).size();
    options.table = QString(qMax<qint64>(0, size - frame), u'x');
    return options;
}

// The result of writePage, and the title field after it, from a child process.
struct ChildPageResult
{
    // Non-empty when the case must be skipped; the other fields are then not read.
    QString skipped; // why the child could not run the writer
    // The outcome as an int, since it crosses the stream that way; -1 until read.
    int outcome = -1;
    QString message;
    QString title;
};

ChildPageResult writePageAsUnprivileged(const PageOptions &options, const QString &folder)
{
    const ChildRun run = runInChild([&] {
        QByteArray output;
        QDataStream out(&output, QIODevice::WriteOnly);
        QString skipped = becomeUnprivileged();
        // For a folder, X_OK means search permission; without it the child could not reach the
        // page, so the case is skipped instead of failed.
        if (skipped.isEmpty() && ::access(QFile::encodeName(folder).constData(), X_OK) != 0)
            skipped = u"the user nobody cannot reach "_qs + folder;
        if (!skipped.isEmpty()) {
            out << skipped;
            return output;
        }
        // writePage gets a copy, so the title it writes back can be reported.
        PageOptions written = options;
        const PageResult result = writePage(written);
        // The empty string first tells the parent that the writer ran.
        out << QString() << int(result.outcome) << messageOf(result) << written.settings.title;
        return output;
    });
    ChildPageResult result;
    // A child ended by a signal gives no output, so the case is skipped.
    if (!run.exited) {
        result.skipped = u"the child process ended with signal "_qs + QString::number(run.signal);
        return result;
    }
    QDataStream in(run.output);
    in >> result.skipped >> result.outcome >> result.message >> result.title;
    return result;
}

} // namespace
#endif

void TestPageWriter::fullFilesystem_data()
{
    QTest::addColumn<bool>("filled");       // every free byte taken before writing
    QTest::addColumn<qint64>("beyondFree"); // page size less the free bytes

    // In the filled rows, the filler takes the free space, and the page is larger than what is
    // left by 3000 or 40000 bytes.
    QTest::newRow("filled, small page") << true << qint64(3000);
    QTest::newRow("filled, page larger than a write buffer") << true << qint64(40000);
    QTest::newRow("one byte beyond the free space") << false << qint64(1);
    QTest::newRow("last 10000 bytes beyond the free space") << false << qint64(10000);
    QTest::newRow("far beyond the free space") << false << qint64(300000);
    // A page of exactly the free size must be written.
    QTest::newRow("exactly the free space") << false << qint64(0);
}

void TestPageWriter::fullFilesystem()
{
#ifdef Q_OS_LINUX
    QFETCH(bool, filled);
    QFETCH(qint64, beyondFree);

    const SmallTmpfs disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(u"index.html"_qs);
    // The old page takes 93863 bytes of the disk and must come back byte for byte after a failed
    // write.
    const QByteArray oldPage = "<HTML>old page</HTML>\r\n" + QByteArray(93863 - 23, 'o');
    QVERIFY(writeFile(path, oldPage));
    if (filled)
        QVERIFY(disk.fill(u"filler"_qs));
    // The listing is taken after filling, so it includes the filler file.
    const QStringList listing = folderListing(disk.path());

    PageOptions options = optionsForPageOf(disk.path(), disk.freeBytes() + beyondFree);
    PageOptions titled = options;
    titled.settings.title = FallbackTitle;
    const QByteArray page = encodeCp932(pageText(titled));
    // Confirms that the frame arithmetic hit the target size exactly.
    QCOMPARE(page.size(), disk.freeBytes() + beyondFree);

    const PageResult result = writePage(options);

    // A page that fits exactly is written and gets the fallback title.
    if (beyondFree <= 0) {
        QCOMPARE(result.outcome, PageResult::Outcome::Written);
        QCOMPARE(options.settings.title, FallbackTitle);
        QCOMPARE(fileBytes(path), page);
        return;
    }
    checkFailedAndKept(result,
                       u"ファイルを作成できませんでした。\r\n"_qs + path + crlf +
                           u"ディスクがいっぱいです。"_qs,
                       path, oldPage, disk.path(), listing);
    // After a failure, the title field stays empty.
    QVERIFY(options.settings.title.isEmpty());
#else
    QSKIP("mounts a tmpfs");
#endif
}

void TestPageWriter::fileSizeLimit_data()
{
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<qint64>("limit");

    QTest::newRow("limit before the first write buffer") << qint64(140000) << qint64(4096);
    QTest::newRow("small page over the limit") << qint64(10000) << qint64(4096);
    QTest::newRow("limit inside the last write buffer") << qint64(100000) << qint64(95000);
    QTest::newRow("one byte over the limit") << qint64(100000) << qint64(99999);
    // One byte over the limit must fail, while the next row, at exactly the limit, must be
    // written.
    QTest::newRow("exactly the limit") << qint64(100000) << qint64(100000);
}

void TestPageWriter::fileSizeLimit()
{
#ifdef Q_OS_LINUX
    QFETCH(qint64, pageSize);
    QFETCH(qint64, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"index.html"_qs);
    const QByteArray oldPage = "<HTML>old page</HTML>\r\n";
    QVERIFY(writeFile(path, oldPage));
    const QStringList listing = folderListing(dir.path());
    PageOptions options = optionsForPageOf(dir.path(), pageSize);

    PageResult result;
    {
        // The limit holds only inside this block, so later reads and cleanup run without it.
        const FileSizeLimit sizeLimit(static_cast<rlim_t>(limit));
        QVERIFY(sizeLimit.isActive());
        result = writePage(options);
    }

    // A page equal to the limit is written.
    if (pageSize <= limit) {
        QCOMPARE(result.outcome, PageResult::Outcome::Written);
        QCOMPARE(fileBytes(path).size(), pageSize);
        QCOMPARE(fileBytes(path), encodeCp932(pageText(options)));
        return;
    }
    checkFailedAndKept(result,
                       u"ファイルを作成できませんでした。\r\n"_qs + path + crlf +
                           u"ファイルが大きすぎます。"_qs,
                       path, oldPage, dir.path(), listing);
    QVERIFY(options.settings.title.isEmpty());
#else
    QSKIP("sets RLIMIT_FSIZE");
#endif
}

void TestPageWriter::folderRefusesNewFiles_data()
{
    QTest::addColumn<int>("oldSize"); // -1: no page yet
    QTest::addColumn<int>("pageMode");
    QTest::addColumn<bool>("written");

    // The folder is made read-only (0555), so only an existing page the child may write can be
    // rewritten in place; with no page or a read-only page the child gets access denied. The
    // 20000-byte row also checks truncation.
    QTest::newRow("writable page") << 500 << 0666 << true;
    QTest::newRow("writable page longer than the new one") << 20000 << 0666 << true;
    QTest::newRow("no page yet") << -1 << 0666 << false;
    QTest::newRow("read-only page") << 500 << 0444 << false;
}

// Permission bits do not bind root, so the writer runs as the user nobody in a child
// process when the test runs as root.
void TestPageWriter::folderRefusesNewFiles()
{
#ifdef Q_OS_LINUX
    QFETCH(int, oldSize);
    QFETCH(int, pageMode);
    QFETCH(bool, written);

    QTemporaryDir dir;
    // Lets the unprivileged child pass through the test folder.
    QVERIFY(openToOthers(dir.path()));
    const QString folder = dir.filePath(u"site"_qs);
    QVERIFY(QDir(dir.path()).mkdir(u"site"_qs));
    const QString path = folder + u"/index.html"_qs;
    const QByteArray oldPage = QByteArray(qMax(oldSize, 0), 'o');
    if (oldSize >= 0) {
        QVERIFY(writeFile(path, oldPage));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(pageMode)) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    // Restores write permission on leaving, so the temporary folder can be removed.
    const auto writable =
        qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
    const QStringList listing = folderListing(folder);

    PageOptions options = fullPageOptions();
    options.baseDirectory = folder;
    options.settings.title.clear();
    const ChildPageResult result = writePageAsUnprivileged(options, folder);
    if (!result.skipped.isEmpty())
        QSKIP(qPrintable(result.skipped));

    if (written) {
        PageOptions titled = options;
        titled.settings.title = FallbackTitle;
        QCOMPARE(result.outcome, int(PageResult::Outcome::Written));
        QCOMPARE(result.message, u"作成しました。"_qs);
        QCOMPARE(result.title, FallbackTitle);
        QCOMPARE(fileBytes(path), encodeCp932(pageText(titled)));
        QCOMPARE(folderListing(folder), QStringList{QDir::fromNativeSeparators(path) + u' ' +
                                                    QString::number(fileBytes(path).size())});
        // The mode is still the old page's 0666, so the writer rewrote the existing file and did
        // not create a new one.
        QCOMPARE(modeOf(path), 0666);
        return;
    }
    QCOMPARE(result.outcome, int(PageResult::Outcome::Failed));
    QCOMPARE(result.message, u"ファイルを作成できませんでした。\r\n"_qs + path + crlf +
                                 u"アクセスが拒否されました。"_qs);
    QVERIFY(result.title.isEmpty());
    // Neither a new file nor a leftover temporary file appears.
    QCOMPARE(folderListing(folder), listing);
    if (oldSize >= 0)
        QCOMPARE(fileBytes(path), oldPage);
#else
    QSKIP("runs as another user");
#endif
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestPageWriter)
#include "tst_pagewriter.moc"
