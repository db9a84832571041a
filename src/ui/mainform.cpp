/*
 * Builds the main window's controls at fixed coordinates, fills a MainControls record with
 * pointers to them, and returns it. buildMainForm sets the window's properties, then creates the
 * controls (top strip, background choices, the two tab pages, bottom strip) and then the menus.
 * Only after that does it chain the tab order and set the object names, because both steps read
 * pointers that the earlier steps fill in. designNames is the single list of design names:
 * nameControls applies it, and other code can call it to find the same names. Qt parents own every
 * widget, so the returned pointers do not own anything.
 */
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

// One entry per background choice: its caption, its colour as a hex string, and its left and top
// position inside the frame, given in the units twipsRect takes.
struct OptionLook
{
    const char16_t *caption;
    const char *background; // nullptr: the frame's own
    int left;
    int top;
};

// The first eight entries sit in one row spaced 1320 apart; the ninth starts a second row. Entry i
// becomes the button with id i + 1.
constexpr std::array<OptionLook, 9> OptionLooks{{
    {u"背景色なし", nullptr, 120, 240},
    {u"そらいろ", "#80FFFF", 1440, 240},
    {u"きいろ", "#FFFF80", 2760, 240},
    {u"オレンジ", "#FFC080", 4080, 240},
    {u"みどり", "#80FF80", 5400, 240},
    {u"あいいろ", "#C0C0FF", 6720, 240},
    {u"ピンク", "#FFC0C0", 8040, 240},
    {u"むらさき", "#FFC0FF", 9360, 240},
    {u"ﾌｧｲﾙ指定", nullptr, 120, 540},
}};

// Returning the widget lets construction, placement and the assignment to a MainControls field
// happen in one expression.
template <typename Widget> Widget *place(Widget *widget, QRect geometry)
{
    widget->setGeometry(geometry);
    return widget;
}

QLabel *makeLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps characters such as '<' or '&' in a caption from being read as markup.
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
    // The line is 2 pixels high and starts one pixel above the converted top, so it is centred on
    // that coordinate. Its width comes from the difference of the converted ends, so it lines up
    // with controls placed at those same ends.
    line->setGeometry(px(left), px(top) - 1, px(right) - px(left), 2);
    return line;
}

TextBox *makeMultiLine(QWidget *parent)
{
    return new TextBox(parent);
}

void buildTopStrip(MainControls &c, QWidget *client)
{
    c.appTitleLabel = place(makeLabel(client, QStringLiteral(u"Ｐｉｎｒｏｌｌａ作成")),
                            twipsRect(120, 60, 4695, 375));
    setCaptionLook(c.appTitleLabel);
    c.appTitleLabel->setFont(namedFont(MinchoFamily, 14.25, true));
    // The palette is copied and only the text colour is changed, so its other roles stay as they
    // were.
    QPalette red = c.appTitleLabel->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    c.appTitleLabel->setPalette(red);

    c.titleCaption = place(makeLabel(client, QStringLiteral(u"トップのタイトル名")),
                           twipsRect(5520, 165, 1575, 255));
    setCaptionLook(c.titleCaption);
    c.titleBox = place(makeTextBox(client, QStringLiteral(u"ここにタイトル！"), Qt::AlignCenter),
                       twipsRect(7080, 120, 3135, 270));
    c.topLine = makeLine(client, 120, 480, 10800);

    c.baseDirectoryCaption = place(makeLabel(client, QStringLiteral(u"基準パソコンディレクトリ")),
                                   twipsRect(120, 645, 2055, 255));
    setCaptionLook(c.baseDirectoryCaption);
    c.chooseDirectoryButton =
        place(makeButton(client, QStringLiteral(u"指定")), twipsRect(2160, 600, 615, 255));
    // The label starts empty and gets a pointing-hand cursor to show that it can be clicked.
    c.baseDirectoryLabel =
        place(new ClickableLabel(QString(), client), twipsRect(2880, 600, 7935, 255));
    c.baseDirectoryLabel->setTextFormat(Qt::PlainText);
    setCellLook(c.baseDirectoryLabel, Qt::AlignLeft | Qt::AlignVCenter);
    c.baseDirectoryLabel->setCursor(Qt::PointingHandCursor);
    c.directoryLine = makeLine(client, 120, 960, 10800);
}

