/*
 * Tests withCrLf and withLf, which rewrite every line break in a text to CRLF or to LF, leaving
 * other characters untouched.
 */
#include "text/linebreaks.h"

#include <QTest>

using namespace pinrolla;

class TestLineBreaks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data();
    void conversions();
};

void TestLineBreaks::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crLf");
    QTest::addColumn<QString>("lf");

    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("no breaks") << "<tr>"
                               << "<tr>"
                               << "<tr>";
    QTest::newRow("crlf kept") << "a\r\nb"
                               << "a\r\nb"
                               << "a\nb";
    QTest::newRow("bare lf") << "a\nb\n"
                             << "a\r\nb\r\n"
                             << "a\nb\n";
    QTest::newRow("lone cr") << "a\rb"
                             << "a\r\nb"
                             << "a\nb";
    // A CR on its own counts as a break, so CR CR LF makes two breaks. Likewise LF CR makes two
    // breaks rather than one reversed pair.
    QTest::newRow("cr cr lf") << "a\r\r\nb"
                              << "a\r\n\r\nb"
                              << "a\n\nb";
    QTest::newRow("lf cr") << "a\n\rb"
                           << "a\r\n\r\nb"
                           << "a\n\nb";
    // LF, CRLF and CR make three breaks.
    QTest::newRow("breaks only") << "\n\r\n\r"
                                 << "\r\n\r\n\r\n"
                                 << "\n\n\n";
    QTest::newRow("wide text") << QStringLiteral(u"×\n／") << QStringLiteral(u"×\r\n／")
                               << QStringLiteral(u"×\n／");
}

void TestLineBreaks::conversions()
{
    QFETCH(QString, text);
    QFETCH(QString, crLf);
    QFETCH(QString, lf);
    QCOMPARE(withCrLf(text), crLf);
    QCOMPARE(withLf(text), lf);
    // Passing through LF first loses nothing that withCrLf alone would keep.
    QCOMPARE(withCrLf(withLf(text)), crLf);
}

QTEST_APPLESS_MAIN(TestLineBreaks)
#include "tst_linebreaks.moc"
