/*
 * Checks that insertExactText and exactText carry text through a QTextDocument unchanged, even
 * when it holds CR LF pairs, lone CR or LF, U+2028, U+2029, no-break spaces or U+FDD0 and U+FDD1,
 * which the document's own plain-text reading would alter. The tests cover single round trips,
 * text inserted in two pieces, hand edits next to inserted characters, and documents filled with
 * setPlainText, each against an expected string. The last test attaches DocumentEdits to a
 * QPlainTextEdit and, after each of many seeded random edits, checks that the changes it reports
 * keep a mirror string equal to exactText.
 */
#include "ui/documenttext.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace pinrolla;

class TestDocumentText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void appendedPiecesReadAsOne_data();
    void appendedPiecesReadAsOne();
    void editsAroundAStandIn();
    void plainDocuments_data();
    void plainDocuments();
    void editsFollowTheDocument_data();
    void editsFollowTheDocument();
};

namespace {

// Inserts the text into a fresh document and reads it back, so a string can be checked to survive
// the round trip.
QString readBack(const QString &text)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insertExactText(cursor, text);
    return exactText(document);
}

} // namespace

void TestDocumentText::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    // The block count the document must end with: only CR LF opens a new block, so "\r\nA\r\n"
    // gives three blocks, while lone CR, lone LF and U+2029 stay within one.
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("CR LF lines") << u"<tr>\r\n<td>A</td>\r\n</tr>"_qs << 3;
    QTest::newRow("starts and ends with CR LF") << u"\r\nA\r\n"_qs << 3;
    QTest::newRow("no-break space") << u"A\u00A0B"_qs << 1;
    QTest::newRow("line separator") << u"A\u2028B"_qs << 1;
    QTest::newRow("paragraph separator") << u"A\u2029B"_qs << 1;
    QTest::newRow("U+FDD0") << u"A\uFDD0B"_qs << 1;
    QTest::newRow("U+FDD1") << u"A\uFDD1B"_qs << 1;
    QTest::newRow("lone LF") << u"A\nB"_qs << 1;
    QTest::newRow("lone CR") << u"A\rB"_qs << 1;
    QTest::newRow("LF CR is two lone breaks") << u"A\n\rB"_qs << 1;
    // The first CR stands alone and only the CR LF after it breaks the block, which gives two.
    QTest::newRow("CR before CR LF") << u"A\r\r\nB"_qs << 2;
    // U+2028, U+FFFD, U+2029 and U+FDD0 given as input must also read back as themselves.
    QTest::newRow("stand-in characters themselves") << u"\u2028\uFFFD\u2029\uFDD0"_qs << 1;
    QTest::newRow("all together") << u"<b>\u00A0\u2028\u2029\uFDD0\uFDD1\r\n\n\r</b>\r\n\u2029"_qs
                                  << 3;
}

void TestDocumentText::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, paragraphs);
    QTextDocument document;
    QTextCursor cursor(&document);
    insertExactText(cursor, text);
    QCOMPARE(document.blockCount(), paragraphs);
    QCOMPARE(exactText(document), text);
}

void TestDocumentText::appendedPiecesReadAsOne_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("table then a game") << u"<tr>\r\n</tr>\r\n"_qs << u"\r\n\r\n<b>A\u2029B</b>"_qs;
    // Read back as one, the two pieces must form "A\r\nB", with the CR LF spanning the boundary
    // between insertions.
    QTest::newRow("lone CR then LF") << u"A\r"_qs << u"\nB"_qs;
    QTest::newRow("after a stand-in") << u"A\uFDD0"_qs << u"B\r\nC"_qs;
}

void TestDocumentText::appendedPiecesReadAsOne()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTextDocument document;
    QTextCursor cursor(&document);
    insertExactText(cursor, first);
    QTextCursor end(&document);
    // The second piece goes at the document's end, after whatever the first insertion left there.
    end.movePosition(QTextCursor::End);
    insertExactText(end, second);
    QCOMPARE(exactText(document), first + second);
}