void buildBackground(MainControls &c, QWidget *client)
{
    c.backgroundFrame = place(new QGroupBox(QStringLiteral(u"ＨＰ色（背景）指定"), client),
                              twipsRect(120, 1080, 10695, 1095));
    // The group is parented to the frame and is exclusive by default, so only one background can
    // be checked. Its ids run from 1 to 9 and match the background values; the array index is id −
    // 1.
    auto *group = new QButtonGroup(c.backgroundFrame);
    for (int i = 0; i < 9; ++i) {
        const OptionLook &look = OptionLooks[i];
        auto *option = new QRadioButton(QString::fromUtf16(look.caption), c.backgroundFrame);
        option->setGeometry(twipsRect(look.left, look.top, 1215, 255));
        // Entries without a colour keep the frame's background and palette. Entries with a colour
        // get black text over it, and auto-fill so the colour actually paints.
        if (look.background) {
            QPalette palette = option->palette();
            palette.setColor(option->backgroundRole(),
                             QColor(QString::fromLatin1(look.background)));
            palette.setColor(option->foregroundRole(), Qt::black);
            option->setPalette(palette);
            option->setAutoFillBackground(true);
        }
        group->addButton(option, i + 1);
        c.backgroundOptions[i] = option;
    }
    // The first choice is checked from the start, so the group always has a selection.
    c.backgroundOptions[0]->setChecked(true);

    c.backgroundImageBox =
        place(makeTextBox(c.backgroundFrame, QStringLiteral("http://"), Qt::AlignLeft),
              twipsRect(1440, 520, 9135, 270));
    c.exampleImageLabel = place(makeExampleLabel(c.backgroundFrame, ExampleImageAddress),
                                twipsRect(1440, 840, 5535, 255));
}

