/*
 * Checks readEveningPage, which reads the games of an evening back from a page's bytes, and the
 * code page 932 decoding beneath it. A page is built either by the program's own writer through
 * fixtures::eveningPage, or by gameMarkup. gameMarkup writes each game as two table rows in one of
 * several hand-edited styles and takes its running scores from the program's scoring. Each test
 * compares the games read and the checks raised. Each check carries a page row, numbered from 1
 * across every table of the page.
 */
#include "common/seasonfixtures.h"

#include "page/cp932table.h"
#include "season/eveningpage.h"

#include <QTest>

using namespace pinrolla;

class TestEveningPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryCodeOfTheTable();
    void decoding_data();
    void decoding();
    void ownPage();
    void handEditedPages_data();
    void handEditedPages();
    void rowsToCheck_data();
    void rowsToCheck();
    void aCharsetNamedInThePageChangesNothing();
};

namespace {

// Pins 7 3 0 10 9 0 8 1 10 . 10 . 10 . 10 . 10 . 9 1 10 give the running scores 10 29 38 47 77 107
// 137 166 186 206, so the total is 206.
const QString SpareGame = QStringLiteral("7/G/9-81X_X_X_X_X_9/X");

// The notation must be one that pinsOfMarks reads, since its result is used directly.
int scoredTotal(const QString &notation)
{
    const GameMarks marks = fixtures::marksOf(notation);
    return fixtures::scoresOf(marks, *pinsOfMarks(marks)).total.toInt();
}

// How a hand-edited page may write the same two rows.
enum class Markup
{
    Ours,
    UpperCase,
    // Attributes come in another order, with single quotes and an extra class attribute.
    AttributesReordered,
    Unquoted,
    // Line breaks and spaces sit inside tags and around cell text, the rowspan value is spaced,
    // and the name and total cells have no align.
    SpacedAndBroken,
    // No closing td or tr tags are written, so the reader must close each cell and row itself.
    Unclosed,
    // The name and marks are written as numeric character references.
    References,
};

// The two rows of one game, written in the given way.
QString gameMarkup(const QString &name, const QString &notation, Markup markup,
                   const QString &totalOverride = QStringLiteral("="))
{
    const GameMarks marks = fixtures::marksOf(notation);
    const ScoreResult scored = fixtures::scoresOf(marks, *pinsOfMarks(marks));
    // The default "=" stands for the scored total; any other text, even one that is no number,
    // goes into the total cell as given.
    const QString total = totalOverride == u'=' ? scored.total : totalOverride;

    QString td = QStringLiteral("<td nowrap align=\"center\">");
    QString tdSpan = QStringLiteral("<td nowrap align=\"center\" rowspan=\"2\">");
    QString tdEnd = QStringLiteral("</td>");
    QString tr = QStringLiteral("<tr>");
    QString trEnd = QStringLiteral("</tr>");
    QString nameText = QStringLiteral("<b>") + name + QStringLiteral("</b>");
    switch (markup) {
    case Markup::Ours:
        break;
    case Markup::UpperCase:
        td = QStringLiteral("<TD NOWRAP ALIGN=\"CENTER\">");
        tdSpan = QStringLiteral("<TD NOWRAP ALIGN=\"CENTER\" ROWSPAN=\"2\">");
        tdEnd = QStringLiteral("</TD>");
        tr = QStringLiteral("<TR>");
        trEnd = QStringLiteral("</TR>");
        nameText = QStringLiteral("<B>") + name + QStringLiteral("</B>");
        break;
    case Markup::AttributesReordered:
        td = QStringLiteral("<td align='center' nowrap>");
        tdSpan = QStringLiteral("<td rowspan='2' class=\"n\" align=\"center\">");
        break;
    case Markup::Unquoted:
        td = QStringLiteral("<td align=center>");
        tdSpan = QStringLiteral("<td rowspan=2 align=center>");
        break;
    case Markup::SpacedAndBroken:
        td = QStringLiteral("\r\n  <td\n   align=\"center\" >\n    ");
        tdSpan = QStringLiteral("\n<td   rowspan = \" 2 \" >\n");
        tdEnd = QStringLiteral("\n  </td >\n");
        tr = QStringLiteral("\n<tr >\n");
        nameText = QStringLiteral("\n  <b>") + name + QStringLiteral("</b>\n");
        break;
    case Markup::Unclosed:
        tdEnd.clear();
        trEnd.clear();
        break;
    case Markup::References:
        nameText = QString();
        // Each UTF-16 unit of the name becomes one decimal reference.
        for (const QChar c : name)
            nameText += QStringLiteral("&#%1;").arg(c.unicode());
        break;
    }

    // The first row holds the name cell spanning two rows, one cell per throw box and the total
    // cell spanning two rows; the second row holds one running score per frame.
    QString rows = tr + tdSpan + nameText + tdEnd;
    for (int slot = 0; slot < ScoreSheet::ThrowCount; ++slot) {
        QString text = marks[slot];
        // Odd boxes get hex references and even boxes decimal ones, and only the first character
        // of each mark is written.
        if (markup == Markup::References)
            text = slot % 2 ? QStringLiteral("&#x%1;").arg(text[0].unicode(), 0, 16)
                            : QStringLiteral("&#%1;").arg(text[0].unicode());
        rows += td + text + tdEnd;
    }
    rows += tdSpan + total + tdEnd + trEnd + tr;
    for (int frame = 0; frame < ScoreSheet::FrameCount; ++frame)
        rows += td + scored.frames[frame] + tdEnd;
    return rows + trEnd;
}

// The rows passed in are the table's only rows, so the first game row is row 1.
QString pageAround(const QString &rows)
{
    return QStringLiteral("<html><head><title>Evening</title></head><body>"
                          "<table border=\"1\">") +
           rows + QStringLiteral("</table></body></html>");
}

} // namespace

