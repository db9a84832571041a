/*
 * Tests two predicates on Windows paths: windowsRefusesFileName, which says whether Windows
 * refuses the name, and isWindowsDeviceName, which says whether it names a device. refused_data
 * supplies one row per path with the expected answer of each. refused runs both predicates on
 * every row. In every row where device is true, refused is true as well.
 */
#include "files/windowsfilename.h"

#include <QTest>

using namespace pinrolla;

class TestWindowsFileName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refused_data();
    void refused();
};

void TestWindowsFileName::refused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refused");
    // Device names are judged only in the last path part, in any case, with or without extensions.
    QTest::addColumn<bool>("device");

    QTest::newRow("page") << u"C:\\pages\\index.html"_qs << false << false;
    QTest::newRow("Japanese name") << u"C:/ページ/記録.html"_qs << false << false;
    QTest::newRow("no extension") << u"C:\\pages\\index"_qs << false << false;
    QTest::newRow("dot first") << u"C:\\pages\\.hidden"_qs << false << false;
    QTest::newRow("space first") << u"C:\\pages\\ index.html"_qs << false << false;
    // The colon right after a drive letter is not read as a stream separator, so this name is
    // accepted.
    QTest::newRow("drive-relative name") << u"C:index.html"_qs << false << false;
    QTest::newRow("relative name") << u"index.html"_qs << false << false;
    QTest::newRow("folder") << u"C:\\pages\\"_qs << false << false;
    // Folders named nul or con do not count; only the final name is matched.
    QTest::newRow("device names only as the last part")
        << u"C:\\nul\\con\\index.html"_qs << false << false;

    QTest::newRow("NUL") << u"C:\\pages\\NUL"_qs << true << true;
    QTest::newRow("nul in lower case") << u"C:\\pages\\nul"_qs << true << true;
    QTest::newRow("CON with an extension") << u"C:/pages/Con.html"_qs << true << true;
    QTest::newRow("AUX with two extensions") << u"C:\\pages\\aux.tar.gz"_qs << true << true;
    QTest::newRow("PRN") << u"C:\\pages\\prn.txt"_qs << true << true;
    // Spaces, or a dot and a space, between a device name and its extension still leave a device
    // name.
    QTest::newRow("NUL with spaces before the extension")
        << u"C:\\pages\\NUL  .html"_qs << true << true;
    QTest::newRow("NUL with a dot and a space before the extension")
        << u"C:\\pages\\nul. .html"_qs << true << true;
    QTest::newRow("relative device name") << u"nul.html"_qs << true << true;
    QTest::newRow("drive-relative device name") << u"C:nul"_qs << true << true;
    QTest::newRow("COM1") << u"C:\\pages\\COM1"_qs << true << true;
    QTest::newRow("com9 with an extension") << u"C:\\pages\\com9.log"_qs << true << true;
    QTest::newRow("LPT1") << u"C:\\pages\\LPT1"_qs << true << true;
    QTest::newRow("lpt9") << u"C:\\pages\\lpt9.html"_qs << true << true;
    // A superscript one counts as a COM digit, while 0 and 10 do not (see the COM0 and COM10 rows
    // below).
    QTest::newRow("COM superscript one") << u"C:\\pages\\COM\u00b9"_qs << true << true;
    QTest::newRow("console input") << u"C:\\pages\\CONIN$"_qs << true << true;
    QTest::newRow("COM0") << u"C:\\pages\\COM0"_qs << false << false;
    QTest::newRow("COM10") << u"C:\\pages\\COM10"_qs << false << false;
    QTest::newRow("LPT") << u"C:\\pages\\LPT.html"_qs << false << false;
    QTest::newRow("CONSOLE") << u"C:\\pages\\console.html"_qs << false << false;
    QTest::newRow("device name inside") << u"C:\\pages\\nullable.html"_qs << false << false;
    // A leading space keeps the name from matching a device name.
    QTest::newRow("device name after a space") << u"C:\\pages\\ nul.html"_qs << false << false;

    // A colon after the file name marks a stream, so the name is refused without being a device
    // name.
    QTest::newRow("stream") << u"C:\\pages\\index.html:x"_qs << true << false;
    QTest::newRow("stream with a type") << u"C:\\pages\\index.html::$DATA"_qs << true << false;
    QTest::newRow("less than") << u"C:\\pages\\a<b.html"_qs << true << false;
    QTest::newRow("greater than") << u"C:\\pages\\a>b.html"_qs << true << false;
    QTest::newRow("double quote") << u"C:\\pages\\\"index\".html"_qs << true << false;
    QTest::newRow("bar") << u"C:\\pages\\a|b.html"_qs << true << false;
    QTest::newRow("question mark") << u"C:\\pages\\index?.html"_qs << true << false;
    QTest::newRow("asterisk") << u"C:\\pages\\*.html"_qs << true << false;
    QTest::newRow("tab") << u"C:\\pages\\index\t.html"_qs << true << false;
    QTest::newRow("line feed") << u"C:\\pages\\index.html\n"_qs << true << false;
    QTest::newRow("U+0000") << u"C:\\pages\\index"_qs + QChar(0) + u".html"_qs << true << false;
    // Codes below U+0020 are refused, but U+007F is accepted.
    QTest::newRow("U+001F") << u"C:\\pages\\index\u001f.html"_qs << true << false;
    QTest::newRow("U+007F") << u"C:\\pages\\index\u007f.html"_qs << false << false;
    // Only the ASCII colon is refused, not the full-width form.
    QTest::newRow("full-width colon") << u"C:\\pages\\index：x.html"_qs << false << false;

    QTest::newRow("trailing dot") << u"C:\\pages\\index.html."_qs << true << false;
    QTest::newRow("trailing space") << u"C:\\pages\\index.html "_qs << true << false;
    // Only an ASCII space or dot at the end is refused; an ideographic space is not.
    QTest::newRow("trailing ideographic space") << u"C:\\pages\\index.html　"_qs << false << false;
    QTest::newRow("dot") << u"C:\\pages\\."_qs << true << false;
}

void TestWindowsFileName::refused()
{
    QFETCH(QString, path);
    QFETCH(bool, refused);
    QFETCH(bool, device);

    // Each row checks both predicates on the same path, so a path that is refused but is no device
    // name is covered too.
    QCOMPARE(windowsRefusesFileName(path), refused);
    QCOMPARE(isWindowsDeviceName(path), device);
}

// The test needs no application object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestWindowsFileName)
#include "tst_windowsfilename.moc"
