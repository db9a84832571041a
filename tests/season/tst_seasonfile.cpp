/*
 * Tests reading and writing of season files. busySeason builds a season full of awkward text:
 * Japanese, quotes, angle brackets, an emoji, CR LF, and an evening page that climbs out of the
 * folder. changed() serialises that season, lets one JsonChange edit the parsed object, and
 * serialises it again. Each refused row therefore differs from a readable file by a single edit,
 * so the status and reason must come from that edit. Other tests feed bytes that are not JSON,
 * save and load through a temporary folder, and check how withSeasonFileSuffix appends the suffix.
 */
#include "common/filefixtures.h"
#include "season/seasonfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace pinrolla;

// QTest data columns need registered metatypes, so these declarations let QFETCH carry a Status
// and an edit function per row.
Q_DECLARE_METATYPE(pinrolla::SeasonFile::Status)

using JsonChange = std::function<void(QJsonObject &)>;
// Each refused row carries a function that edits the JSON rather than whole bytes, so the rows
// stay short and every row starts from the same valid document.
Q_DECLARE_METATYPE(JsonChange)

class TestSeasonFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip();
    void readsTheDocumentedExample();
    void refused_data();
    void refused();
    void notJson_data();
    void notJson();
    void loadAndSave();
    void unreadableFiles();
    void suffix_data();
    void suffix();
};

namespace {

// Besides odd characters, this includes an evening with an empty label, a page path using "../"
// with a space and ".htm", and an entering average of 0, so the lower end of that range must read
// back too.
SeasonFile busySeason()
{
    SeasonFile file;
    file.title = QStringLiteral(u"2026年度 \"シーズン\" <成績> & 😀\r\n");
    file.pageFile = QStringLiteral(u"シーズン.html");
    file.evenings = {
        {QStringLiteral("2026-04-10.html"), QDate(2026, 4, 10), QStringLiteral(u"第1回")},
        {QStringLiteral(u"../二年目/夜 2.htm"), QDate(2026, 4, 17), QString()},
    };
    file.minimumGames = 9;
    file.handicap = {true, 210, 90, 50};
    file.sameBowler = {{QStringLiteral(u"山田太郎"), QStringLiteral(u"山田 太朗")}};
    file.enteringAverages = {{QStringLiteral(u"鈴木一郎"), 165}, {QStringLiteral("A"), 0}};
    file.background = Background::Image;
    file.backgroundImage = QStringLiteral("http://pinrolla.example/bg.gif");
    file.backLink = QStringLiteral("http://pinrolla.example/");
    return file;
}

// Starts from busySeason's own output, which roundTrip shows is read back as Read, so a refusal
// can only come from the change.
QByteArray changed(const JsonChange &change)
{
    QJsonObject root = QJsonDocument::fromJson(busySeason().toJson()).object();
    change(root);
    return QJsonDocument(root).toJson();
}

JsonChange set(const QString &key, const QJsonValue &value)
{
    // Captures by value, because the lambda runs later inside changed() after key and value have
    // gone out of scope.
    return [=](QJsonObject &root) { root[key] = value; };
}

JsonChange remove(const QString &key)
{
    return [=](QJsonObject &root) { root.remove(key); };
}

// An undefined value removes the key from the inner object; any other value, null included, is
// stored under the key.
JsonChange setIn(const QString &object, const QString &key, const QJsonValue &value)
{
    return [=](QJsonObject &root) {
        // value().toObject() returns a copy, so the edited object must be stored back into root,
        // or the change is lost.
        QJsonObject inner = root.value(object).toObject();
        if (value.isUndefined())
            inner.remove(key);
        else
            inner[key] = value;
        root[object] = inner;
    };
}

// Always edits the second evening, index 1, which is why the expected reasons name "evenings[1]";
// busySeason must keep at least two evenings.
JsonChange setEvening(const QString &key, const QJsonValue &value)
{
    return [=](QJsonObject &root) {
        QJsonArray evenings = root.value(QStringLiteral("evenings")).toArray();
        QJsonObject evening = evenings[1].toObject();
        if (value.isUndefined())
            evening.remove(key);
        else
            evening[key] = value;
        // Both the evening and the array are copies, so each is written back in turn, the evening
        // into the array and the array into root.
        evenings[1] = evening;
        root[QStringLiteral("evenings")] = evenings;
    };
}

} // namespace

void TestSeasonFile::roundTrip()
{
    const SeasonFile file = busySeason();
    const SeasonFile::ReadResult read = SeasonFile::fromJson(file.toJson());
    QCOMPARE(read.status, SeasonFile::Status::Read);
    QVERIFY(read.file == file);

    // A default-constructed season must also survive writing and reading, so defaults may not
    // break the reader's own rules.
    const SeasonFile::ReadResult fresh = SeasonFile::fromJson(SeasonFile().toJson());
    QCOMPARE(fresh.status, SeasonFile::Status::Read);
    QVERIFY(fresh.file == SeasonFile());
}

