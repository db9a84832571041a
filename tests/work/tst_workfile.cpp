/*
 * Checks WorkFile's JSON form: what it writes, what it reads back, and the status and reason it
 * gives when bytes, files or paths are refused. Valid bytes come from fixtures::busyWork through
 * toJson, and most refusal rows are made by editing that JSON one field at a time with the changed
 * and setIn helpers. Bytes that are empty, not JSON, not an object or of another format are
 * NotAWorkFile; a work file cut short or with a bad field is Damaged; a higher version is
 * NewerVersion; a missing file is Unreadable. The last tests open a version 1 file from the
 * resources and check the suffix added to a chosen save path.
 */
#include "workfixtures.h"

#include "work/workfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

// Both types are registered so they can be QTest data columns.
Q_DECLARE_METATYPE(pinrolla::Work)
Q_DECLARE_METATYPE(pinrolla::WorkFile::Status)

class TestWorkFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void unreadableFiles();
    void saveAndLoad();
    void versionOneStillOpens();
    void suffix_data();
    void suffix();
};

namespace {

// The JSON of busyWork() with one change made to it.
QByteArray changed(const std::function<void(QJsonObject &)> &change)
{
    WorkFile file;
    file.work = fixtures::busyWork();
    // The JSON is parsed back into an object so a row can edit it by key, then written out again.
    // Each refused row therefore differs from a valid file by its one change.
    QJsonObject root = QJsonDocument::fromJson(file.toJson()).object();
    change(root);
    return QJsonDocument(root).toJson();
}

void setIn(QJsonObject &root, const QString &object, const QString &key, const QJsonValue &value)
{
    // QJsonObject values are copies: the nested object is taken out, changed and stored back, or
    // root would keep the old one.
    QJsonObject inner = root.value(object).toObject();
    inner[key] = value;
    root[object] = inner;
}

} // namespace

void TestWorkFile::roundTrip_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("settled");

    // The settled flag is tried both true and false.
    QTest::newRow("fresh window") << Work{} << true;
    QTest::newRow("every field, awkward texts") << fixtures::busyWork() << false;
    Work noOption = fixtures::busyWork();
    // Background::Unselected must come back as itself, not as some chosen option.
    noOption.page.background = Background::Unselected;
    QTest::newRow("no option selected") << noOption << true;
}

void TestWorkFile::roundTrip()
{
    QFETCH(Work, work);
    QFETCH(bool, settled);

    WorkFile file;
    file.work = work;
    file.settled = settled;
    const WorkFile::ReadResult read = WorkFile::fromJson(file.toJson());
    QCOMPARE(read.status, WorkFile::Status::Read);
    QVERIFY(read.file.work == work);
    QCOMPARE(read.file.work.sheet.gameRows, work.sheet.gameRows);
    QCOMPARE(read.file.settled, settled);
}

void TestWorkFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<WorkFile::Status>("status");
    QTest::addColumn<QString>("reason");

    // Each expected reason is a fixed text constant; only the cut-short and newer-version rows add
    // detail to it.
    const auto notWork = WorkFile::Status::NotAWorkFile;
    const QString notWorkReason = NotAWorkFileReason;
    const auto damaged = WorkFile::Status::Damaged;
    const QString damagedReason = DamagedWorkFileReason;
    QTest::newRow("empty") << QByteArray() << notWork << notWorkReason;
    QTest::newRow("not json") << QByteArray("<HTML>\r\n") << notWork << notWorkReason;
    QTest::newRow("json array") << QByteArray("[1, 2]") << notWork << notWorkReason;
    QTest::newRow("other format") << changed([](QJsonObject &root) {
        root["format"] = "Something else";
    }) << notWork << notWorkReason;

    // A file that names itself a work file but is broken is called broken.
    WorkFile file;
    file.work = fixtures::busyWork();
    const QByteArray whole = file.toJson();
    // A file cut at its middle byte is Damaged, and its reason gains a note carrying the cut
    // length. A 900-byte file cut to 450 bytes gives 450.
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << damaged
                               << QString(damagedReason +
                                          u"（%1 バイト目）"_qs.arg(whole.size() / 2));
    // The version field rows: missing, text, 0, 1.5 and -1e308 are Damaged, while 1 and 2 open and
    // 3 is newer.
    QTest::newRow("no version") << changed([](QJsonObject &root) { root.remove("version"); })
                                << damaged << damagedReason;
    QTest::newRow("version as text")
        << changed([](QJsonObject &root) { root["version"] = "1"; }) << damaged << damagedReason;
    QTest::newRow("version 0") << changed([](QJsonObject &root) { root["version"] = 0; }) << damaged
                               << damagedReason;
    QTest::newRow("fractional version")
        << changed([](QJsonObject &root) { root["version"] = 1.5; }) << damaged << damagedReason;
    QTest::newRow("huge negative version")
        << changed([](QJsonObject &root) { root["version"] = -1e308; }) << damaged << damagedReason;
    // A version above the current one is NewerVersion, with the version number found appended to
    // the reason.
    QTest::newRow("newer version")
        << changed([](QJsonObject &root) { root["version"] = 3; }) << WorkFile::Status::NewerVersion
        << QString(NewerWorkFileReason + u"3"_qs);
    // busyWork saves one more box than twenty; dropping the last one leaves twenty, which is
    // refused.
    QTest::newRow("twenty throw boxes") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        QJsonArray boxes = sheet["throws"].toArray();
        boxes.removeLast();
        sheet["throws"] = boxes;
        root["sheet"] = sheet;
    }) << damaged << damagedReason;
    // Frame scores must be strings; the number 51 in cell 3 makes the file Damaged.
    QTest::newRow("a number for a frame score") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        QJsonArray cells = sheet["frameScores"].toArray();
        cells[3] = 51;
        sheet["frameScores"] = cells;
        root["sheet"] = sheet;
    }) << damaged << damagedReason;
    QTest::newRow("no name") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        sheet.remove("bowler");
        root["sheet"] = sheet;
    }) << damaged << damagedReason;
    // A version 2 file must use its own key for the name; the version 1 key is not read in its
    // place.
    QTest::newRow("version 1 keys in a version 2 file") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        sheet["Text3"] = sheet.take("bowler");
        root["sheet"] = sheet;
    }) << damaged << damagedReason;
    // busyWork saves background 9, which reads fine; 10 and -1 are refused.
    QTest::newRow("background 10")
        << changed([](QJsonObject &root) { setIn(root, "page", "background", 10); }) << damaged
        << damagedReason;
    QTest::newRow("background -1")
        << changed([](QJsonObject &root) { setIn(root, "page", "background", -1); }) << damaged
        << damagedReason;
    // Far outside any integer: refused without converting it.
    QTest::newRow("background 1e308")
        << changed([](QJsonObject &root) { setIn(root, "page", "background", 1e308); }) << damaged
        << damagedReason;
    QTest::newRow("background -1e308")
        << changed([](QJsonObject &root) { setIn(root, "page", "background", -1e308); }) << damaged
        << damagedReason;
    QTest::newRow("no page settings")
        << changed([](QJsonObject &root) { root.remove("page"); }) << damaged << damagedReason;
    // Fields of the wrong JSON type are Damaged rather than converted.
    QTest::newRow("table as a number")
        << changed([](QJsonObject &root) { root["table"] = 3; }) << damaged << damagedReason;
    QTest::newRow("settled as text")
        << changed([](QJsonObject &root) { root["settled"] = "yes"; }) << damaged << damagedReason;
}

void TestWorkFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(WorkFile::Status, status);
    QFETCH(QString, reason);

    const WorkFile::ReadResult read = WorkFile::fromJson(bytes);
    QCOMPARE(read.status, status);
    // The reason is compared in full, so the exact wording of each constant matters.
    QCOMPARE(read.reason, reason);
}

