#include "mainwindow.h"

#include "aboutbox.h"
#include "addresses.h"
#include "appicon.h"
#include "chooserwindow.h"
#include "controls.h"
#include "fonts.h"
#include "twips.h"
#include "windowservices.h"

#include "page/pagewriter.h"
#include "settings/currentdir.h"
#include "settings/dirs.h"
#include "sheet/keycodes.h"
#include "sheet/sheetcommands.h"
#include "sheet/textkeys.h"
#include "sheet/throwentry.h"
#include "table/documenttext.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextCursor>

#include <algorithm>

namespace pinrolla {

namespace {

const QString KeyHelp = QStringLiteral(
    u"使用できるキーは、テンキーの「 0123456789 . 」 １１個のみです。ストライクやスペアは、"
    u"カンマ（小数点）です。(半角のみ)");
const QString WorkInstructions = QStringLiteral(
    u"基準パソコンディレクトリを選んで、ボーリングスコアのNAME入れて、スコア入れて、計算ボタン押し"
    u"て、テーブル作成ボタン押して、テーブル追加ボタン押して、クリアボタン押して、ＮＡＭＥから繰り"
    u"返す。入れ終わったら、右下のhtml作成ボタンを押す。できあがり。");
const QString ExamplePrefix = QStringLiteral(u"例　：　");
const QString FileBrowserFailed = QStringLiteral(u"ファイルブラウザを起動できませんでした。");

struct OptionLook
{
    const char16_t *caption;
    const char *background; // nullptr: the frame's own
    int left;
    int top;
    int tabOrder;
};

constexpr std::array<OptionLook, 9> OptionLooks{{
    {u"背景色なし", nullptr, 120, 240, 8},
    {u"そらいろ", "#80FFFF", 1440, 240, 9},
    {u"きいろ", "#FFFF80", 2760, 240, 10},
    {u"オレンジ", "#FFC080", 4080, 240, 11},
    {u"みどり", "#80FF80", 5400, 240, 12},
    {u"あいいろ", "#C0C0FF", 6720, 240, 14},
    {u"ピンク", "#FFC0C0", 8040, 240, 15},
    {u"むらさき", "#FFC0FF", 9360, 240, 16},
    {u"ﾌｧｲﾙ指定", nullptr, 120, 540, 17},
}};

template <typename Widget> Widget *place(Widget *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel *makeLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// "例　：　" and an address, in a label that reacts to clicks.
ClickableLabel *makeExampleLabel(QWidget *parent, const QString &address)
{
    auto *label = new ClickableLabel(ExamplePrefix + address, parent);
    label->setTextFormat(Qt::PlainText);
    setCaptionLook(label);
    return label;
}

QLineEdit *makeTextBox(QWidget *parent, const QString &text, Qt::Alignment alignment)
{
    auto *box = new QLineEdit(text, parent);
    box->setAlignment(alignment);
    return box;
}

QPushButton *makeButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    // Enter on a focused button clicks it, so the whole cycle works from the keypad.
    button->setAutoDefault(true);
    return button;
}

QFrame *makeLine(QWidget *parent, int left, int top, int right)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(px(left), px(top) - 1, px(right) - px(left), 2);
    return line;
}

QPlainTextEdit *makeMultiLine(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

void appendText(QPlainTextEdit *box, const QString &text)
{
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    insertExactText(cursor, text);
}

void replaceText(QPlainTextEdit *box, const QString &text)
{
    box->clear();
    appendText(box, text);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main1"));
    setWindowTitle(QStringLiteral(u"Ｐｉｎｒｏｌｌａ"));
    setWindowIcon(appIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    buildMenus();
    setTabOrder();
    wireEvents();
    startUp();
}

MainWindow::~MainWindow() = default;

ChooserWindow *MainWindow::chooser() const
{
    return m_chooser;
}

AboutBox *MainWindow::aboutBox() const
{
    return m_about;
}

void MainWindow::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(px(10935), px(8250));
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildTopStrip(client);
    buildBackground(client);
    auto &c = m_controls;
    c.SSTab1 = place(new TabControl(client), "SSTab1", twipsRect(120, 2400, 10695, 4695));
    buildSheetPage(c.SSTab1->addPage(QStringLiteral(u"ボーリングスコア")));
    buildTablePage(c.SSTab1->addPage(QStringLiteral(u"テーブル")));
    buildBottomStrip(client);
}

void MainWindow::buildTopStrip(QWidget *client)
{
    auto &c = m_controls;
    c.Label3 = place(makeLabel(client, QStringLiteral(u"Ｐｉｎｒｏｌｌａ作成")), "Label3",
                     twipsRect(120, 60, 4695, 375));
    setCaptionLook(c.Label3);
    c.Label3->setFont(namedFont(MinchoFamily, 14.25, true));
    QPalette red = c.Label3->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    c.Label3->setPalette(red);

    c.Label19 = place(makeLabel(client, QStringLiteral(u"トップのタイトル名")), "Label19",
                      twipsRect(5520, 165, 1575, 255));
    setCaptionLook(c.Label19);
    c.Text6 = place(makeTextBox(client, QStringLiteral(u"ここにタイトル！"), Qt::AlignCenter),
                    "Text6", twipsRect(7080, 120, 3135, 270));
    c.Line2 = makeLine(client, 120, 480, 10800);
    c.Line2->setObjectName(QStringLiteral("Line2"));

    c.Label2 = place(makeLabel(client, QStringLiteral(u"基準パソコンディレクトリ")), "Label2",
                     twipsRect(120, 645, 2055, 255));
    setCaptionLook(c.Label2);
    c.Command1 = place(makeButton(client, QStringLiteral(u"指定")), "Command1",
                       twipsRect(2160, 600, 615, 255));
    c.Label1 =
        place(new ClickableLabel(QString(), client), "Label1", twipsRect(2880, 600, 7935, 255));
    c.Label1->setTextFormat(Qt::PlainText);
    setCellLook(c.Label1, Qt::AlignLeft | Qt::AlignVCenter);
    c.Label1->setCursor(Qt::PointingHandCursor);
    c.Line1 = makeLine(client, 120, 960, 10800);
    c.Line1->setObjectName(QStringLiteral("Line1"));
}

void MainWindow::buildBackground(QWidget *client)
{
    auto &c = m_controls;
    c.Frame3 = place(new QGroupBox(QStringLiteral(u"ＨＰ色（背景）指定"), client), "Frame3",
                     twipsRect(120, 1080, 10695, 1095));
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        const OptionLook &look = OptionLooks[i];
        auto *option = new QRadioButton(QString::fromUtf16(look.caption), c.Frame3);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setGeometry(twipsRect(look.left, look.top, 1215, 255));
        if (look.background) {
            QPalette palette = option->palette();
            palette.setColor(option->backgroundRole(),
                             QColor(QString::fromLatin1(look.background)));
            palette.setColor(option->foregroundRole(), Qt::black);
            option->setPalette(palette);
            option->setAutoFillBackground(true);
        }
        group->addButton(option, i + 1);
        c.Option[i] = option;
    }
    c.Option[0]->setChecked(true);

    c.Text5 = place(makeTextBox(c.Frame3, QStringLiteral("http://"), Qt::AlignLeft), "Text5",
                    twipsRect(1440, 520, 9135, 270));
    c.Label16 = place(makeExampleLabel(c.Frame3, ExampleImageAddress), "Label16",
                      twipsRect(1440, 840, 5535, 255));
}

void MainWindow::buildSheetPage(QWidget *page)
{
    auto &c = m_controls;
    c.Label9 = place(makeLabel(page, nameHeading()), "Label9", twipsRect(240, 480, 1095, 375));
    setCellLook(c.Label9);
    c.Text3 = place(makeTextBox(page, QString(), Qt::AlignCenter), "Text3",
                    twipsRect(240, 840, 1095, 735));

    for (int i = 0; i < 11; ++i) {
        const int left = i < 10 ? 1320 + 720 * i : 8880;
        const int width = i == 9 ? 1095 : 735;
        c.Label6[i] =
            place(makeLabel(page, frameHeadings()[i]), "Label6", twipsRect(left, 480, width, 375));
        c.Label6[i]->setObjectName(QStringLiteral("Label6(%1)").arg(i));
        setCellLook(c.Label6[i]);
    }
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        auto *box = new ThrowBox(page);
        box->setAlignment(Qt::AlignCenter);
        box->setObjectName(QStringLiteral("Text2(%1)").arg(k));
        box->setGeometry(twipsRect(1320 + 360 * k, 840, 375, 375));
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setTextMargins(0, 0, 0, 0);
        box->installEventFilter(this);
        connect(box, &ThrowBox::textOffered, this,
                [this, k](const QString &text) { keyTextIntoThrowBoxes(k, text); });
        c.Text2[k] = box;

        QLabel *pins = makeLabel(page, QString());
        pins->setObjectName(QStringLiteral("Label7(%1)").arg(k));
        pins->setGeometry(twipsRect(1320 + 360 * k, 1560, 375, 255));
        setCellLook(pins);
        pins->hide();
        c.Label7[k] = pins;
    }
    c.Label5 = place(makeLabel(page, QString()), "Label5", twipsRect(8880, 840, 735, 735));
    setCellLook(c.Label5);
    for (int f = 0; f < ScoreSheet::FrameCount; ++f) {
        QLabel *frame = makeLabel(page, QString());
        frame->setObjectName(QStringLiteral("Label4(%1)").arg(f));
        frame->setGeometry(twipsRect(1320 + 720 * f, 1200, f == 9 ? 1095 : 735, 375));
        setCellLook(frame);
        c.Label4[f] = frame;
    }
    c.Label8 = place(makeLabel(page, KeyHelp), "Label8", twipsRect(240, 1800, 9375, 255));
    setCellLook(c.Label8, Qt::AlignLeft | Qt::AlignVCenter);

