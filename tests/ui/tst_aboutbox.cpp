/*
 * Tests the about box: its texts, fixed geometry and fonts per control, the two-frame separator,
 * the keys that close it, showSingle keeping one box at a time, the home-page button and the
 * application icon. Message boxes run scripted, so a test sets the next answer and reads back what
 * was shown. A URL catcher records what the box would open. Most tests open a fresh box through
 * openBox, and cleanup deletes it.
 */
#include "ui/aboutbox.h"
#include "ui/appicon.h"
#include "ui/windowservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include "common/urlcatcher.h"

using namespace pinrolla;

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void window();
    void controls_data();
    void controls();
    void separator();
    void closingKeys_data();
    void closingKeys();
    void showSingleKeepsOneBox();
    void makerHomePage_data();
    void makerHomePage();
    void applicationIcon();

private:
    AboutBox *openBox();

    // Collects the URLs the box asks to open under the two listed schemes. init empties it so each
    // test sees only its own.
    UrlCatcher m_browser{{QStringLiteral("https"), QStringLiteral("http")}};
    // This guarded pointer turns null if the box destroys itself, so the delete in cleanup then
    // does nothing.
    QPointer<AboutBox> m_box;
};

void TestAboutBox::initTestCase()
{
    // Set once for the whole run. From then on, answers come from setNextAnswer and shown boxes
    // are read back with takeShown.
    MessageBox::setScripted(true);
}

void TestAboutBox::init()
{
    // Drops boxes shown by earlier tests, so makerHomePage counts only its own.
    MessageBox::takeShown();
    m_browser.urls.clear();
}

void TestAboutBox::cleanup()
{
    delete m_box;
}

AboutBox *TestAboutBox::openBox()
{
    m_box = new AboutBox;
    m_box->show();
    // Returns null when the window never appears, which fails the caller's QVERIFY.
    if (!QTest::qWaitForWindowExposed(m_box))
        return nullptr;
    return m_box;
}

void TestAboutBox::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("lblTitle") << "lblTitle"
                              << "Pinrolla";
    QTest::newRow("exename") << "exename"
                             << "(Pinrolla.exe)";
    QTest::newRow("lblVersion") << "lblVersion"
                                << "Ver 1.02  (2000/11/30)";
    QTest::newRow("lblDescription")
        << "lblDescription"
        << QStringLiteral(u"Ｐｉｎｒｏｌｌａ作成ツール\n"
                          u"ボーリングスコアのＨＰを簡単に作成するのに､大変便利なソフトです｡");
    QTest::newRow("Text1") << "Text1"
                           << QStringLiteral(u"ホームページ：\nhttps://pinrolla.example/\n"
                                             u"Eメール：\npinrolla@pinrolla.example");
    QTest::newRow("Command1") << "Command1" << QStringLiteral(u"作者HP");
    QTest::newRow("cmdOK") << "cmdOK"
                           << "OK";
}

void TestAboutBox::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QVERIFY(openBox());
    QObject *control = m_box->findChild<QObject *>(name);
    QVERIFY(control);
    // The text lives in a different property for each widget kind. Text1 is a text edit, so it is
    // read as plain text.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else if (auto *edit = qobject_cast<QTextEdit *>(control))
        QCOMPARE(edit->toPlainText(), text);
    else if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
    else
        QFAIL("unexpected control kind");
}

void TestAboutBox::window()
{
    QVERIFY(openBox());
    QCOMPARE(m_box->windowTitle(), QStringLiteral(u"ﾊﾞｰｼﾞｮﾝ情報"));
    // The box has a fixed place and size, and equal minimum and maximum sizes keep it from being
    // resized.
    QCOMPARE(m_box->geometry(), QRect(156, 129, 384, 231));
    QCOMPARE(m_box->minimumSize(), m_box->maximumSize());
    QVERIFY(!m_box->isModal());
    const Qt::WindowFlags flags = m_box->windowFlags();
    // Only the window-type bits are compared, so the other hints are checked one by one below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_box->windowIcon().isNull());

    auto *picture = m_box->findChild<QLabel *>(QStringLiteral("picIcon"));
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), QRect(16, 16, 34, 34));
    // The label is two pixels larger each way than its 32 by 32 picture.
    QCOMPARE(picture->pixmap().size(), QSize(32, 32));

    auto *contacts = m_box->findChild<QTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(contacts->isReadOnly());
    QVERIFY(contacts->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(contacts->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    auto *ok = m_box->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(m_box->focusWidget(), ok);
    // Labels and the picture take no focus. Skipping them, the next tab stop after OK must be the
    // contacts text.
    QWidget *next = ok->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, contacts);
}

