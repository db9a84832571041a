/*
 * Checks the standings export, where standingsCsv builds the bytes and writeStandingsCsv writes
 * them to a file. Each row test builds one bowler with fixed figures and compares the whole
 * output: a UTF-8 byte order mark, the header and one row. That pins the column order, the empty
 * fields and the quoting rules exactly.
 */
#include "common/filefixtures.h"
#include "season/seasoncsv.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pinrolla;

class TestSeasonCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void writtenFile();
};

namespace {

// Column names in export order, ending in CR LF; the last two columns are the handicap ones.
const QByteArray Header =
    QStringLiteral(u"順位,名前,ゲーム数,トータルピン,アベレージ,ハイゲーム,ハイシリーズ,"
                   u"ストライク,ストライク機会,スペア,スペア機会,オープンフレーム,"
                   u"ノーミスゲーム,最長連続ストライク,初球ピン,初球数,"
                   u"次回ハンディキャップ,HDCP込みトータル\r\n")
        .toUtf8();

// Every column gets a fixed value, so rows differ only by name, rank and the handicap switch;
// highSeriesGames is set but has no column.
BowlerFigures bowlerNamed(const QString &name, int rank)
{
    BowlerFigures bowler;
    bowler.name = name;
    bowler.rank = rank;
    bowler.games = 6;
    bowler.pins = 1001;
    bowler.average = 166;
    bowler.highGame = 212;
    bowler.highSeries = 540;
    bowler.highSeriesGames = 3;
    bowler.strikes = 20;
    bowler.strikeChances = 62;
    bowler.spares = 15;
    bowler.spareChances = 40;
    bowler.openFrames = 25;
    bowler.cleanGames = 1;
    bowler.longestStrikeRun = 4;
    bowler.firstBallPins = 512;
    bowler.firstBalls = 60;
    bowler.nextHandicap = 27;
    bowler.handicapTotal = 1150;
    return bowler;
}

} // namespace

void TestSeasonCsv::rows_data()
{
    QTest::addColumn<bool>("handicap");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QByteArray>("row");

    // Rank 0 writes an empty first field. With the handicap off the last two fields are empty;
    // with it on they hold nextHandicap and handicapTotal.
    QTest::newRow("ranked, handicap off")
        << false << QStringLiteral(u"山田 太郎") << 1
        << QStringLiteral(u"1,山田 太郎,6,1001,166,212,540,20,62,15,40,25,1,4,512,60,,\r\n")
               .toUtf8();
    QTest::newRow("unranked, handicap on")
        << true << QStringLiteral("Suzuki") << 0
        << QByteArray(",Suzuki,6,1001,166,212,540,20,62,15,40,25,1,4,512,60,27,1150\r\n");
    // A name holding a comma, a quote or a line break is quoted. Inner quotes are doubled, and the
    // CR LF stays as it is inside the quotes.
    QTest::newRow("comma quoted") << false << QStringLiteral("Sato, Jr.") << 2
                                  << QByteArray("2,\"Sato, Jr.\",6,1001,166,212,540,20,62,15,40,25,"
                                                "1,4,512,60,,\r\n");
    QTest::newRow("quotes doubled") << false << QStringLiteral("\"Ace\" Ito") << 2
                                    << QByteArray("2,\"\"\"Ace\"\" Ito\",6,1001,166,212,540,20,62,"
                                                  "15,40,25,1,4,512,60,,\r\n");
    QTest::newRow("line break quoted") << false << QStringLiteral("Two\r\nLines") << 2
                                       << QByteArray("2,\"Two\r\nLines\",6,1001,166,212,540,20,62,"
                                                     "15,40,25,1,4,512,60,,\r\n");
}

void TestSeasonCsv::rows()
{
    QFETCH(bool, handicap);
    QFETCH(QString, name);
    QFETCH(int, rank);
    QFETCH(QByteArray, row);

    SeasonFigures figures;
    figures.handicap = handicap;
    figures.standings << bowlerNamed(name, rank);
    QCOMPARE(standingsCsv(figures), QByteArray("\xEF\xBB\xBF") + Header + row);
}

void TestSeasonCsv::writtenFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SeasonFigures figures;
    figures.standings << bowlerNamed(QStringLiteral("B"), 1) << bowlerNamed(QStringLiteral("A"), 0);
    const QString path = folder.filePath(QStringLiteral("standings.csv"));
    QVERIFY(writeStandingsCsv(path, figures).ok);
    const QByteArray bytes = fixtures::fileBytes(path);
    QCOMPARE(bytes, standingsCsv(figures));
    // One row per bowler in standings order, every line ended by CR LF.
    QCOMPARE(bytes.count("\r\n"), 3);
    // Three CR LF and three LF in all, one for the header and one for each of the two rows, so no
    // line ends in LF alone.
    QCOMPARE(bytes.count('\n'), 3);
    QVERIFY(bytes.indexOf("\r\n1,B,") < bytes.indexOf("\r\n,A,"));

    // A directory path cannot be written as a file, so the result fails and carries a reason.
    const FileWriteResult refused = writeStandingsCsv(folder.path(), figures);
    QVERIFY(!refused.ok);
    QVERIFY(!refused.reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestSeasonCsv)
#include "tst_seasoncsv.moc"