void TestDocumentText::editsAroundAStandIn()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insertExactText(cursor, u"A\nB"_qs);

    // Typing after the stand-in takes its format, but the typed text stands for itself.
    QTextCursor typing(&document);
    // In "A\nB" the lone LF takes position 1, so position 2 is just after it and just before B.
    typing.setPosition(2);
    typing.insertText(u"x\u00A0"_qs);
    QCOMPARE(exactText(document), u"A\nx\u00A0B"_qs);

    // A paragraph break made by hand reads as CR LF.
    typing.insertBlock();
    QCOMPARE(exactText(document), u"A\nx\u00A0\r\nB"_qs);

    // Deleting the stand-in deletes what it stood for.
    QTextCursor erase(&document);
    erase.setPosition(1);
    erase.deleteChar();
    QCOMPARE(exactText(document), u"Ax\u00A0\r\nB"_qs);
}

void TestDocumentText::plainDocuments_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("read");
    // Blocks made by setPlainText read back with CR LF between them, including before the final
    // empty block.
    QTest::newRow("LF paragraphs") << u"a\nb\n"_qs << u"a\r\nb\r\n"_qs;
    QTest::newRow("kept as stored") << u"a\u00A0\u2028b"_qs << u"a\u00A0\u2028b"_qs;
}

// Text that came in without stand-ins (typed, pasted, or set as plain text).
void TestDocumentText::plainDocuments()
{
    QFETCH(QString, plain);
    QFETCH(QString, read);
    QTextDocument document;
    document.setPlainText(plain);
    QCOMPARE(exactText(document), read);
    // The text read out must also survive insertExactText and exactText unchanged.
    QCOMPARE(readBack(read), read);
}

void TestDocumentText::editsFollowTheDocument_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<quint32>("seed");
    const QString table = u"<tr>\r\n<th>Name</th>\r\n</tr>\r\n\r\n<tr>\r\n<td>×</td>\r\n</tr>"_qs;
    const QString standIns = u"a\rb\nc\u2029d\ufdd0e\r\nf\u00a0\u2028g"_qs;
    // Each start text runs with six seeds, and the seed makes each run's random edits repeatable.
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QTest::addRow("table, run %u", seed) << table << seed;
        QTest::addRow("stand-ins, run %u", seed) << standIns << seed;
    }
    QTest::newRow("empty") << QString() << quint32(7);
}

// Whatever the user does to the document (typing, line breaks, deleting across lines,
// pasting, undo and redo), the edits it reports keep a copy of its text exact.
void TestDocumentText::editsFollowTheDocument()
{
    QFETCH(QString, start);
    QFETCH(quint32, seed);

    QPlainTextEdit box;
    QTextDocument *document = box.document();
    QString mirror;
    // Each reported change is applied to mirror as a replace at the given offset.
    DocumentEdits edits(document, &mirror,
                        [&mirror](qsizetype at, qsizetype removed, const QString &inserted) {
                            mirror.replace(at, removed, inserted);
                        });
    // Paused while the starting text goes in, because mirror is set to that text directly
    // afterwards.
    edits.setPaused(true);
    QTextCursor cursor(document);
    insertExactText(cursor, start);
    mirror = start;
    edits.setPaused(false);

    QRandomGenerator random(seed);
    const QStringList pieces{u"x"_qs, u"\n"_qs, u"漢字"_qs, u"a\nb"_qs, u"\u2028"_qs, u" "_qs};
    for (int step = 0; step < 200; ++step) {
        // characterCount includes the document's final paragraph separator, so one is taken off;
        // bounded(size + 1) then picks any cursor position from 0 to size.
        const int size = document->characterCount() - 1;
        QTextCursor at(document);
        at.setPosition(random.bounded(size + 1));
        switch (random.bounded(6)) {
        case 0:
            at.insertText(pieces[random.bounded(pieces.size())]);
            break;
        case 1:
            at.insertBlock();
            break;
        case 2:
            // Moving to a second random position with KeepAnchor selects a span in either
            // direction, possibly an empty one.
            at.setPosition(random.bounded(size + 1), QTextCursor::KeepAnchor);
            at.removeSelectedText();
            break;
        case 3:
            box.setTextCursor(at);
            // Inserted through the editor rather than the cursor, so its CR LF and lone CR reach
            // the document the way a paste would.
            box.insertPlainText(u"pasted\r\nlines\rand more"_qs);
            break;
        case 4:
            // Undo and redo replay earlier edits, and the mirror must follow them like any new
            // edit.
            document->undo();
            break;
        case 5:
            document->redo();
            break;
        }
        QCOMPARE(mirror, exactText(*document));
    }
    // A final cut of the whole text checks that removing everything is reported too.
    box.selectAll();
    box.cut();
    QCOMPARE(mirror, exactText(*document));
}

QTEST_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