void TestAboutBox::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family"); // empty: the default font
    QTest::addColumn<qreal>("points");
    const QString mincho = QStringLiteral(u"ＭＳ 明朝");
    QTest::newRow("lblTitle") << "lblTitle" << QRect(64, 8, 307, 23) << mincho << 12.0;
    QTest::newRow("exename") << "exename" << QRect(64, 32, 305, 17) << mincho << 9.75;
    QTest::newRow("lblVersion") << "lblVersion" << QRect(64, 56, 307, 15) << mincho << 9.75;
    QTest::newRow("lblDescription") << "lblDescription" << QRect(64, 80, 307, 67) << mincho << 9.75;
    QTest::newRow("Text1") << "Text1" << QRect(16, 168, 305, 57) << mincho << 9.75;
    QTest::newRow("Command1") << "Command1" << QRect(328, 168, 49, 25)
                              << QStringLiteral(u"ＭＳ Ｐゴシック") << 8.25;
    QTest::newRow("cmdOK") << "cmdOK" << QRect(328, 200, 47, 23) << QString() << 0.0;
}

void TestAboutBox::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QVERIFY(openBox());
    auto *widget = m_box->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // An empty family skips the font check, as for cmdOK, which keeps the default font.
    if (!family.isEmpty()) {
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pointSizeF(), points);
    }
}

void TestAboutBox::separator()
{
    QVERIFY(openBox());
    // The line is two frames in the same place. The grey one covers the top row of the two-pixel
    // white one, giving grey at y 160 and white at y 161.
    auto *grey = m_box->findChild<QFrame *>(QStringLiteral("Line1(1)"));
    auto *white = m_box->findChild<QFrame *>(QStringLiteral("Line1(0)"));
    QVERIFY(grey && white);
    QCOMPARE(grey->geometry(), QRect(8, 160, 372, 1));
    QCOMPARE(white->geometry(), QRect(8, 160, 371, 2));
    const QImage image = m_box->grab().toImage();
    QCOMPARE(image.pixelColor(100, 160), QColor(0x80, 0x80, 0x80));
    QCOMPARE(image.pixelColor(100, 161), QColor(Qt::white));
}

void TestAboutBox::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestAboutBox::closingKeys()
{
    QFETCH(int, key);
    QPointer<AboutBox> slot;
    // showSingle keeps the box in slot. The slot turning null shows that the key destroyed the
    // box, not merely hid it.
    AboutBox *box = showSingle<AboutBox>(slot, [] { return new AboutBox; });
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QWidget *focus = box->focusWidget();
    QCOMPARE(focus, box->findChild<QWidget *>(QStringLiteral("cmdOK")));
    QTest::keyClick(focus, Qt::Key(key));
    QTRY_VERIFY(slot.isNull());
}

void TestAboutBox::showSingleKeepsOneBox()
{
    QPointer<AboutBox> slot;
    const auto create = [] { return new AboutBox; };
    AboutBox *first = showSingle<AboutBox>(slot, create);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // A second call while the first box lives returns that box instead of building another.
    QCOMPARE(showSingle<AboutBox>(slot, create), first);
    int boxes = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<AboutBox *>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(boxes, 1);

    QTest::mouseClick(first->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QTRY_VERIFY(slot.isNull());
    // Once the first box is gone, the same slot gets a fresh box.
    AboutBox *second = showSingle<AboutBox>(slot, create);
    QVERIFY(second && second->isVisible());
    QCOMPARE(second->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Ver 1.02  (2000/11/30)"));
    // This box is not m_box, so cleanup would not delete it.
    delete second;
}

void TestAboutBox::makerHomePage_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestAboutBox::makerHomePage()
{
    QFETCH(bool, online);
    QVERIFY(openBox());
    // The answer to the connection question decides whether the home page is opened.
    MessageBox::setNextAnswer(online ? MessageBox::Answer::Yes : MessageBox::Answer::No);
    QTest::mouseClick(m_box->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral(u"\nインターネットに接続していますか？\n"));
    QCOMPARE(shown.first().title, QStringLiteral(u"インターネット接続"));
    QVERIFY(shown.first().question);

    // Only a Yes opens the home page, and the box stays open either way.
    const QList<QUrl> expected =
        online ? QList<QUrl>{QUrl(QStringLiteral("https://pinrolla.example/"))} : QList<QUrl>{};
    QCOMPARE(m_browser.urls, expected);
    QVERIFY(m_box->isVisible());
}

void TestAboutBox::applicationIcon()
{
    const QIcon icon = appIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));

    const QImage png(QStringLiteral(":/icons/pinrolla-32.png"));
    QCOMPARE(png.size(), QSize(32, 32));
    // The bundled picture is an indexed image of at most 16 colours, with transparency.
    QCOMPARE(png.format(), QImage::Format_Indexed8);
    QVERIFY(png.colorCount() <= 16);
    QVERIFY(png.hasAlphaChannel());
}

// A full QApplication is built here because these tests create and show widgets.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