void TestEveningPage::decodesEveryCodeOfTheTable()
{
    // Each table entry's upper 16 bits are taken as a character, so every mapped character must
    // survive encoding and decoding. The ASCII tail adds markup, quote and white-space characters.
    QString everything;
    for (const quint32 entry : Cp932Table)
        everything += QChar(char16_t(entry >> 16));
    everything += QStringLiteral("ASCII <>&\"' \r\n\t~");
    QCOMPARE(decodeCp932(encodeCp932(everything)), everything);
}

void TestEveningPage::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("<td>7</td>") << QStringLiteral("<td>7</td>");
    QTest::newRow("strike and spare") << QByteArray("\x81\x7E\x81\x5E") << QStringLiteral(u"×／");
    QTest::newRow("half-width katakana") << QByteArray("\xB1\xDE") << QStringLiteral(u"ｱﾞ");
    // The second byte falls in the ASCII range, so it must be read as part of the pair and not as
    // a character of its own.
    QTest::newRow("trail byte that is ascii") << QByteArray("\x83\x5C") << QStringLiteral(u"ソ");
    // A lead byte with no byte after it becomes one U+FFFD.
    QTest::newRow("lead byte at the end") << QByteArray("a\x82") << QStringLiteral(u"a\uFFFD");
    // A line break cannot be the second byte of a pair, so the lead byte alone becomes U+FFFD and
    // the break is kept.
    QTest::newRow("lead byte before a line break")
        << QByteArray("\x82\n") << QStringLiteral(u"\uFFFD\n");
    // A pair the table has no character for becomes a single U+FFFD, not two.
    QTest::newRow("pair with no character") << QByteArray("\x85\x40") << QStringLiteral(u"\uFFFD");
    // The decoder leaves numeric references as text; the References style in handEditedPages shows
    // the page reader resolving them.
    QTest::newRow("references are left to the parser")
        << QByteArray("&#23665;&#x7530;") << QStringLiteral("&#23665;&#x7530;");
}

void TestEveningPage::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeCp932(bytes), text);
}

void TestEveningPage::ownPage()
{
    // The games are in keyed notation. The first name holds an ideographic space, the third holds
    // markup characters and the fourth is an emoji, and each must still come back as the name.
    const QByteArray page = fixtures::eveningPage(
        QStringLiteral(u"第1回 月例会"),
        {
            {QStringLiteral(u"山田　太郎"), QStringLiteral(u".7.90..08816...7.\r")},
            {QStringLiteral(u"鈴木"), QStringLiteral(u"............\r")},
            {QStringLiteral(u"佐藤 <&>"), QStringLiteral(u"00000000000000000000\r")},
            {QStringLiteral(u"😀"), QStringLiteral(u"9.9.9.9.9.9.9.9.9.9..\r")},
        });
    const EveningPage read = readEveningPage(page);
    QCOMPARE(read.title, QStringLiteral(u"第1回 月例会"));
    // Even with markup in a name, a page the program wrote raises no check.
    QCOMPARE(read.checks.size(), 0);
    QCOMPARE(read.games.size(), 4);

    QCOMPARE(read.games[0].name, QStringLiteral(u"山田　太郎"));
    // The name keeps its ideographic space, while ownKey drops it.
    QCOMPARE(read.games[0].ownKey, QStringLiteral(u"山田太郎"));
    // Twelve strikes give 300 and twelve counted strikes.
    QCOMPARE(read.games[1].total, 300);
    QCOMPARE(read.games[1].markFigures.strikes, 12);
    // The page writer puts the name in as it is, markup and all; the browser shows "佐藤 ".
    QCOMPARE(read.games[2].total, 0);
    QCOMPARE(read.games[3].name, QStringLiteral(u"😀"));
    // Every frame is a nine then a spare, with a strike on the fill ball: nine frames of 19 give
    // 171 and the tenth gives 20, so the total is 191.
    QCOMPARE(read.games[3].total, 191);
    for (const PageGame &game : read.games) {
        // The game's name is the failure message, so a failure tells which game it was.
        QVERIFY2(game.marksCount, qPrintable(game.name));
        QVERIFY(game.counts());
    }
    // Rows are counted from the header row: the games start at rows 2, 4, 6 and 8.
    QCOMPARE(read.games[3].row, 8);
}

