#include "mainform.h"

#include "addresses.h"
#include "appicon.h"
#include "controls.h"
#include "fonts.h"
#include "throwbox.h"
#include "twips.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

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

void buildTopStrip(MainControls &c, QWidget *client)
{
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

void buildBackground(MainControls &c, QWidget *client)
{
    c.Frame3 = place(new QGroupBox(QStringLiteral(u"ＨＰ色（背景）指定"), client), "Frame3",
                     twipsRect(120, 1080, 10695, 1095));
    auto *group = new QButtonGroup(c.Frame3);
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

void buildSheetPage(MainControls &c, QWidget *page)
{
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

void buildTablePage(MainControls &c, QWidget *page)
{
    c.Text7 = place(makeMultiLine(page), "Text7", twipsRect(120, 480, 10455, 3615));
    c.Command9 = place(makeButton(page, QStringLiteral(u"ヘッダー追加")), "Command9",
                       twipsRect(8160, 4200, 1335, 375));
    c.Command8 = place(makeButton(page, QStringLiteral(u"再作成")), "Command8",
                       twipsRect(9600, 4200, 855, 375));
}

void buildBottomStrip(MainControls &c, QWidget *client)
{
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

void buildControls(QMainWindow &window, MainControls &c)
{
    auto *client = new QWidget(&window);
    client->setFixedSize(px(10935), px(8250));
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildTopStrip(c, client);
    buildBackground(c, client);
    c.SSTab1 = place(new TabControl(client), "SSTab1", twipsRect(120, 2400, 10695, 4695));
    buildSheetPage(c, c.SSTab1->addPage(QStringLiteral(u"ボーリングスコア")));
    buildTablePage(c, c.SSTab1->addPage(QStringLiteral(u"テーブル")));
    buildBottomStrip(c, client);
}

void buildMenus(QMainWindow &window, MainControls &c)
{
    c.file = window.menuBar()->addMenu(QStringLiteral(u"ファイル"));
    c.file->setObjectName(QStringLiteral("file"));
    c.fsave = c.file->addAction(QStringLiteral(u"ファイル保存"));
    c.fsave->setObjectName(QStringLiteral("fsave"));
    c.fload = c.file->addAction(QStringLiteral(u"ファイル読込"));
    c.fload->setObjectName(QStringLiteral("fload"));
    c.file->addSeparator();
    c.eexit = c.file->addAction(QStringLiteral(u"終了"));
    c.eexit->setObjectName(QStringLiteral("eexit"));

    c.about = window.menuBar()->addAction(QStringLiteral(u"ソフト情報"));
    c.about->setObjectName(QStringLiteral("about"));

    // A menu kept in the menu definition that nothing ever opens.
    c.listrclk = new QMenu(QStringLiteral("listrclk"), &window);
    c.listrclk->setObjectName(QStringLiteral("listrclk"));
    c.listrclk->addAction(QStringLiteral(u"リストから削除"))
        ->setObjectName(QStringLiteral("list1del"));
    c.listrclk->addAction(QStringLiteral(u"全リスト削除"))->setObjectName(QStringLiteral("zenclr"));
    c.listrclk->addAction(QStringLiteral(u"キャンセル"))->setObjectName(QStringLiteral("list1can"));
}

void setTabOrder(const MainControls &c)
{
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

} // namespace

MainControls buildMainForm(QMainWindow &window)
{
    window.setObjectName(QStringLiteral("main1"));
    window.setWindowTitle(QStringLiteral(u"Ｐｉｎｒｏｌｌａ"));
    window.setWindowIcon(appIcon());
    // A fixed single border: no maximise button, and the size is fixed below.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    MainControls controls;
    buildControls(window, controls);
    buildMenus(window, controls);
    setTabOrder(controls);
    return controls;
}

} // namespace pinrolla