void buildSheetPage(MainControls &c, QWidget *page)
{
    c.nameHeading = place(makeLabel(page, nameHeading()), twipsRect(240, 480, 1095, 375));
    setCellLook(c.nameHeading);
    c.nameBox =
        place(makeTextBox(page, QString(), Qt::AlignCenter), twipsRect(240, 840, 1095, 735));

    // Frame headings step 720 apart. The tenth (i = 9, at 7800) is 1095 wide instead of 735, and
    // the eleventh heading sits over the total column at 8880.
    for (int i = 0; i < 11; ++i) {
        const int left = i < 10 ? 1320 + 720 * i : 8880;
        const int width = i == 9 ? 1095 : 735;
        c.headingCells[i] =
            place(makeLabel(page, frameHeadings()[i]), twipsRect(left, 480, width, 375));
        setCellLook(c.headingCells[i]);
    }
    for (int k = 0; k < ScoreSheet::ThrowCount; ++k) {
        // Throw boxes step 360, half a frame column, so two boxes fit under each 720-wide heading.
        // For example, k = 2 starts at 2040, the start of the second frame.
        auto *box = new ThrowBox(page);
        box->setAlignment(Qt::AlignCenter);
        box->setGeometry(twipsRect(1320 + 360 * k, 840, 375, 375));
        // With input methods off, keypad keys go straight into the box without composition. Zero
        // margins leave room for a character in the 375-wide box.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setTextMargins(0, 0, 0, 0);
        c.throwBoxes[k] = box;

        QLabel *pins = makeLabel(page, QString());
        pins->setGeometry(twipsRect(1320 + 360 * k, 1560, 375, 255));
        setCellLook(pins);
        // The pin cells are placed and named but hidden.
        pins->hide();
        c.pinCells[k] = pins;
    }
    c.totalCell = place(makeLabel(page, QString()), twipsRect(8880, 840, 735, 735));
    setCellLook(c.totalCell);
    for (int f = 0; f < ScoreSheet::FrameCount; ++f) {
        QLabel *frame = makeLabel(page, QString());
        // Frame cells use the heading columns, so frame f lines up with heading f. The tenth is
        // again 1095 wide.
        frame->setGeometry(twipsRect(1320 + 720 * f, 1200, f == 9 ? 1095 : 735, 375));
        setCellLook(frame);
        c.frameCells[f] = frame;
    }
    c.keyHelpLabel = place(makeLabel(page, KeyHelp), twipsRect(240, 1800, 9375, 255));
    setCellLook(c.keyHelpLabel, Qt::AlignLeft | Qt::AlignVCenter);

    c.rowsBox = place(makeMultiLine(page), twipsRect(240, 2160, 8655, 1935));

    c.clearButton =
        place(makeButton(page, QStringLiteral(u"クリア")), twipsRect(9000, 2160, 735, 375));
    c.calculateButton =
        place(makeButton(page, QStringLiteral(u"計算")), twipsRect(9840, 2160, 735, 375));
    c.makeRowsButton =
        place(makeButton(page, QStringLiteral(u"テーブル作成")), twipsRect(9000, 2640, 1575, 375));
    c.copyButton =
        place(makeButton(page, QStringLiteral(u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ")), twipsRect(9000, 3120, 1575, 375));
    c.appendButton =
        place(makeButton(page, QStringLiteral(u"テーブル追加")), twipsRect(9000, 3600, 1575, 375));

    c.instructionsLabel =
        place(makeLabel(page, WorkInstructions), twipsRect(240, 4200, 10335, 375));
    c.instructionsLabel->setWordWrap(true);
    // The hidden work box still takes part in naming, like every other control.
    c.headerWorkBox = place(makeMultiLine(page), twipsRect(4080, 360, 375, 375));
    c.headerWorkBox->hide();
}

void buildTablePage(MainControls &c, QWidget *page)
{
    c.tableBox = place(makeMultiLine(page), twipsRect(120, 480, 10455, 3615));
    c.addHeaderButton =
        place(makeButton(page, QStringLiteral(u"ヘッダー追加")), twipsRect(8160, 4200, 1335, 375));
    c.rebuildButton =
        place(makeButton(page, QStringLiteral(u"再作成")), twipsRect(9600, 4200, 855, 375));
}

void buildBottomStrip(MainControls &c, QWidget *client)
{
    c.homePageFrame = place(new QGroupBox(QStringLiteral(u"自分のＨＰ情報"), client),
                            twipsRect(120, 7320, 8775, 855));
    // The coordinates in this frame are relative to the group box, not to the client area.
    c.backLinkCaption = place(makeLabel(c.homePageFrame, QStringLiteral(u"戻るＵＲＬ")),
                              twipsRect(120, 255, 735, 255));
    setCaptionLook(c.backLinkCaption);
    c.backLinkBox = place(makeTextBox(c.homePageFrame, QStringLiteral("http://"), Qt::AlignLeft),
                          twipsRect(960, 240, 7695, 270));
    c.exampleBackLinkLabel =
        place(makeExampleLabel(c.homePageFrame, ExampleBackLink), twipsRect(960, 555, 5535, 255));

    c.fileNameCaption = place(makeLabel(client, QStringLiteral(u"作成ﾌｧｲﾙ名を入れる")),
                              twipsRect(9000, 7200, 1815, 255));
    setCaptionLook(c.fileNameCaption, Qt::AlignCenter);
    c.fileNameBox = place(makeTextBox(client, QStringLiteral("index.html"), Qt::AlignCenter),
                          twipsRect(9000, 7440, 1815, 270));
    c.fileNameBox->setFont(namedFont(MinchoFamily, 9.75));
    c.writePageButton =
        place(makeButton(client, QStringLiteral(u"html 作成")), twipsRect(9000, 7800, 1815, 375));
    c.writePageButton->setFont(namedFont(MinchoFamily, 9.75, true));
}

void buildControls(QMainWindow &window, MainControls &c)
{
    auto *client = new QWidget(&window);
    // The client has a fixed size. SetFixedSize on the window's layout then sizes the window
    // around it and stops the user from resizing it.
    client->setFixedSize(px(10935), px(8250));
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildTopStrip(c, client);
    buildBackground(c, client);
    // The tab control must exist before its pages. addPage returns the page widget, which the page
    // builders fill.
    c.tabs = place(new TabControl(client), twipsRect(120, 2400, 10695, 4695));
    buildSheetPage(c, c.tabs->addPage(QStringLiteral(u"ボーリングスコア")));
    buildTablePage(c, c.tabs->addPage(QStringLiteral(u"テーブル")));
    buildBottomStrip(c, client);
}

void buildMenus(QMainWindow &window, MainControls &c)
{
    // Each menu and action is stored so designNames can name it and callers can connect it.
    // seasonMenu is left out of designNames.
    c.fileMenu = window.menuBar()->addMenu(QStringLiteral(u"ファイル"));
    c.saveWorkAction = c.fileMenu->addAction(QStringLiteral(u"ファイル保存"));
    c.openWorkAction = c.fileMenu->addAction(QStringLiteral(u"ファイル読込"));
    c.fileMenu->addSeparator();
    c.exitAction = c.fileMenu->addAction(QStringLiteral(u"終了"));

    c.seasonMenu = window.menuBar()->addMenu(QStringLiteral(u"シーズン"));
    c.seasonAction = c.seasonMenu->addAction(QStringLiteral(u"シーズン集計…"));

    // The about item is an action placed directly on the menu bar, not a menu.
    c.aboutAction = window.menuBar()->addAction(QStringLiteral(u"ソフト情報"));

    // A menu kept in the menu definition that nothing ever opens.
    c.unusedListMenu = new QMenu(QStringLiteral("listrclk"), &window);
    c.unusedListMenu->addAction(QStringLiteral(u"リストから削除"))
        ->setObjectName(QStringLiteral("list1del"));
    c.unusedListMenu->addAction(QStringLiteral(u"全リスト削除"))
        ->setObjectName(QStringLiteral("zenclr"));
    c.unusedListMenu->addAction(QStringLiteral(u"キャンセル"))
        ->setObjectName(QStringLiteral("list1can"));
}

void setTabOrder(const MainControls &c)
{
    const auto &option = c.backgroundOptions;
    QList<QWidget *> order{
        c.chooseDirectoryButton,
        c.fileNameBox,
        c.writePageButton,
        option[0],
        option[1],
        option[2],
        option[3],
        option[4],
        c.backgroundImageBox,
        option[5],
        option[6],
        option[7],
        option[8],
        c.titleBox,
        c.backLinkBox,
        c.tabs->tabBar(),
    };
    // The first throw box comes after the others, just before the name box's successor.
    for (int k = 1; k < ScoreSheet::ThrowCount; ++k)
        order.append(c.throwBoxes[k]);
    order << c.calculateButton << c.nameBox << c.throwBoxes[0] << c.clearButton << c.makeRowsButton
          << c.rowsBox << c.copyButton << c.appendButton << c.tableBox << c.rebuildButton
          << c.addHeaderButton;
    // Each widget is linked to the next one in the list. Widgets that are not listed keep Qt's
    // default position in the focus chain.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Every control is found under its design name.
void nameControls(const MainControls &c)
{
    // For example, throwBoxes[3] gets the object name "Text2(3)".
    for (const auto &[name, control] : designNames(c))
        control->setObjectName(name);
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
    // Every field starts as nullptr. The build steps fill all of them before tab order and naming
    // read them.
    MainControls controls;
    buildControls(window, controls);
    buildMenus(window, controls);
    setTabOrder(controls);
    // Naming runs after buildMenus because the list also names the menus and their actions.
    nameControls(controls);
    return controls;
}

QList<std::pair<QString, QObject *>> designNames(const MainControls &c)
{
    QList<std::pair<QString, QObject *>> names{
        {QStringLiteral("Label3"), c.appTitleLabel},
        {QStringLiteral("Label19"), c.titleCaption},
        {QStringLiteral("Text6"), c.titleBox},
        {QStringLiteral("Line2"), c.topLine},
        {QStringLiteral("Label2"), c.baseDirectoryCaption},
        {QStringLiteral("Command1"), c.chooseDirectoryButton},
        {QStringLiteral("Label1"), c.baseDirectoryLabel},
        {QStringLiteral("Line1"), c.directoryLine},
        {QStringLiteral("Frame3"), c.backgroundFrame},
        {QStringLiteral("Text5"), c.backgroundImageBox},
        {QStringLiteral("Label16"), c.exampleImageLabel},
        {QStringLiteral("SSTab1"), c.tabs},
        {QStringLiteral("Label9"), c.nameHeading},
        {QStringLiteral("Text3"), c.nameBox},
        {QStringLiteral("Label5"), c.totalCell},
        {QStringLiteral("Label8"), c.keyHelpLabel},
        {QStringLiteral("Text1"), c.rowsBox},
        {QStringLiteral("Command3"), c.clearButton},
        {QStringLiteral("Command2"), c.calculateButton},
        {QStringLiteral("Command5"), c.makeRowsButton},
        {QStringLiteral("Command6"), c.copyButton},
        {QStringLiteral("Command7"), c.appendButton},
        {QStringLiteral("Label10"), c.instructionsLabel},
        {QStringLiteral("Text8"), c.headerWorkBox},
        {QStringLiteral("Text7"), c.tableBox},
        {QStringLiteral("Command9"), c.addHeaderButton},
        {QStringLiteral("Command8"), c.rebuildButton},
        {QStringLiteral("Frame4"), c.homePageFrame},
        {QStringLiteral("Label22"), c.backLinkCaption},
        {QStringLiteral("Text9"), c.backLinkBox},
        {QStringLiteral("Label25"), c.exampleBackLinkLabel},
        {QStringLiteral("Label14"), c.fileNameCaption},
        {QStringLiteral("Text4"), c.fileNameBox},
        {QStringLiteral("Command4"), c.writePageButton},
        {QStringLiteral("file"), c.fileMenu},
        {QStringLiteral("fsave"), c.saveWorkAction},
        {QStringLiteral("fload"), c.openWorkAction},
        {QStringLiteral("eexit"), c.exitAction},
        {QStringLiteral("about"), c.aboutAction},
        {QStringLiteral("listrclk"), c.unusedListMenu},
    };
    // Appends each element of a control array as name(index), counting from 0. For example, the
    // last heading cell becomes "Label6(10)".
    const auto array = [&names](const char *name, const auto &controls) {
        for (qsizetype i = 0; i < qsizetype(controls.size()); ++i)
            names.append({QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i), controls[i]});
    };
    array("Label6", c.headingCells);
    array("Text2", c.throwBoxes);
    array("Label4", c.frameCells);
    array("Label7", c.pinCells);
    // The background options are named Option1 to Option9 without parentheses. These names count
    // from 1, one more than the array index.
    for (int i = 0; i < BackgroundChoices; ++i)
        names.append({QStringLiteral("Option%1").arg(i + 1), c.backgroundOptions[i]});
    return names;
}

} // namespace pinrolla