void TestEveningPage::handEditedPages_data()
{
    QTest::addColumn<int>("markup");

    QTest::newRow("ours") << int(Markup::Ours);
    QTest::newRow("upper case") << int(Markup::UpperCase);
    QTest::newRow("attributes reordered") << int(Markup::AttributesReordered);
    QTest::newRow("unquoted attributes") << int(Markup::Unquoted);
    QTest::newRow("spacing and line breaks") << int(Markup::SpacedAndBroken);
    QTest::newRow("no closing tags") << int(Markup::Unclosed);
    QTest::newRow("character references") << int(Markup::References);
}

void TestEveningPage::handEditedPages()
{
    QFETCH(int, markup);
    const Markup style = Markup(markup);
    const QString rows =
        gameMarkup(QStringLiteral(u"山田 太郎"), SpareGame, style) +
        gameMarkup(QStringLiteral(u"鈴木"), QStringLiteral("X_X_X_X_X_X_X_X_X_XX9"), style);
    // Every style must read exactly like Ours: no checks, the same names, totals and pins.
    const EveningPage read = readEveningPage(encodeCp932(pageAround(rows)));
    QCOMPARE(read.checks.size(), 0);
    QCOMPARE(read.games.size(), 2);
    QCOMPARE(read.games[0].name, QStringLiteral(u"山田 太郎"));
    // The total must match what the program's own scoring gives for the same marks.
    QCOMPARE(read.games[0].total, scoredTotal(SpareGame));
    QVERIFY(read.games[0].marksCount);
    // The spare in the second box reads as 3, the pins left after the 7.
    QCOMPARE(read.games[0].pins[1], 3);
    QCOMPARE(read.games[1].name, QStringLiteral(u"鈴木"));
    // In the second game nine strikes and X X 9 in the tenth make 299.
    QCOMPARE(read.games[1].total, 299);
    QVERIFY(read.games[1].marksCount);
    // With no header row, the first game fills rows 1 and 2, so the second starts at row 3.
    QCOMPARE(read.games[1].row, 3);
}

