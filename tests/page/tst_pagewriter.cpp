#include "page/cp932.h"
#include "page/pagewriter.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace pinrolla;

namespace {

const QString crlf = QStringLiteral("\r\n");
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
constexpr int BodyLine = 12;     // index in fullPageLines
constexpr int SpacerLine = 15;   // index in fullPageLines
constexpr int BackLinkLine = 18; // index in fullPageLines

QString pageOf(const QStringList &lines)
{
    return lines.join(crlf) + crlf;
}

PageOptions fullPageOptions()
{
    PageOptions options;
    options.Text4 = u"index.html"_qs;
    options.Text6 = u"ここにタイトル！"_qs;
    options.Text9 = u"http://bowl.example/"_qs;
    options.Text5 = u"http://"_qs;
    options.Text7 = table;
    options.selectedOption = 1;
    return options;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry under a folder, hidden ones included, with the size of each file.
QStringList folderListing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes past the limit fail as on a full disk while this lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        if (getrlimit(RLIMIT_FSIZE, &m_oldLimit) != 0)
            return;
        rlimit lowered = m_oldLimit;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    void (*m_oldHandler)(int) = SIG_DFL;
    rlimit m_oldLimit{};
    bool m_active = false;
};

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
    void fullDisk();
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
    QTest::newRow("empty base") << QString() << u"index.html"_qs << QChar(u'/')
                                << u"/index.html"_qs;
    QTest::newRow("windows") << u"C:\\hp"_qs << u"a.html"_qs << QChar(u'\\')
                             << u"C:\\hp\\a.html"_qs;
    QTest::newRow("windows drive root")
        << u"C:\\"_qs << u"a.html"_qs << QChar(u'\\') << u"C:\\a.html"_qs;
    QTest::newRow("windows empty base")
        << QString() << u"a.html"_qs << QChar(u'\\') << u"\\a.html"_qs;
    QTest::newRow("padded name") << u"/hp"_qs << u"  index.html　 "_qs << QChar(u'/')
                                 << u"/hp/index.html"_qs;
    QTest::newRow("inner blanks kept")
        << u"/hp"_qs << u" my 　page.html"_qs << QChar(u'/') << u"/hp/my 　page.html"_qs;
    QTest::newRow("only blanks are trimmed")
        << u"/hp"_qs << u"\tindex.html"_qs << QChar(u'/') << u"/hp/\tindex.html"_qs;
    QTest::newRow("blank name") << u"/hp"_qs << u" 　 "_qs << QChar(u'/') << u"/hp/"_qs;
    QTest::newRow("blank name, empty base") << QString() << u"　"_qs << QChar(u'/') << u"/"_qs;
}

void TestPageWriter::pagePath()
{
    QFETCH(QString, base);
    QFETCH(QString, fileName);
    QFETCH(QChar, separator);
    QFETCH(QString, path);
    QCOMPARE(pinrolla::pagePath(base, fileName, separator), path);
}

void TestPageWriter::fullPage()
{
    QCOMPARE(fullPageLines.size(), 31);
    QCOMPARE(pageText(fullPageOptions()), pageOf(fullPageLines));
    QVERIFY(pageText(fullPageOptions()).contains(u"</tr>\r\n\r\n</TABLE>\r\n"));
}

void TestPageWriter::backgroundLine_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("imageAddress");
    QTest::addColumn<QString>("line");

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
    QTest::newRow("no option") << 0 << u"http://"_qs << none;
    QTest::newRow("no option, image address") << 0 << u"bg.gif"_qs << none;
}

void TestPageWriter::backgroundLine()
{
    QFETCH(int, option);
    QFETCH(QString, imageAddress);
    QFETCH(QString, line);

    PageOptions options = fullPageOptions();
    options.selectedOption = option;
    options.Text5 = imageAddress;

    QStringList expected = fullPageLines;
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

    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("placeholder, 7") << u"http://"_qs << true << false;
    QTest::newRow("blank, 1") << u" "_qs << true << false;
    QTest::newRow("8") << u"http://a"_qs << true << false;
    QTest::newRow("10") << u"http://abc"_qs << true << false;
    QTest::newRow("11") << u"http://abcd"_qs << true << true;
    QTest::newRow("long") << u"http://bowl.example/~me/index.html"_qs << true << true;
    QTest::newRow("10 with an emoji") << u"http://😀ab"_qs << true << false;
    QTest::newRow("11 with an emoji") << u"http://😀abc"_qs << true << true;
    QTest::newRow("11 full-width") << u"ｈｔｔｐ：／／ａｂｃｄ"_qs << true << true;
}

