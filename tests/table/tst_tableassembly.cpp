/*
 * Tests the helpers that gather game rows into one HTML table text. rebuildTable starts the text
 * from the shared header row. appendGame adds a sheet's rows after two line breaks. addHeader adds
 * a break and another header. copyGame puts a sheet's rows on a clipboard. The table is built
 * purely by appending strings, so the checks pin down every separator exactly. A fake clipboard
 * logs each call and can be told to fail at clearing or at setting.
 */
#include "table/tableassembly.h"

#include <QTest>

using namespace pinrolla;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Rows of two games as Text1 holds them: ending in "</tr>" with no line break.
const QString rowsA = u"<tr>\r\n<td>A</td>\r\n</tr>"_qs;
const QString rowsB = u"<tr>\r\n<td>B</td>\r\n</tr>"_qs;

class FakeClipboard : public Clipboard
{
public:
    bool clear() override
    {
        // Each call is logged before the failure check, so a failing call still appears in
        // m_calls.
        m_calls << u"clear"_qs;
        if (!m_clearWorks)
            return false;
        m_text.clear();
        return true;
    }
    bool setText(const QString &text) override
    {
        m_calls << u"set:"_qs + text;
        if (!m_setWorks)
            return false;
        m_text = text;
        return true;
    }

    bool m_clearWorks = true;
    bool m_setWorks = true;
    // Starts non-empty so a test can tell whether clearing took effect.
    QString m_text = u"old"_qs;
    QStringList m_calls;
};

} // namespace

class TestTableAssembly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerRowLines();
    void rebuildLeavesTheHeader();
    void tableGrowth();
    void addingAndAppendingEdges();
    void copyGame_data();
    void copyGame();
};

void TestTableAssembly::headerRowLines()
{
    const QString expected = u"<tr>\r\n"
                             "<th nowrap align=\"center\" width=\"15%\">Name</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">１</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">２</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">３</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">４</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">５</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">６</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">７</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">８</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">９</th>\r\n"
                             "<th nowrap align=\"center\" colspan=\"3\" width=\"5%\">１０</th>\r\n"
                             "<th nowrap align=\"center\" width=\"10%\">合計</th>\r\n"
                             "</tr>\r\n"_qs;
    // Unlike game rows, the header ends with a break after its "</tr>".
    QCOMPARE(headerRow(), expected);
    // The same address comes back on every call, so headerRow hands out one shared string rather
    // than building a new one.
    QCOMPARE(&headerRow(), &headerRow());
}

void TestTableAssembly::rebuildLeavesTheHeader()
{
    // Whatever table and headerWork held before, rebuildTable resets both to the header alone,
    // even after games and extra headers were added.
    CollectedTable table{u"H\r\n\r\nold games"_qs, u"stale"_qs};
    rebuildTable(table);
    QCOMPARE(table.table, headerRow());
    QCOMPARE(table.headerWork, headerRow());

    ScoreSheet sheet;
    sheet.gameRows = rowsA;
    appendGame(table, sheet);
    addHeader(table);
    appendGame(table, sheet);
    rebuildTable(table);
    QCOMPARE(table.table, headerRow());
    QCOMPARE(table.headerWork, headerRow());
}

void TestTableAssembly::tableGrowth()
{
    const QString &h = headerRow();
    CollectedTable table;
    ScoreSheet sheet;

    rebuildTable(table);
    QCOMPARE(table.table, h);

    sheet.gameRows = rowsA;
    appendGame(table, sheet);
    // appendGame puts CRLF CRLF before the rows. The header already ends in a break, so three
    // breaks separate it from the first game row.
    QCOMPARE(table.table, h + crlf + crlf + rowsA);
    QCOMPARE(sheet.gameRows, rowsA);
    // The sheet keeps its rows, and focus moves on to the clear button.
    QCOMPARE(sheet.focus, FocusTarget::of(Control::ClearButton));
    QVERIFY(table.table.contains(u"</tr>\r\n\r\n\r\n<tr>"));

    addHeader(table);
    // addHeader adds a single break and then the header, so the header's opening tag sits on the
    // line right after the game's "</tr>".
    QCOMPARE(table.table, h + crlf + crlf + rowsA + crlf + h);
    QVERIFY(table.table.contains(u"<td>A</td>\r\n</tr>\r\n<tr>\r\n<th"));
    QCOMPARE(table.headerWork, h);

    sheet.gameRows = rowsB;
    appendGame(table, sheet);
    QCOMPARE(table.table, h + crlf + crlf + rowsA + crlf + h + crlf + crlf + rowsB);
    // appendedGame returns exactly the piece that appendGame adds.
    QCOMPARE(appendedGame(rowsB), crlf + crlf + rowsB);
}

void TestTableAssembly::addingAndAppendingEdges()
{
    const QString &h = headerRow();
    CollectedTable table;
    ScoreSheet sheet;

    rebuildTable(table);
    addHeader(table);
    QCOMPARE(table.table, h + crlf + h);

    table = CollectedTable{};
    addHeader(table);
    // Even on an empty table, addHeader puts the break first, and it leaves headerWork untouched.
    QCOMPARE(table.table, crlf + h);
    QVERIFY(table.headerWork.isEmpty());

    table.table = u"hand edit"_qs;
    // Empty gameRows still adds the two breaks, and text typed into the table by hand is kept.
    appendGame(table, sheet);
    QCOMPARE(table.table, u"hand edit\r\n\r\n"_qs);

    sheet.gameRows = rowsA;
    appendGame(table, sheet);
    appendGame(table, sheet);
    // The same rows appended twice appear twice; nothing removes the duplicate.
    QCOMPARE(table.table, u"hand edit\r\n\r\n"_qs + crlf + crlf + rowsA + crlf + crlf + rowsA);
}

void TestTableAssembly::copyGame_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("clearWorks");
    QTest::addColumn<bool>("setWorks");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("clipboardText");

    QTest::newRow("rows") << rowsA << true << true << true
                          << QStringList{u"clear"_qs, u"set:"_qs + rowsA} << rowsA;
    QTest::newRow("empty rows") << QString() << true << true << true
                                << QStringList{u"clear"_qs, u"set:"_qs} << QString();
    // When clearing fails, setText is never tried, the result is false and the old text stays.
    QTest::newRow("cannot empty") << rowsA << false << true << false << QStringList{u"clear"_qs}
                                  << u"old"_qs;
    // When setting fails after a good clear, the result is false and the clipboard is left empty.
    QTest::newRow("cannot set") << rowsA << true << false << false
                                << QStringList{u"clear"_qs, u"set:"_qs + rowsA} << QString();
}

void TestTableAssembly::copyGame()
{
    QFETCH(QString, rows);
    QFETCH(bool, clearWorks);
    QFETCH(bool, setWorks);
    QFETCH(bool, result);
    QFETCH(QStringList, calls);
    QFETCH(QString, clipboardText);

    ScoreSheet sheet;
    sheet.gameRows = rows;
    const ScoreSheet before = sheet;
    FakeClipboard clipboard;
    clipboard.m_clearWorks = clearWorks;
    clipboard.m_setWorks = setWorks;

    QCOMPARE(pinrolla::copyGame(sheet, clipboard), result);
    QCOMPARE(clipboard.m_calls, calls);
    QCOMPARE(clipboard.m_text, clipboardText);
    // In every case copyGame leaves the sheet as it was.
    QCOMPARE(sheet, before);
}

QTEST_APPLESS_MAIN(TestTableAssembly)
#include "tst_tableassembly.moc"
