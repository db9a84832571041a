#include "workfixtures.h"

#include "work/recovery.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void changesAreWrittenSoonAndTogether();
    void settledWorkIsNeverOffered();
    void unsettledWorkIsOffered();
    void setAsideKeepsOnePreviousCopy();
    void unreadableRecoveryIsSetAside_data();
    void unreadableRecoveryIsSetAside();
    void failedWriteIsReportedOnce();
    void offWritesNothing();
    void eachRunningProgramKeepsItsOwnFile();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    Work m_work = fixtures::busyWork();
    int m_snapshots = 0;

    std::unique_ptr<WorkKeeper> keeper(const QString &folder)
    {
        auto result = std::make_unique<WorkKeeper>(folder, [this] {
            ++m_snapshots;
            return m_work;
        });
        result->setDelay(50);
        return result;
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void TestRecovery::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_work = fixtures::busyWork();
    m_snapshots = 0;
}

void TestRecovery::changesAreWrittenSoonAndTogether()
{
    const QString folder = m_folder->filePath("data/Pinrolla");
    auto first = keeper(folder);
    QVERIFY(!first->hasUnsettledChanges());
    for (int i = 0; i < 50; ++i)
        first->changed();
    QVERIFY(first->hasUnsettledChanges());
    QCOMPARE(m_snapshots, 0);
    QTRY_VERIFY(QFile::exists(first->recoveryPath()));
    QCOMPARE(m_snapshots, 1);

    const WorkFile::ReadResult read = WorkFile::load(first->recoveryPath());
    QCOMPARE(read.status, WorkFile::Status::Read);
    QVERIFY(read.file.work == m_work);
    QVERIFY(!read.file.settled);

    // A flush writes a pending change at once.
    m_work.table += u"more"_qs;
    first->changed();
    first->flush();
    QCOMPARE(m_snapshots, 2);
    QCOMPARE(WorkFile::load(first->recoveryPath()).file.work.table, m_work.table);
}

void TestRecovery::settledWorkIsNeverOffered()
{
    auto first = keeper(m_folder->path());
    first->changed();
    first->settled();
    QVERIFY(!first->hasUnsettledChanges());
    QVERIFY(WorkFile::load(first->recoveryPath()).file.settled);

    auto next = keeper(m_folder->path());
    QVERIFY(!next->unsettledWork().has_value());
    QVERIFY(QFile::exists(next->recoveryPath()));
}

void TestRecovery::unsettledWorkIsOffered()
{
    auto first = keeper(m_folder->path());
    first->changed();
    first->flush();

    auto next = keeper(m_folder->path());
    const std::optional<Work> offered = next->unsettledWork();
    QVERIFY(offered.has_value());
    QVERIFY(*offered == m_work);
}

void TestRecovery::setAsideKeepsOnePreviousCopy()
{
    auto first = keeper(m_folder->path());
    put(first->previousPath(), "older copy");
    first->changed();
    first->flush();
    const QByteArray recovery = contents(first->recoveryPath());

    first->setAside();
    QVERIFY(!QFile::exists(first->recoveryPath()));
    QCOMPARE(contents(first->previousPath()), recovery);
    // The copy set aside is a work file the user can open.
    QVERIFY(WorkFile::load(first->previousPath()).file.work == m_work);
}

void TestRecovery::unreadableRecoveryIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short") << QByteArray("{\"format\": \"Pinrolla work\", \"vers");
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage", 11);
    QTest::newRow("newer version") << QByteArray("{\"format\": \"Pinrolla work\", \"version\": 7}");
}

void TestRecovery::unreadableRecoveryIsSetAside()
{
    QFETCH(QByteArray, bytes);
    auto next = keeper(m_folder->path());
    put(next->recoveryPath(), bytes);

    QVERIFY(!next->unsettledWork().has_value());
    QVERIFY(!QFile::exists(next->recoveryPath()));
    QCOMPARE(contents(next->previousPath()), bytes);
}

void TestRecovery::failedWriteIsReportedOnce()
{
    // A regular file where the folder should be: nothing can be written under it.
    const QString blocked = m_folder->filePath("blocked");
    put(blocked, "a file");
    auto first = keeper(blocked + u"/Pinrolla"_qs);
    QSignalSpy failures(first.get(), &WorkKeeper::writeFailed);

    first->changed();
    first->flush();
    first->changed();
    first->flush();
    first->settled();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures[0][0].toString(), QDir::toNativeSeparators(blocked + u"/Pinrolla"_qs));
    QVERIFY(!failures[0][1].toString().isEmpty());
    // The work itself is unaffected, and the state still follows the changes.
    QVERIFY(!first->hasUnsettledChanges());
}

void TestRecovery::offWritesNothing()
{
    auto first = keeper(m_folder->path());
    first->setEnabled(false);
    first->changed();
    QTest::qWait(150);
    first->settled();
    QVERIFY(!QFile::exists(first->recoveryPath()));
    QCOMPARE(m_snapshots, 0);
}

void TestRecovery::eachRunningProgramKeepsItsOwnFile()
{
    auto first = keeper(m_folder->path());
    QVERIFY(first->claim());
    first->changed();
    first->flush();

    // A second window started meanwhile neither sees nor overwrites the first's work.
    const Work firstWork = m_work;
    m_work.table = u"the second window's table"_qs;
    auto second = keeper(m_folder->path());
    QVERIFY(second->claim());
    QVERIFY(second->recoveryPath() != first->recoveryPath());
    QVERIFY(!second->unsettledWork().has_value());
    second->changed();
    second->flush();
    QVERIFY(WorkFile::load(first->recoveryPath()).file.work == firstWork);

    // Once the first program is gone, the next start finds its work.
    first.reset();
    auto next = keeper(m_folder->path());
    QVERIFY(next->claim());
    const std::optional<Work> offered = next->unsettledWork();
    QVERIFY(offered.has_value());
    QVERIFY(*offered == firstWork);
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
