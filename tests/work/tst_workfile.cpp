#include "workfixtures.h"

#include "work/workfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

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
    void suffix_data();
    void suffix();
};

namespace {

// The JSON of busyWork() with one change made to it.
QByteArray changed(const std::function<void(QJsonObject &)> &change)
{
    WorkFile file;
    file.work = fixtures::busyWork();
    QJsonObject root = QJsonDocument::fromJson(file.toJson()).object();
    change(root);
    return QJsonDocument(root).toJson();
}

void setIn(QJsonObject &root, const QString &object, const QString &key, const QJsonValue &value)
{
    QJsonObject inner = root.value(object).toObject();
    inner[key] = value;
    root[object] = inner;
}

} // namespace

void TestWorkFile::roundTrip_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("settled");

    QTest::newRow("fresh window") << Work{} << true;
    QTest::newRow("every field, awkward texts") << fixtures::busyWork() << false;
    Work noOption = fixtures::busyWork();
    noOption.selectedOption = 0;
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

    const auto notWork = WorkFile::Status::NotAWorkFile;
    const QString notWorkReason = NotAWorkFileReason;
    QTest::newRow("empty") << QByteArray() << notWork << notWorkReason;
    QTest::newRow("not json") << QByteArray("<HTML>\r\n") << notWork << notWorkReason;
    QTest::newRow("json array") << QByteArray("[1, 2]") << notWork << notWorkReason;
    QTest::newRow("other format") << changed([](QJsonObject &root) {
        root["format"] = "Something else";
    }) << notWork << notWorkReason;
    QTest::newRow("no version") << changed([](QJsonObject &root) { root.remove("version"); })
                                << notWork << notWorkReason;
    QTest::newRow("version as text")
        << changed([](QJsonObject &root) { root["version"] = "1"; }) << notWork << notWorkReason;
    QTest::newRow("version 0") << changed([](QJsonObject &root) { root["version"] = 0; }) << notWork
                               << notWorkReason;
    QTest::newRow("fractional version")
        << changed([](QJsonObject &root) { root["version"] = 1.5; }) << notWork << notWorkReason;
    QTest::newRow("newer version")
        << changed([](QJsonObject &root) { root["version"] = 2; }) << WorkFile::Status::NewerVersion
        << QString(NewerWorkFileReason + u"2"_qs);
    QTest::newRow("twenty throw boxes") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        QJsonArray boxes = sheet["Text2"].toArray();
        boxes.removeLast();
        sheet["Text2"] = boxes;
        root["sheet"] = sheet;
    }) << notWork << notWorkReason;
    QTest::newRow("a number for a frame cell") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        QJsonArray cells = sheet["Label4"].toArray();
        cells[3] = 51;
        sheet["Label4"] = cells;
        root["sheet"] = sheet;
    }) << notWork << notWorkReason;
    QTest::newRow("no name") << changed([](QJsonObject &root) {
        QJsonObject sheet = root["sheet"].toObject();
        sheet.remove("Text3");
        root["sheet"] = sheet;
    }) << notWork << notWorkReason;
    QTest::newRow("option 10") << changed([](QJsonObject &root) {
        setIn(root, "page", "option", 10);
    }) << notWork << notWorkReason;
    QTest::newRow("option -1") << changed([](QJsonObject &root) {
        setIn(root, "page", "option", -1);
    }) << notWork << notWorkReason;
    QTest::newRow("no page options")
        << changed([](QJsonObject &root) { root.remove("page"); }) << notWork << notWorkReason;
    QTest::newRow("table as a number")
        << changed([](QJsonObject &root) { root["Text7"] = 3; }) << notWork << notWorkReason;
    QTest::newRow("settled as text")
        << changed([](QJsonObject &root) { root["settled"] = "yes"; }) << notWork << notWorkReason;
}

void TestWorkFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(WorkFile::Status, status);
    QFETCH(QString, reason);

    const WorkFile::ReadResult read = WorkFile::fromJson(bytes);
    QCOMPARE(read.status, status);
    QCOMPARE(read.reason, reason);
}

void TestWorkFile::unreadableFiles()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    const WorkFile::ReadResult missing = WorkFile::load(folder.filePath("missing.pinrolla"));
    QCOMPARE(missing.status, WorkFile::Status::Unreadable);
    QVERIFY(!missing.reason.isEmpty());

    const WorkFile::ReadResult directory = WorkFile::load(folder.path());
    QVERIFY(directory.status != WorkFile::Status::Read);
    QVERIFY(!directory.reason.isEmpty());
}

void TestWorkFile::saveAndLoad()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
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
    QCOMPARE(root["version"].toInt(), 1);

    const FileWriteResult failed = saveWorkFile(folder.filePath("no/such/folder.pinrolla"), file);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.reason.isEmpty());
    QCOMPARE(workFileMessage(WorkNotSavedMessage, u"/x.pinrolla"_qs, u"reason"_qs),
             u"ファイルを保存できませんでした。\r\n/x.pinrolla\r\nreason"_qs);
}

void TestWorkFile::suffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("no suffix") << u"/w/月例会"_qs << u"/w/月例会.pinrolla"_qs;
    QTest::newRow("own suffix") << u"/w/a.pinrolla"_qs << u"/w/a.pinrolla"_qs;
    QTest::newRow("other suffix") << u"/w/a.json"_qs << u"/w/a.json"_qs;
    QTest::newRow("dot in the folder") << u"/w.d/a"_qs << u"/w.d/a.pinrolla"_qs;
    QTest::newRow("trailing dot") << u"/w/a."_qs << u"/w/a..pinrolla"_qs;
}

void TestWorkFile::suffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(withWorkFileSuffix(chosen), path);
}

QTEST_GUILESS_MAIN(TestWorkFile)
#include "tst_workfile.moc"