void TestWorkFile::unreadableFiles()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    const WorkFile::ReadResult missing = WorkFile::load(folder.filePath("missing.pinrolla"));
    QCOMPARE(missing.status, WorkFile::Status::Unreadable);
    QVERIFY(!missing.reason.isEmpty());

    // For a directory the test asks only that it is not Read and that some reason is given.
    const WorkFile::ReadResult directory = WorkFile::load(folder.path());
    QVERIFY(directory.status != WorkFile::Status::Read);
    QVERIFY(!directory.reason.isEmpty());
}

void TestWorkFile::saveAndLoad()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file name is non-ASCII, so saving and loading are tried with such a path.
    const QString path = folder.filePath(u"月例会.pinrolla"_qs);

    WorkFile file;
    file.work = fixtures::busyWork();
    QVERIFY(saveWorkFile(path, file).ok);
    const WorkFile::ReadResult read = WorkFile::load(path);
    QCOMPARE(read.status, WorkFile::Status::Read);
    QVERIFY(read.file.work == file.work);

    // The file is UTF-8 JSON that names its format and version.
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(root["format"].toString(), u"Pinrolla work"_qs);
    QCOMPARE(root["version"].toInt(), 2);
    QCOMPARE(root["sheet"].toObject()["bowler"].toString(), file.work.sheet.bowler);
    QCOMPARE(root["table"].toString(), file.work.table);
    // busyWork's background is saved as the number 9.
    QCOMPARE(root["page"].toObject()["background"].toInt(), 9);

    // Saving into a folder that does not exist fails with a reason.
    const FileWriteResult failed = saveWorkFile(folder.filePath("no/such/folder.pinrolla"), file);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.reason.isEmpty());
}

// A work file saved by the version before the keys said what they hold.
void TestWorkFile::versionOneStillOpens()
{
    // The version 1 file is read from the Qt resource system.
    QFile saved(u":/version1-busy.pinrolla"_qs);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const WorkFile::ReadResult read = WorkFile::fromJson(saved.readAll());
    QCOMPARE(read.status, WorkFile::Status::Read);
    QVERIFY(read.file.work == fixtures::busyWork());
    QCOMPARE(read.file.work.sheet.gameRows, fixtures::busyWork().sheet.gameRows);
    QCOMPARE(read.file.settled, false);

    // Saved again, it is written as the current version.
    const QJsonObject root = QJsonDocument::fromJson(read.file.toJson()).object();
    QCOMPARE(root["version"].toInt(), WorkFile::Version);
}

void TestWorkFile::suffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    // The rows show the rules: .pinrolla is appended unless the name already ends with it in any
    // letter case, and trailing dots are dropped first. Other suffixes such as .json are kept, and
    // a dot in a folder name is ignored.
    QTest::newRow("no suffix") << u"/w/月例会"_qs << u"/w/月例会.pinrolla"_qs;
    QTest::newRow("own suffix") << u"/w/a.pinrolla"_qs << u"/w/a.pinrolla"_qs;
    QTest::newRow("json suffix") << u"/w/a.json"_qs << u"/w/a.json.pinrolla"_qs;
    QTest::newRow("dot in the folder") << u"/w.d/a"_qs << u"/w.d/a.pinrolla"_qs;
    QTest::newRow("other suffix") << u"/w/game.v2"_qs << u"/w/game.v2.pinrolla"_qs;
    QTest::newRow("capital suffix") << u"/w/A.PINROLLA"_qs << u"/w/A.PINROLLA"_qs;
    QTest::newRow("trailing dot") << u"/w/a."_qs << u"/w/a.pinrolla"_qs;
    QTest::newRow("trailing dots") << u"/w/a.."_qs << u"/w/a.pinrolla"_qs;
}

void TestWorkFile::suffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(withWorkFileSuffix(chosen), path);
}

QTEST_GUILESS_MAIN(TestWorkFile)
#include "tst_workfile.moc"