void TestPageWriter::backLinkLines()
{
    QFETCH(QString, address);
    QFETCH(bool, spacer);
    QFETCH(bool, link);

    PageOptions options = fullPageOptions();
    options.Text9 = address;

    QStringList expected = fullPageLines;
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
    options.Text6 = u" 　<成績>&　"_qs;
    options.Text7 = u"<tr>\n<td>1</td>\r</tr>"_qs;

    const QStringList lines = pageText(options).split(crlf);
    QCOMPARE(lines[2], u"<TITLE> 　<成績>&　</TITLE>"_qs);
    QCOMPARE(lines[16], u" 　<成績>&　"_qs);
    QCOMPARE(lines.mid(24, 4),
             (QStringList{u"<tr>"_qs, u"<td>1</td>"_qs, u"</tr>"_qs, u"</TABLE>"_qs}));

    options.Text7.clear();
    QVERIFY(pageText(options).contains(u"<table border=\"1\">\r\n\r\n</TABLE>\r\n"));
}

void TestPageWriter::needsAFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("title") << u"題"_qs;
    QTest::newRow("blank title stays blank") << u"  "_qs;
}

void TestPageWriter::needsAFileName()
{
    QFETCH(QString, title);
    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.Label1 = dir.path();
    options.Text4.clear();
    options.Text6 = title;

    const PageResult result = writePage(options);

    QCOMPARE(result.outcome, PageResult::Outcome::NeedFileName);
    QCOMPARE(result.message, u"右下のｈｔｍｌファイル名を入れてください。"_qs);
    QVERIFY(result.path.isEmpty());
    QCOMPARE(options.Text6, title);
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
    options.Label1 = dir.path() + (trailingSeparator ? u"/"_qs : QString());
    options.Text4 = fileName;
    const PageOptions before = options;

    const PageResult result = writePage(options);

    const QString path = dir.path() + u'/' + writtenName;
    QCOMPARE(result.outcome, PageResult::Outcome::Written);
    QCOMPARE(result.message, u"作成しました。"_qs);
    QCOMPARE(result.path, path);
    const QByteArray bytes = fileBytes(path);
    QCOMPARE(bytes, encodeCp932(pageOf(fullPageLines)));
    QVERIFY(bytes.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>"));
    QVERIFY(bytes.endsWith("</BODY>\r\n</HTML>\r\n"));
    QVERIFY(!bytes.contains("charset"));
    QCOMPARE(folderListing(dir.path()), QStringList{path + u' ' + QString::number(bytes.size())});
    QCOMPARE(options.Text6, before.Text6);
}

void TestPageWriter::blankTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");

    const QString fallback = u"ボーリングスコアＨＰ"_qs;
    QTest::newRow("empty") << QString() << fallback;
    QTest::newRow("spaces") << u"   "_qs << fallback;
    QTest::newRow("ideographic spaces") << u"　　"_qs << fallback;
    QTest::newRow("both") << u" 　 "_qs << fallback;
    QTest::newRow("padded word") << u"　 秋季リーグ "_qs << u"　 秋季リーグ "_qs;
    QTest::newRow("tab is not blank") << u"\t"_qs << u"\t"_qs;
}

void TestPageWriter::blankTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, written);

    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.Label1 = dir.path();
    options.Text6 = title;

    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    QCOMPARE(options.Text6, written);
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
    QTest::newRow("filler") << u"　"_qs << QByteArray::fromHex("8140");
}

void TestPageWriter::markBytes()
{
    QFETCH(QString, mark);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.Label1 = dir.path();
    options.Text7 = u"<td nowrap align=\"center\">"_qs + mark + u"</td>"_qs;
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    QVERIFY(written.contains("\r\n<td nowrap align=\"center\">" + bytes + "</td>\r\n</TABLE>"));
}

void TestPageWriter::unmappableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");

    QTest::newRow("emoji") << u"🎳太郎"_qs << u"&#127923;太郎"_qs;
    QTest::newRow("hangul") << u"김민준"_qs << u"&#44608;&#48124;&#51456;"_qs;
}