void TestSeasonFile::readsTheDocumentedExample()
{
    const QByteArray example = QStringLiteral(uR"({
  "format": "Pinrolla season",
  "version": 1,
  "title": "2026年度 シーズン成績",
  "pageFile": "season.html",
  "evenings": [ { "page": "2026-04-10.html", "date": "2026-04-10", "label": "第1回" } ],
  "minimumGames": 0,
  "handicap": { "enabled": false, "basis": 200, "percent": 80, "cap": 0 },
  "sameBowler": [ ["山田太郎", "山田 太朗"] ],
  "enteringAverages": { "鈴木一郎": 165 },
  "background": 0,
  "backgroundImage": "http://",
  "backLink": "http://"
})")
                                   .toUtf8();
    const SeasonFile::ReadResult read = SeasonFile::fromJson(example);
    QCOMPARE(read.status, SeasonFile::Status::Read);
    QCOMPARE(read.file.evenings.size(), 1);
    QCOMPARE(read.file.evenings[0].date, QDate(2026, 4, 10));
    QCOMPARE(read.file.background, Background::Unselected);
    QCOMPARE(read.file.enteringAverages.value(QStringLiteral(u"鈴木一郎")), 165);
    // What is written reads back the same, fields in the same order.
    QCOMPARE(SeasonFile::fromJson(read.file.toJson()).file, read.file);
    // Field order is part of the output: "format" is written before "backLink".
    QVERIFY(read.file.toJson().indexOf("\"format\"") < read.file.toJson().indexOf("\"backLink\""));
}