void TestEveningPage::rowsToCheck_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("totals");      // of the games found, -1 not counted
    QTest::addColumn<QList<bool>>("marksCount"); // of the games found
    QTest::addColumn<QList<int>>("checkRows");
    QTest::addColumn<QString>("firstCheck"); // the start of the first check's text

    const int t = scoredTotal(SpareGame);
    const QString total = QString::number(t);
    // A row of th cells only is passed over with no check.
    const QString header = QStringLiteral("<tr><th>Name</th><th colspan=\"2\">1</th></tr>");
    const QString good = gameMarkup(QStringLiteral("A"), SpareGame, Markup::Ours);
    QTest::newRow("header rows are skipped")
        << header + good + header + good << QList<int>{t, t} << QList<bool>{true, true}
        << QList<int>{} << QString();
    // The odd row between the games is row 3. Its check text starts with the fixed text, then
    // holds the row's cell texts in full-width parentheses.
    QTest::newRow("a row of another shape")
        << good + QStringLiteral("<tr><td>note</td><td>x</td></tr>") + good << QList<int>{t, t}
        << QList<bool>{true, true} << QList<int>{3}
        << UnreadableRowCheck + QStringLiteral(u"（note x）");
    // indexOf plus the five characters of "</tr>" keeps only the first row of the second game,
    // which leaves row 3 with no partner.
    QTest::newRow("a first row with no second row")
        << good + good.left(good.indexOf(QStringLiteral("</tr>")) + 5) << QList<int>{t}
        << QList<bool>{true} << QList<int>{3} << UnreadableRowCheck;
    // A total that is no number, is above 300 or is below zero leaves the game with total -1 and
    // marks not counted, and flags its first row.
    QTest::newRow("a total that is no number")
        << gameMarkup(QStringLiteral("B"), SpareGame, Markup::Ours, QStringLiteral("abc"))
        << QList<int>{-1} << QList<bool>{false} << QList<int>{1} << UncountedTotalCheck;
    QTest::newRow("a total above 300")
        << gameMarkup(QStringLiteral("B"), SpareGame, Markup::Ours, QStringLiteral("301"))
        << QList<int>{-1} << QList<bool>{false} << QList<int>{1} << UncountedTotalCheck;
    QTest::newRow("a negative total")
        << gameMarkup(QStringLiteral("B"), SpareGame, Markup::Ours, QStringLiteral("-5"))
        << QList<int>{-1} << QList<bool>{false} << QList<int>{1} << UncountedTotalCheck;
    // Spaces and line breaks around the total are trimmed, so it reads as 206.
    QTest::newRow("a total with spaces and line breaks")
        << gameMarkup(QStringLiteral("B"), SpareGame, Markup::Ours,
                      QStringLiteral(" \r\n") + total + u' ')
        << QList<int>{t} << QList<bool>{true} << QList<int>{} << QString();
    // A total the marks do not give is still counted as written, but the marks are not counted and
    // a check is raised.
    QTest::newRow("marks that disagree with the total still count the total")
        << gameMarkup(QStringLiteral("B"), SpareGame, Markup::Ours, QStringLiteral("200"))
        << QList<int>{200} << QList<bool>{false} << QList<int>{1} << DisagreeingMarksCheck;
    // Only the mark cell holding 7 changes, while the total and running scores stay as scored, so
    // only the marks fail.
    QString badMark = good;
    badMark.replace(QStringLiteral(u"center\">7</td>"), QStringLiteral(u"center\">7?</td>"));
    QTest::newRow("a mark that does not read")
        << badMark << QList<int>{t} << QList<bool>{false} << QList<int>{1} << DisagreeingMarksCheck;
    // A name of only an ideographic space still gives a counted game, with a check of its own.
    QTest::newRow("a blank name") << gameMarkup(QStringLiteral(u"　"), SpareGame, Markup::Ours)
                                  << QList<int>{t} << QList<bool>{true} << QList<int>{1}
                                  << EmptyNameCheck;
    // Mixing header and data cells makes the row neither a header to skip nor a game row.
    QTest::newRow("a row of header and data cells")
        << QStringLiteral("<tr><th>Name</th><td>1</td></tr>") << QList<int>{} << QList<bool>{}
        << QList<int>{1} << UnreadableRowCheck;
    // Row numbers run on into the next table, so its first row is row 3 after the two game rows.
    QTest::newRow("rows of a second table are counted on")
        << good + QStringLiteral("</table><p>x</p><table><tr><td>z</td></tr>") << QList<int>{t}
        << QList<bool>{true} << QList<int>{3} << UnreadableRowCheck;
}

void TestEveningPage::rowsToCheck()
{
    QFETCH(QString, rows);
    QFETCH(QList<int>, totals);
    QFETCH(QList<bool>, marksCount);
    QFETCH(QList<int>, checkRows);
    QFETCH(QString, firstCheck);

    const EveningPage read = readEveningPage(encodeCp932(pageAround(rows)));
    QList<int> readTotals;
    QList<bool> readMarks;
    for (const PageGame &game : read.games) {
        readTotals << game.total;
        readMarks << game.marksCount;
    }
    QCOMPARE(readTotals, totals);
    QCOMPARE(readMarks, marksCount);
    QList<int> readRows;
    for (const PageCheck &check : read.checks)
        readRows << check.row;
    QCOMPARE(readRows, checkRows);
    // An empty firstCheck goes with rows that expect no checks, so first() is only called when a
    // check is expected.
    if (!firstCheck.isEmpty())
        QVERIFY2(read.checks.first().text.startsWith(firstCheck),
                 qPrintable(read.checks.first().text));
}

void TestEveningPage::aCharsetNamedInThePageChangesNothing()
{
    // The bytes are decoded as code page 932 whatever the page says of itself, and a
    // comment, an explicit body of the table or a nested table changes no row.
    const QString page =
        QStringLiteral(u"<html><head><meta charset=\"UTF-8\"><meta http-equiv=\"Content-Type\" "
                       u"content=\"text/html; charset=EUC-JP\"><title>夜</title></head><body>"
                       u"<table><tbody><!-- 第1ゲーム -->") +
        gameMarkup(QStringLiteral(u"山田<!-- note -->太郎"), SpareGame, Markup::Ours) +
        QStringLiteral("</tbody></table></body></html>");
    const EveningPage read = readEveningPage(encodeCp932(page));
    // The title element is read although the page names UTF-8 and EUC-JP.
    QCOMPARE(read.title, QStringLiteral(u"夜"));
    QCOMPARE(read.checks.size(), 0);
    QCOMPARE(read.games.size(), 1);
    // The comment inside the name is dropped, which joins the two halves with no space.
    QCOMPARE(read.games[0].name, QStringLiteral(u"山田太郎"));
    QVERIFY(read.games[0].marksCount);
}

QTEST_GUILESS_MAIN(TestEveningPage)
#include "tst_eveningpage.moc"