void TestPageWriter::unmappableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, reference);

    QTemporaryDir dir;
    ScoreSheet sheet;
    sheet.Text3 = name;
    makeRows(sheet);
    CollectedTable collected;
    saisakusei(collected);
    appendGame(collected, sheet);

    PageOptions options = fullPageOptions();
    options.Label1 = dir.path();
    options.Text7 = collected.Text7;
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    QVERIFY(written.contains(encodeCp932(u"<b>"_qs + reference + u"</b>"_qs)));
    options.Text7.replace(name, reference);
    QCOMPARE(written, encodeCp932(pageText(options)));
    QVERIFY(!written.contains('?'));
}

void TestPageWriter::bareLineBreaksWrittenAsCrLf()
{
    QTemporaryDir dir;
    PageOptions options = fullPageOptions();
    options.Label1 = dir.path();
    CollectedTable collected;
    saisakusei(collected);
    options.Text7 = collected.Text7;
    options.Text7.replace(crlf, u"\n"_qs);
    options.Text7 += u"<tr>\r<td>1</td>\n</tr>"_qs;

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
    options.Label1 = dir.path();
    options.Text7 = QString(5000, u'x');
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    options.Text7 = table;
    options.Text6 = u"二回目"_qs;
    QCOMPARE(writePage(options).outcome, PageResult::Outcome::Written);

    const QByteArray written = fileBytes(dir.filePath(u"index.html"_qs));
    QCOMPARE(written, encodeCp932(pageText(options)));
    QCOMPARE(folderListing(dir.path()).size(), 1);
}

void TestPageWriter::failures_data()
{
    QTest::addColumn<QString>("base");     // relative to the test folder
    QTest::addColumn<QString>("fileName"); // as typed
    QTest::addColumn<QString>("path");     // relative to the test folder
    QTest::addColumn<QString>("reason");

    const QString isFolder = u"Filename refers to a directory"_qs;
    QTest::newRow("parent path is a file") << u"index.html"_qs << u"index.html"_qs
                                           << u"index.html/index.html"_qs << systemReason(ENOTDIR);
    QTest::newRow("missing directory")
        << u"missing"_qs << u"index.html"_qs << u"missing/index.html"_qs << systemReason(ENOENT);
    QTest::newRow("blank file name") << QString() << u" 　"_qs << QString() << isFolder;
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
    const QString folder = dir.path() + u'/';
    const QByteArray oldPage = "<HTML>old page</HTML>\r\n";
    QVERIFY(writeFile(folder + u"index.html"_qs, oldPage));
    QVERIFY(QDir(folder).mkdir(u"sub"_qs));
    const QStringList listing = folderListing(dir.path());

    PageOptions options = fullPageOptions();
    options.Label1 = base.isEmpty() ? dir.path() : folder + base;
    options.Text4 = fileName;
    options.Text6 = u"  "_qs;
    const PageOptions before = options;

    const PageResult result = writePage(options);

    QCOMPARE(result.outcome, PageResult::Outcome::Failed);
    QCOMPARE(result.path, folder + path);
    QCOMPARE(result.message,
             u"ファイルを作成できませんでした。\r\n"_qs + folder + path + crlf + reason);
    QCOMPARE(options.Text6, before.Text6);
    QCOMPARE(options.Label1, before.Label1);
    QCOMPARE(options.Text4, before.Text4);
    QCOMPARE(fileBytes(folder + u"index.html"_qs), oldPage);
    QCOMPARE(folderListing(dir.path()), listing);
}

void TestPageWriter::fullDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"index.html"_qs);
    const QByteArray oldPage = "<HTML>old page</HTML>\r\n";
    QVERIFY(writeFile(path, oldPage));
    const QStringList listing = folderListing(dir.path());

    PageOptions options = fullPageOptions();
    options.Label1 = dir.path();
    options.Text6.clear();
    options.Text7 = QString(64 * 1024, u'×');

    PageResult result;
    {
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        result = writePage(options);
    }

    QCOMPARE(result.outcome, PageResult::Outcome::Failed);
    QCOMPARE(result.message,
             u"ファイルを作成できませんでした。\r\n"_qs + path + crlf + systemReason(EFBIG));
    QVERIFY(options.Text6.isEmpty());
    QCOMPARE(fileBytes(path), oldPage);
    QCOMPARE(folderListing(dir.path()), listing);
}

QTEST_APPLESS_MAIN(TestPageWriter)
#include "tst_pagewriter.moc"