// Each row pairs an edit with the expected status and a piece of text the reason must contain,
// usually the JSON path of the bad field such as "evenings[1].date".
void TestSeasonFile::refused_data()
{
    QTest::addColumn<JsonChange>("change");
    QTest::addColumn<SeasonFile::Status>("status");
    QTest::addColumn<QString>("named"); // what the reason names

    const auto notSeason = SeasonFile::Status::NotASeasonFile;
    QTest::newRow("other format") << set(QStringLiteral("format"), QStringLiteral("Pinrolla work"))
                                  << notSeason << QStringLiteral("format");
    QTest::newRow("no format") << remove(QStringLiteral("format")) << notSeason
                               << QStringLiteral("format");
    // Only version 2 gives NewerVersion, and its reason includes the number found ("版: 2"); 0, the
    // text "1" and 1.5 are refused as not a season file.
    QTest::newRow("newer version") << set(QStringLiteral("version"), 2)
                                   << SeasonFile::Status::NewerVersion << QStringLiteral(u"版: 2");
    QTest::newRow("version zero") << set(QStringLiteral("version"), 0) << notSeason
                                  << QStringLiteral("version");
    QTest::newRow("version as text") << set(QStringLiteral("version"), QStringLiteral("1"))
                                     << notSeason << QStringLiteral("version");
    QTest::newRow("version 1.5") << set(QStringLiteral("version"), 1.5) << notSeason
                                 << QStringLiteral("version");
    QTest::newRow("no title") << remove(QStringLiteral("title")) << notSeason
                              << QStringLiteral("title");
    QTest::newRow("title as number")
        << set(QStringLiteral("title"), 5) << notSeason << QStringLiteral("title");
    QTest::newRow("unknown field")
        << set(QStringLiteral("colour"), 1) << notSeason << QStringLiteral("colour");
    // The season page must sit beside the season file, yet an evening page with "../" is accepted
    // in busySeason; only absolute, drive or backslash evening paths are refused below.
    QTest::newRow("page file in a folder")
        << set(QStringLiteral("pageFile"), QStringLiteral("../season.html")) << notSeason
        << QStringLiteral("pageFile");
    QTest::newRow("page file empty")
        << set(QStringLiteral("pageFile"), QString()) << notSeason << QStringLiteral("pageFile");
    QTest::newRow("page file with a line break")
        << set(QStringLiteral("pageFile"), QStringLiteral("a\nb.html")) << notSeason
        << QStringLiteral("pageFile");
    QTest::newRow("evenings as object") << set(QStringLiteral("evenings"), QJsonObject{})
                                        << notSeason << QStringLiteral("evenings");
    QTest::newRow("evening as text")
        << set(QStringLiteral("evenings"), QJsonArray{QStringLiteral("a.html")}) << notSeason
        << QStringLiteral("evenings[0]");
    QTest::newRow("evening without date") << setEvening(QStringLiteral("date"), QJsonValue())
                                          << notSeason << QStringLiteral("evenings[1].date");
    QTest::newRow("evening date not ISO")
        << setEvening(QStringLiteral("date"), QStringLiteral("2026/04/17")) << notSeason
        << QStringLiteral("evenings[1].date");
    QTest::newRow("evening date not a day")
        << setEvening(QStringLiteral("date"), QStringLiteral("2026-02-30")) << notSeason
        << QStringLiteral("evenings[1].date");
    QTest::newRow("evening page absolute")
        << setEvening(QStringLiteral("page"), QStringLiteral("/srv/a.html")) << notSeason
        << QStringLiteral("evenings[1].page");
    QTest::newRow("evening page with a drive")
        << setEvening(QStringLiteral("page"), QStringLiteral("C:a.html")) << notSeason
        << QStringLiteral("evenings[1].page");
    QTest::newRow("evening page with backslashes")
        << setEvening(QStringLiteral("page"), QStringLiteral("pages\\a.html")) << notSeason
        << QStringLiteral("evenings[1].page");
    // Giving the second evening the first evening's page makes two evenings share
    // "2026-04-10.html", so the reason names the page rather than a field path.
    QTest::newRow("evening page twice")
        << setEvening(QStringLiteral("page"), QStringLiteral("2026-04-10.html")) << notSeason
        << QStringLiteral("2026-04-10.html");
    QTest::newRow("evening label as null") << setEvening(QStringLiteral("label"), QJsonValue::Null)
                                           << notSeason << QStringLiteral("evenings[1].label");
    QTest::newRow("evening with an extra field")
        << setEvening(QStringLiteral("games"), 3) << notSeason
        << QStringLiteral("evenings[1].games");
    QTest::newRow("minimum games negative")
        << set(QStringLiteral("minimumGames"), -1) << notSeason << QStringLiteral("minimumGames");
    QTest::newRow("minimum games fractional")
        << set(QStringLiteral("minimumGames"), 2.5) << notSeason << QStringLiteral("minimumGames");
    QTest::newRow("minimum games as text")
        << set(QStringLiteral("minimumGames"), QStringLiteral("3")) << notSeason
        << QStringLiteral("minimumGames");
    QTest::newRow("handicap missing")
        << remove(QStringLiteral("handicap")) << notSeason << QStringLiteral("handicap");
    QTest::newRow("handicap enabled as number")
        << setIn(QStringLiteral("handicap"), QStringLiteral("enabled"), 1) << notSeason
        << QStringLiteral("handicap.enabled");
    // busySeason's basis of 210 is accepted while 301 is refused, so 300 bounds the range from
    // above; entering averages below share the same bound.
    QTest::newRow("basis above 300")
        << setIn(QStringLiteral("handicap"), QStringLiteral("basis"), 301) << notSeason
        << QStringLiteral("handicap.basis");
    QTest::newRow("percent above 100")
        << setIn(QStringLiteral("handicap"), QStringLiteral("percent"), 101) << notSeason
        << QStringLiteral("handicap.percent");
    QTest::newRow("cap negative") << setIn(QStringLiteral("handicap"), QStringLiteral("cap"), -5)
                                  << notSeason << QStringLiteral("handicap.cap");
    QTest::newRow("cap missing") << setIn(QStringLiteral("handicap"), QStringLiteral("cap"),
                                          QJsonValue())
                                 << notSeason << QStringLiteral("handicap.cap");
    QTest::newRow("same bowler not groups")
        << set(QStringLiteral("sameBowler"), QJsonArray{QStringLiteral("A")}) << notSeason
        << QStringLiteral("sameBowler[0]");
    QTest::newRow("same bowler empty group")
        << set(QStringLiteral("sameBowler"), QJsonArray{QJsonArray{}}) << notSeason
        << QStringLiteral("sameBowler[0]");
    QTest::newRow("same bowler with a number")
        << set(QStringLiteral("sameBowler"), QJsonArray{QJsonArray{QStringLiteral("A"), 3}})
        << notSeason << QStringLiteral("sameBowler[0]");
    QTest::newRow("entering average above 300")
        << setIn(QStringLiteral("enteringAverages"), QStringLiteral("B"), 301) << notSeason
        << QStringLiteral("enteringAverages.B");
    QTest::newRow("entering average as text")
        << setIn(QStringLiteral("enteringAverages"), QStringLiteral("B"), QStringLiteral("150"))
        << notSeason << QStringLiteral("enteringAverages.B");
    // busySeason stores Background::Image and the example stores 0, but 10 and -1 are both
    // refused, so the value must be one the enum offers.
    QTest::newRow("background 10")
        << set(QStringLiteral("background"), 10) << notSeason << QStringLiteral("background");
    QTest::newRow("background negative")
        << set(QStringLiteral("background"), -1) << notSeason << QStringLiteral("background");
    QTest::newRow("back link as null") << set(QStringLiteral("backLink"), QJsonValue::Null)
                                       << notSeason << QStringLiteral("backLink");
    QTest::newRow("background image missing") << remove(QStringLiteral("backgroundImage"))
                                              << notSeason << QStringLiteral("backgroundImage");
}