    c.Text1 = place(makeMultiLine(page), "Text1", twipsRect(240, 2160, 8655, 1935));
    c.Text1->installEventFilter(this);
    c.Text3->installEventFilter(this);

    c.Command3 = place(makeButton(page, QStringLiteral(u"クリア")), "Command3",
                       twipsRect(9000, 2160, 735, 375));
    c.Command2 = place(makeButton(page, QStringLiteral(u"計算")), "Command2",
                       twipsRect(9840, 2160, 735, 375));
    c.Command5 = place(makeButton(page, QStringLiteral(u"テーブル作成")), "Command5",
                       twipsRect(9000, 2640, 1575, 375));
    c.Command6 = place(makeButton(page, QStringLiteral(u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ")), "Command6",
                       twipsRect(9000, 3120, 1575, 375));
    c.Command7 = place(makeButton(page, QStringLiteral(u"テーブル追加")), "Command7",
                       twipsRect(9000, 3600, 1575, 375));

    c.Label10 =
        place(makeLabel(page, WorkInstructions), "Label10", twipsRect(240, 4200, 10335, 375));
    c.Label10->setWordWrap(true);
    c.Text8 = place(makeMultiLine(page), "Text8", twipsRect(4080, 360, 375, 375));
    c.Text8->hide();
}

void MainWindow::buildTablePage(QWidget *page)
{
    auto &c = m_controls;
    c.Text7 = place(makeMultiLine(page), "Text7", twipsRect(120, 480, 10455, 3615));
    c.Command9 = place(makeButton(page, QStringLiteral(u"ヘッダー追加")), "Command9",
                       twipsRect(8160, 4200, 1335, 375));
    c.Command8 = place(makeButton(page, QStringLiteral(u"再作成")), "Command8",
                       twipsRect(9600, 4200, 855, 375));
}

void MainWindow::buildBottomStrip(QWidget *client)
{
    auto &c = m_controls;
    c.Frame4 = place(new QGroupBox(QStringLiteral(u"自分のＨＰ情報"), client), "Frame4",
                     twipsRect(120, 7320, 8775, 855));
    c.Label22 = place(makeLabel(c.Frame4, QStringLiteral(u"戻るＵＲＬ")), "Label22",
                      twipsRect(120, 255, 735, 255));
    setCaptionLook(c.Label22);
    c.Text9 = place(makeTextBox(c.Frame4, QStringLiteral("http://"), Qt::AlignLeft), "Text9",
                    twipsRect(960, 240, 7695, 270));
    c.Label25 = place(makeExampleLabel(c.Frame4, ExampleBackLink), "Label25",
                      twipsRect(960, 555, 5535, 255));

    c.Label14 = place(makeLabel(client, QStringLiteral(u"作成ﾌｧｲﾙ名を入れる")), "Label14",
                      twipsRect(9000, 7200, 1815, 255));
    setCaptionLook(c.Label14, Qt::AlignCenter);
    c.Text4 = place(makeTextBox(client, QStringLiteral("index.html"), Qt::AlignCenter), "Text4",
                    twipsRect(9000, 7440, 1815, 270));
    c.Text4->setFont(namedFont(MinchoFamily, 9.75));
    c.Command4 = place(makeButton(client, QStringLiteral(u"html 作成")), "Command4",
                       twipsRect(9000, 7800, 1815, 375));
    c.Command4->setFont(namedFont(MinchoFamily, 9.75, true));
}

void MainWindow::buildMenus()
{
    auto &c = m_controls;
    c.file = menuBar()->addMenu(QStringLiteral(u"ファイル"));
    c.file->setObjectName(QStringLiteral("file"));
    // Entries kept in the menu definition that have no action and are never shown.
    c.fsave = c.file->addAction(QStringLiteral(u"ファイル保存"));
    c.fsave->setObjectName(QStringLiteral("fsave"));
    c.fsave->setVisible(false);
    c.fload = c.file->addAction(QStringLiteral(u"ファイル読込"));
    c.fload->setObjectName(QStringLiteral("fload"));
    c.fload->setVisible(false);
    c.eexit = c.file->addAction(QStringLiteral(u"終了"));
    c.eexit->setObjectName(QStringLiteral("eexit"));

    c.about = menuBar()->addAction(QStringLiteral(u"ソフト情報"));
    c.about->setObjectName(QStringLiteral("about"));

    c.listrclk = new QMenu(QStringLiteral("listrclk"), this);
    c.listrclk->setObjectName(QStringLiteral("listrclk"));
    c.listrclk->addAction(QStringLiteral(u"リストから削除"))
        ->setObjectName(QStringLiteral("list1del"));
    c.listrclk->addAction(QStringLiteral(u"全リスト削除"))->setObjectName(QStringLiteral("zenclr"));
    c.listrclk->addAction(QStringLiteral(u"キャンセル"))->setObjectName(QStringLiteral("list1can"));
}

void MainWindow::setTabOrder()
{
    auto &c = m_controls;
    QList<std::pair<int, QWidget *>> order{
        {0, c.Command1},   {5, c.Text4},      {6, c.Command4},          {13, c.Text5},
        {19, c.Text6},     {21, c.Text9},     {25, c.SSTab1->tabBar()}, {57, c.Command2},
        {58, c.Text3},     {59, c.Text2[0]},  {92, c.Command3},         {93, c.Command5},
        {94, c.Text1},     {97, c.Command6},  {98, c.Command7},         {99, c.Text7},
        {102, c.Command8}, {103, c.Command9},
    };
    for (int i = 0; i < 9; ++i)
        order.append({OptionLooks[i].tabOrder, c.Option[i]});
    for (int k = 1; k < ScoreSheet::ThrowCount; ++k)
        order.append({25 + k, c.Text2[k]});
    std::sort(order.begin(), order.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void MainWindow::wireEvents()
{
    auto &c = m_controls;
    connect(c.Command2, &QPushButton::clicked, this, &MainWindow::calculateClicked);
    connect(c.Command3, &QPushButton::clicked, this, &MainWindow::clearClicked);
    connect(c.Command5, &QPushButton::clicked, this, &MainWindow::makeRowsClicked);
    connect(c.Command7, &QPushButton::clicked, this, &MainWindow::appendGameClicked);
    connect(c.Command6, &QPushButton::clicked, this, &MainWindow::copyGameClicked);
    connect(c.Command8, &QPushButton::clicked, this, &MainWindow::rebuildTableClicked);
    connect(c.Command9, &QPushButton::clicked, this, &MainWindow::addHeaderClicked);
    connect(c.Command4, &QPushButton::clicked, this, &MainWindow::writePageClicked);
    connect(c.Command1, &QPushButton::clicked, this, &MainWindow::chooseDirectoryClicked);
    connect(c.Label1, &ClickableLabel::clicked, this, &MainWindow::baseDirectoryClicked);
    connect(c.Label16, &ClickableLabel::doubleClicked, this,
            &MainWindow::exampleImageDoubleClicked);
    connect(c.Label25, &ClickableLabel::clicked, this, &MainWindow::exampleBackLinkClicked);
    connect(c.eexit, &QAction::triggered, this, [] { endProgram(); });
    connect(c.about, &QAction::triggered, this, &MainWindow::showAboutBox);
}

void MainWindow::startUp()
{
    auto &c = m_controls;
    c.Label1->setText(startdir(1, ApplicationName));
    changeDrive(c.Label1->text());
    changeDirectory(c.Label1->text());
    move(px(400), px(400));
    rebuildTableClicked();
    c.SSTab1->setCurrentIndex(0);
    c.Command1->setFocus();
}

QString MainWindow::collectedTable() const
{
    return exactText(*m_controls.Text7->document());
}

QString MainWindow::currentRows() const
{
    return exactText(*m_controls.Text1->document());
}

void MainWindow::readSheet()
{
    const auto &c = m_controls;
    m_sheet.Text3 = c.Text3->text();
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k)
        m_sheet.Text2[k] = c.Text2[k]->text();
    m_sheet.Text1 = currentRows();
    m_rowsAsRead = m_sheet.Text1;

    m_sheet.focus = {};
    const QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return;
    QList<FocusTarget> targets{
        FocusTarget::of(Control::Text3),    FocusTarget::of(Control::Text1),
        FocusTarget::of(Control::Command2), FocusTarget::of(Control::Command3),
        FocusTarget::of(Control::Command5), FocusTarget::of(Control::Command7),
    };
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k)
        targets.append(FocusTarget::throwBox(k));
    for (const FocusTarget &target : targets) {
        if (widgetFor(target) == focused)
            m_sheet.focus = target;
    }
}

void MainWindow::writeSheet()
{
    const auto &c = m_controls;
    const auto update = [](auto *widget, const QString &text) {
        if (widget->text() != text)
            widget->setText(text);
    };
    update(c.Text3, m_sheet.Text3);
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        update(c.Text2[k], m_sheet.Text2[k]);
        update(c.Label7[k], m_sheet.Label7[k]);
    }
    for (int f = 0; f < ScoreSheet::FrameCount; ++f)
        update(c.Label4[f], m_sheet.Label4[f]);
    update(c.Label5, m_sheet.Label5);

    const QString &shown = m_rowsAsRead;
    if (shown != m_sheet.Text1) {
        if (m_sheet.Text1.startsWith(shown)) {
            appendText(c.Text1, m_sheet.Text1.mid(shown.size()));
        } else {
            replaceText(c.Text1, m_sheet.Text1);
        }
        c.Text1->moveCursor(QTextCursor::End);
    }
}

QWidget *MainWindow::widgetFor(const FocusTarget &target) const
{
    const auto &c = m_controls;
    switch (target.control) {
    case Control::Text3:
        return c.Text3;
    case Control::Text2:
        return c.Text2[target.index];
    case Control::Text1:
        return c.Text1;
    case Control::Command2:
        return c.Command2;
    case Control::Command3:
        return c.Command3;
    case Control::Command5:
        return c.Command5;
    case Control::Command7:
        return c.Command7;
    case Control::Other:
        break;
    }
    return nullptr;
}

void MainWindow::applyFocus()
{
    QWidget *target = widgetFor(m_sheet.focus);
    if (target && !target->hasFocus())
        target->setFocus();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int code = characterCode(keyEvent->key(), keyEvent->modifiers(), keyEvent->text());
    if (code < 0)
        return false;

    const auto &c = m_controls;
    int passed = code;
    if (const auto box = std::find(c.Text2.begin(), c.Text2.end(), watched); box != c.Text2.end()) {
        passed = throwBoxKeyPress(int(box - c.Text2.begin()), code);
    } else if (watched == c.Text3 || watched == c.Text1) {
        readSheet();
        passed =
            watched == c.Text3 ? nameBoxKeyPress(m_sheet, code) : rowsBoxKeyPress(m_sheet, code);
        writeSheet();
        applyFocus();
    } else {
        return false;
    }

    if (passed == key::None)
        return true;
    if (passed == key::Dot && keyEvent->text() != QStringLiteral(".")) {
        // The keypad's decimal key under a layout that gives another character.
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            line->insert(QStringLiteral("."));
        else if (auto *multi = qobject_cast<QPlainTextEdit *>(watched))
            multi->insertPlainText(QStringLiteral("."));
        return true;
    }
    // The box that received the key takes it as ordinary typing, at its caret.
    return false;
}

int MainWindow::throwBoxKeyPress(int slot, int code)
{
    readSheet();
    m_sheet.focus = FocusTarget::throwBox(slot); // the box that receives the key
    const int passed = throwKeyPress(m_sheet, slot, code);
    writeSheet();
    applyFocus();
    return passed;
}

void MainWindow::keyTextIntoThrowBoxes(int slot, const QString &text)
{
    // Each character goes to the box that has the focus by then, as typing would; once
    // the focus has left the throw boxes, the rest is dropped.
    m_controls.Text2[slot]->setFocus();
    for (const int code : keyCodesOfText(text)) {
        const int passed = throwBoxKeyPress(slot, code);
        if (passed != key::None) {
            const char32_t character = char32_t(passed);
            m_controls.Text2[slot]->insert(QString::fromUcs4(&character, 1));
        }
        if (m_sheet.focus.control != Control::Text2)
            return;
        slot = m_sheet.focus.index;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_chooser)
        m_chooser->close();
    if (m_about)
        m_about->close();
    event->accept();
}

void MainWindow::calculateClicked()
{
    readSheet();
    calculate(m_sheet);
    writeSheet();
    applyFocus();
}

void MainWindow::clearClicked()
{
    readSheet();
    clearSheet(m_sheet);
    writeSheet();
    applyFocus();
}

void MainWindow::makeRowsClicked()
{
    readSheet();
    makeRows(m_sheet);
    writeSheet();
    applyFocus();
}

void MainWindow::appendGameClicked()
{
    readSheet();
    // Only the new piece goes into the widget, so a long table is never rebuilt.
    CollectedTable piece;
    appendGame(piece, m_sheet);
    appendText(m_controls.Text7, piece.Text7);
    writeSheet();
    applyFocus();
}

void MainWindow::copyGameClicked()
{
    readSheet();
    SystemClipboard clipboard;
    copyGame(m_sheet, clipboard);
}

void MainWindow::rebuildTableClicked()
{
    CollectedTable table;
    saisakusei(table);
    replaceText(m_controls.Text8, table.Text8);
    replaceText(m_controls.Text7, table.Text7);
}

void MainWindow::addHeaderClicked()
{
    CollectedTable piece;
    addtbl(piece);
    appendText(m_controls.Text7, piece.Text7);
}

int MainWindow::selectedOption() const
{
    for (int i = 0; i < 9; ++i) {
        if (m_controls.Option[i]->isChecked())
            return i + 1;
    }
    return 0;
}

void MainWindow::writePageClicked()
{
    auto &c = m_controls;
    PageOptions options;
    options.Label1 = c.Label1->text();
    options.Text4 = c.Text4->text();
    options.Text6 = c.Text6->text();
    options.Text9 = c.Text9->text();
    options.Text5 = c.Text5->text();
    options.Text7 = collectedTable();
    options.selectedOption = selectedOption();

    const PageResult result = writePage(options);
    if (options.Text6 != c.Text6->text())
        c.Text6->setText(options.Text6);
    MessageBox::inform(this, result.message);
}

void MainWindow::chooseDirectoryClicked()
{
    showSingle<ChooserWindow>(m_chooser, [this] {
        return new ChooserWindow([this](const QString &path) { m_controls.Label1->setText(path); },
                                 this);
    });
}

void MainWindow::baseDirectoryClicked()
{
    if (!openFileBrowser(m_controls.Label1->text()))
        MessageBox::inform(this, FileBrowserFailed);
}

void MainWindow::exampleImageDoubleClicked()
{
    m_controls.Text5->setText(ExampleImageAddress);
    m_controls.Option[8]->setChecked(true);
}

void MainWindow::exampleBackLinkClicked()
{
    m_controls.Text9->setText(MakerHomePage);
}

void MainWindow::showAboutBox()
{
    showSingle<AboutBox>(m_about, [this] { return new AboutBox(this); });
}

} // namespace pinrolla
