/*
 * Checks how the date of an evening is found for a page file. dateInFileName reads the date from
 * the file name alone, and eveningDate uses that date when there is one and otherwise the file's
 * modification date. The second test writes real files in a temporary folder and sets their
 * modification time, so the two sources of a date can be told apart.
 */
#include "common/filefixtures.h"
#include "season/eveningdate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

class TestEveningDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dateInName_data();
    void dateInName();
    void modificationDateOtherwise();
};

void TestEveningDate::dateInName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QDate>("date");

    // A date is accepted as eight digits with no separator, or with the same dash or underscore
    // between year, month and day, and it may sit among other words.
    QTest::newRow("eight digits") << QStringLiteral("20260410.html") << QDate(2026, 4, 10);
    QTest::newRow("dashes") << QStringLiteral("2026-04-10.html") << QDate(2026, 4, 10);
    QTest::newRow("underscores") << QStringLiteral("league_2026_04_10.htm") << QDate(2026, 4, 10);
    QTest::newRow("inside other words")
        << QStringLiteral(u"例会20261231夜.html") << QDate(2026, 12, 31);
    // These rows are turned down: separators that differ, a run of nine digits, a day the calendar
    // lacks and a two-digit year. An invalid QDate stands for no date.
    QTest::newRow("mixed separators") << QStringLiteral("2026-04_10.html") << QDate();
    QTest::newRow("nine digits") << QStringLiteral("202604101.html") << QDate();
    QTest::newRow("not a day") << QStringLiteral("2026-02-30.html") << QDate();
    QTest::newRow("leap day") << QStringLiteral("2028-02-29.html") << QDate(2028, 2, 29);
    // The first eight digits give month 13, which is no date, so the later candidate is read
    // instead.
    QTest::newRow("a later real date")
        << QStringLiteral("20261399_20260501.html") << QDate(2026, 5, 1);
    QTest::newRow("no date") << QStringLiteral("index.html") << QDate();
    QTest::newRow("short year") << QStringLiteral("26-04-10.html") << QDate();
}

void TestEveningDate::dateInName()
{
    QFETCH(QString, fileName);
    QFETCH(QDate, date);
    QCOMPARE(dateInFileName(fileName), date);
}

void TestEveningDate::modificationDateOtherwise()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString undated = folder.filePath(QStringLiteral("index.html"));
    const QString dated = folder.filePath(QStringLiteral("2026-04-10.html"));
    QVERIFY(fixtures::writeFile(undated, "x"));
    QVERIFY(fixtures::writeFile(dated, "x"));
    // The modification date is set far from the date in the dated name, so each compare shows
    // which source was used.
    const QDateTime modified(QDate(2025, 11, 3), QTime(12, 0));
    for (const QString &path : {undated, dated}) {
        QFile file(path);
        // QFileDevice::setFileTime works only on an open file, so each file is opened first.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QCOMPARE(eveningDate(undated), QDate(2025, 11, 3));
    QCOMPARE(eveningDate(dated), QDate(2026, 4, 10));
    // The folder's part of the path holds no date of the evening.
    const QString inDatedFolder = folder.filePath(QStringLiteral("2024-01-01"));
    QVERIFY(QDir().mkpath(inDatedFolder));
    const QString page = inDatedFolder + QStringLiteral("/page.html");
    QVERIFY(fixtures::writeFile(page, "x"));
    // The page's own modification date is whenever it was written, so the test can only rule out
    // the folder's date.
    QVERIFY(eveningDate(page) != QDate(2024, 1, 1));
}

QTEST_GUILESS_MAIN(TestEveningDate)
#include "tst_eveningdate.moc"