// Applies the row's edit to busySeason's JSON and reads the result back.
void TestSeasonFile::refused()
{
    QFETCH(JsonChange, change);
    QFETCH(SeasonFile::Status, status);
    QFETCH(QString, named);

    const SeasonFile::ReadResult read = SeasonFile::fromJson(changed(change));
    QCOMPARE(read.status, status);
    QVERIFY2(read.reason.contains(named), qPrintable(read.reason));
    // Each status has its own fixed opening for the reason, so callers can show a stable first
    // line followed by the detail.
    const QString expectedStart =
        status == SeasonFile::Status::NewerVersion ? NewerSeasonFileReason : NotASeasonFileReason;
    QVERIFY2(read.reason.startsWith(expectedStart), qPrintable(read.reason));
}

// "cut short" keeps only the first 120 bytes of a valid file, and "array" is valid JSON whose top
// level is not an object.
void TestSeasonFile::notJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << busySeason().toJson().left(120);
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("a page") << QByteArray("<html><body>x</body></html>");
    // The length is given explicitly because the bytes contain NULs, a UTF-16 byte order mark
    // followed by "{}" in UTF-16; without it the array would stop at the first NUL.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE{\0}\0", 6);
}

// All of these must end as NotASeasonFile with the usual reason opening, never as a crash or as
// Unreadable.
void TestSeasonFile::notJson()
{
    QFETCH(QByteArray, bytes);
    const SeasonFile::ReadResult read = SeasonFile::fromJson(bytes);
    QCOMPARE(read.status, SeasonFile::Status::NotASeasonFile);
    QVERIFY(read.reason.startsWith(NotASeasonFileReason));
}

void TestSeasonFile::loadAndSave()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("a.pinrolla-season"));
    QVERIFY(saveSeasonFile(path, busySeason()).ok);
    const SeasonFile::ReadResult read = SeasonFile::load(path);
    QCOMPARE(read.status, SeasonFile::Status::Read);
    QVERIFY(read.file == busySeason());
    // The file itself is UTF-8 with "/" in the evenings' pages on every system.
    QVERIFY(fixtures::fileBytes(path).contains(QStringLiteral(u"../二年目/夜 2.htm").toUtf8()));
}

// Missing files, folders and oversized files are all Unreadable, which is distinct from content
// that is not a season file.
void TestSeasonFile::unreadableFiles()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const SeasonFile::ReadResult missing =
        SeasonFile::load(folder.filePath(QStringLiteral("none.pinrolla-season")));
    QCOMPARE(missing.status, SeasonFile::Status::Unreadable);
    QVERIFY(!missing.reason.isEmpty());

    const SeasonFile::ReadResult aFolder = SeasonFile::load(folder.path());
    QCOMPARE(aFolder.status, SeasonFile::Status::Unreadable);

    const QString big = folder.filePath(QStringLiteral("big.pinrolla-season"));
    // The file is SizeLimit + 1 spaces, which would otherwise be refused as not JSON; getting
    // Unreadable shows the size is checked before any parsing.
    QVERIFY(fixtures::writeFile(big, QByteArray(SeasonFile::SizeLimit + 1, ' ')));
    QCOMPARE(SeasonFile::load(big).status, SeasonFile::Status::Unreadable);
}

// The existing suffix is matched without regard to case and kept as written; "b." gains only the
// suffix text, so the dot is not doubled, and an unrelated ".json" suffix is kept with the season
// suffix appended after it.
void TestSeasonFile::suffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("withSuffix");
    QTest::newRow("none") << QStringLiteral("/a/b") << QStringLiteral("/a/b.pinrolla-season");
    QTest::newRow("present") << QStringLiteral("b.pinrolla-season")
                             << QStringLiteral("b.pinrolla-season");
    QTest::newRow("other case") << QStringLiteral("b.Pinrolla-Season")
                                << QStringLiteral("b.Pinrolla-Season");
    QTest::newRow("trailing dot") << QStringLiteral("b.") << QStringLiteral("b.pinrolla-season");
    QTest::newRow("another suffix")
        << QStringLiteral("b.json") << QStringLiteral("b.json.pinrolla-season");
}

void TestSeasonFile::suffix()
{
    QFETCH(QString, path);
    QFETCH(QString, withSuffix);
    QCOMPARE(withSeasonFileSuffix(path), withSuffix);
}

QTEST_GUILESS_MAIN(TestSeasonFile)
#include "tst_seasonfile.moc"
