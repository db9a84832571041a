/*
 * Tests how TextBox treats lines longer than TextBox::LongLine. They cover the free check
 * hasLongLine, the folded, read-only display of such text (no block above FoldWidth), folding that
 * starts after an append, and long pastes that go out through longTextOffered instead of being
 * typed in. The last test runs MainWindow end to end with a ten-megabyte table line: it opens a
 * saved work file, pastes into the rows box and writes the page. The clipboard is global, so each
 * paste test sets it just before pasting.
 */
#include "ui/controls.h"
#include "ui/documenttext.h"
#include "ui/mainwindow.h"
#include "ui/textbox.h"
#include "ui/windowservices.h"

#include "common/filefixtures.h"
#include "page/cp932.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace pinrolla;

class TestTextBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longLines_data();
    void longLines();
    void longLineIsShownFoldedAndReadOnly();
    void appendingCanMakeALongLine();
    void pastedLongLineGoesWhole_data();
    void pastedLongLineGoesWhole();
    void windowWithALongLineStaysWhole();
};

namespace {

// Returns the greatest block length less one, because QTextBlock::length counts the block's
// closing separator; an empty document still has one block of length 1, so it gives 0.
int longestBlock(const QTextDocument &document)
{
    int longest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        longest = qMax(longest, block.length() - 1);
    return longest;
}

} // namespace

// A line of exactly LongLine characters is not long and one more is; CR LF and a lone CR both end
// a line, and the last line counts even with no break after it.
void TestTextBox::longLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isLong");
    const qsizetype limit = TextBox::LongLine;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("exactly the limit") << QString(limit, u'x') << false;
    QTest::newRow("one over") << QString(limit + 1, u'x') << true;
    QTest::newRow("CR LF lines at the limit")
        << QString(limit, u'x') + u"\r\n"_qs + QString(limit, u'y') << false;
    QTest::newRow("lone CR breaks too")
        << QString(limit, u'x') + u"\r"_qs + QString(limit, u'y') << false;
    QTest::newRow("long last line") << u"a\r\n"_qs + QString(limit + 1, u'y') << true;
}

void TestTextBox::longLines()
{
    QFETCH(QString, text);
    QFETCH(bool, isLong);
    QCOMPARE(hasLongLine(text, TextBox::LongLine), isLong);
}

void TestTextBox::longLineIsShownFoldedAndReadOnly()
{
    TextBox box;
    QString held;
    int edits = 0;
    // The callback only counts calls, so showing text can be checked not to report edits back into
    // held.
    box.followEdits(&held, [&](qsizetype, qsizetype, const QString &) { ++edits; });

    const QString line(3 * TextBox::LongLine + 7, u'x');
    held = u"<tr>\r\n"_qs + line;
    box.showText(held);
    QVERIFY(box.isFolded());
    QVERIFY(box.isReadOnly());
    QVERIFY(!box.toolTip().isEmpty());
    QVERIFY(longestBlock(*box.document()) <= TextBox::FoldWidth);
    // Every character is shown, in order; only the folding is added.
    QCOMPARE(exactText(*box.document()).remove(u"\r\n"_qs), held.remove(u"\r\n"_qs));
    // Showing folded text is display only, never an edit.
    QCOMPARE(edits, 0);

    // An ordinary text makes the box an ordinary box again, edits followed.
    held = u"<tr>\r\n</tr>"_qs;
    box.showText(held);
    QVERIFY(!box.isFolded());
    QVERIFY(!box.isReadOnly());
    QCOMPARE(exactText(*box.document()), held);
    // Once the box is ordinary again, a direct insert into its document is reported as exactly one
    // edit.
    QTextCursor cursor(box.document());
    cursor.insertText(u"x"_qs);
    QCOMPARE(edits, 1);
}

void TestTextBox::appendingCanMakeALongLine()
{
    TextBox box;
    QString held = u"head\r\nstart"_qs;
    box.showText(held);
    // The piece alone is LongLine characters; joined to "start" the last line becomes LongLine +
    // 5, so only the appended whole is long.
    const QString piece(TextBox::LongLine, u'x'); // continues "start"
    held += piece;
    box.showAppended(piece, held);
    QVERIFY(box.isFolded());
    QVERIFY(longestBlock(*box.document()) <= TextBox::FoldWidth);

    const QString more = u"\r\n<tr>"_qs;
    held += more;
    box.showAppended(more, held);
    // Appending to a folded box still keeps the new CR LF and text at the end.
    QVERIFY(exactText(*box.document()).endsWith(u"\r\n<tr>"_qs));
}

void TestTextBox::pastedLongLineGoesWhole_data()
{
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("removed");
    // The box shows "ab", a break, "cd": document positions 0 1 | 3 4, text positions
    // 0 1 | 4 5.
    QTest::newRow("at the start") << 0 << 0 << qsizetype(0) << qsizetype(0);
    // Document position 3 is "c", which is text position 4 because CR LF takes two text
    // characters.
    QTest::newRow("after the break") << 3 << 3 << qsizetype(4) << qsizetype(0);
    // Selecting document 1 to 4 covers "b", the break and "c", which is text 1 to 5: four
    // characters, "b\r\ncd" losing "b\r\nc".
    QTest::newRow("over the break") << 1 << 4 << qsizetype(1) << qsizetype(4);
}

void TestTextBox::pastedLongLineGoesWhole()
{
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, removed);

    TextBox box;
    QString held = u"ab\r\ncd"_qs;
    // Writes each reported edit back into held, so held can be compared with the document after
    // each paste.
    box.followEdits(&held, [&](qsizetype at, qsizetype gone, const QString &text) {
        held.replace(at, gone, text);
    });
    box.showText(held);
    QSignalSpy offered(&box, &TextBox::longTextOffered);

    QTextCursor cursor(box.document());
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    const QString pasted(TextBox::LongLine + 1, u'p');
    QApplication::clipboard()->setText(pasted);
    box.paste();
    // The long paste is offered once, with text position, removed length and the pasted string.
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered[0][0].value<qsizetype>(), position);
    QCOMPARE(offered[0][1].value<qsizetype>(), removed);
    QCOMPARE(offered[0][2].toString(), pasted);
    QCOMPARE(held, u"ab\r\ncd"_qs); // not typed in

    // A short paste is typed in as ever.
    QApplication::clipboard()->setText(u"short"_qs);
    box.paste();
    // The count stays at 1, and the short paste reaches held through the followed edit.
    QCOMPARE(offered.size(), 1);
    QCOMPARE(held, exactText(*box.document()));
}

// A work file whose table is one line of ten megabytes opens, shows and writes its page
// without holding the window: the table stays whole, the box shows it folded.
void TestTextBox::windowWithALongLineStaysWhole()
{
    QTemporaryDir folder;
    // Scripted message boxes record messages instead of blocking; takeShown must be empty after
    // the open.
    MessageBox::setScripted(true);
    MainWindow window;
    window.show();

    const QString line(10 * 1024 * 1024, u'x');
    Work work = window.session().work();
    work.table = line;
    WorkFile file;
    file.work = work;
    const QString path = folder.filePath(u"long.pinrolla"_qs);
    QVERIFY(saveWorkFile(path, file).ok);

    FileDialog::setScripted(true);
    // The scripted dialog answers the open action's request with this path.
    FileDialog::setNextFileName(path);
    window.controls().openWorkAction->trigger();
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(window.session().table().size(), line.size());
    window.controls().tabs->setCurrentIndex(1);
    // The table box sits on tab 1; repainting makes it draw the long text before folding is
    // checked.
    window.controls().tableBox->repaint();
    QVERIFY(window.controls().tableBox->isFolded());

    // Paste more of it into the rows box: taken whole too.
    window.controls().tabs->setCurrentIndex(0);
    QApplication::clipboard()->setText(QString(TextBox::LongLine * 2, u'r'));
    window.controls().rowsBox->setFocus();
    window.controls().rowsBox->paste();
    // The whole paste of 2 × LongLine characters reaches the session's gameRows.
    QCOMPARE(window.session().sheet().gameRows.size(), TextBox::LongLine * 2);
    QVERIFY(window.controls().rowsBox->isFolded());

    window.session().setBaseDirectory(folder.path());
    QCOMPARE(window.session().writePage().outcome, PageResult::Outcome::Written);
    // Each 'x' is one byte in Latin-1, so the written page must hold the whole line unbroken.
    QVERIFY(fixtures::fileBytes(folder.filePath(u"index.html"_qs)).contains(line.toLatin1()));
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
