/*
 * Builds the season window's widgets and returns pointers to them in a SeasonControls value. The
 * layout from top to bottom is a file row with a title and folder form, then a vertical splitter,
 * then a summary with two action buttons. The splitter holds three group boxes side by side
 * (evenings, rules, bowlers), the standings table and the checks list. Each helper fills its own
 * fields of the same struct and parents its widgets to the window or their group box. Tab order is
 * set last, once every widget exists.
 */
#include "seasonform.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pinrolla {

namespace {

QPushButton *button(const QString &caption, QWidget *parent, const QString &name)
{
    auto *made = new QPushButton(caption, parent);
    made->setObjectName(name);
    // With autoDefault off, focusing the button does not make it the default button, which in a
    // dialog would let Enter press it.
    made->setAutoDefault(false);
    return made;
}

// Range 0 to highest, right aligned, at least 90 pixels wide.
QSpinBox *spinBox(int highest, QWidget *parent, const QString &name)
{
    auto *made = new QSpinBox(parent);
    made->setObjectName(name);
    made->setRange(0, highest);
    made->setAlignment(Qt::AlignRight);
    made->setMinimumWidth(90);
    return made;
}

// A table the user moves through with the arrow keys; Tab leaves it for the next control.
QTableView *tableView(QWidget *parent, const QString &name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setTabKeyNavigation(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    // No row numbers; each row is the font's line height plus 8 pixels, so a 16-pixel font gives
    // 24-pixel rows.
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    // Buttons are packed to the left, and the stretch after them takes the spare width.
    auto *row = new QHBoxLayout;
    for (QPushButton *each : buttons)
        row->addWidget(each);
    row->addStretch();
    return row;
}

void buildFileRows(QWidget &window, QVBoxLayout *root, SeasonControls &c)
{
    c.newButton = button(QStringLiteral(u"新規"), &window, QStringLiteral("newButton"));
    c.openButton = button(QStringLiteral(u"開く…"), &window, QStringLiteral("openButton"));
    c.saveButton = button(QStringLiteral(u"保存"), &window, QStringLiteral("saveButton"));
    c.saveAsButton =
        button(QStringLiteral(u"名前を付けて保存…"), &window, QStringLiteral("saveAsButton"));
    c.fileLabel = new QLabel(&window);
    c.fileLabel->setObjectName(QStringLiteral("fileLabel"));
    // Selectable so the shown path can be copied.
    c.fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *fileRow = buttonRow({c.newButton, c.openButton, c.saveButton, c.saveAsButton});
    // The four buttons sit at indexes 0 to 3 and the stretch at 4, so the 12-pixel gap goes after
    // the buttons; the label added next has stretch 1 and so takes the spare width ahead of the
    // zero-stretch spacer.
    fileRow->insertSpacing(4, 12);
    fileRow->addWidget(c.fileLabel, 1);
    root->addLayout(fileRow);

    c.titleBox = new QLineEdit(&window);
    c.titleBox->setObjectName(QStringLiteral("titleBox"));
    c.titleBox->setPlaceholderText(
        QStringLiteral(u"シーズンのページの見出し（例: 2026年度 シーズン成績）"));
    c.folderLabel = new QLabel(&window);
    c.folderLabel->setObjectName(QStringLiteral("folderLabel"));
    c.folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *form = new QFormLayout;
    // Fields widen with the window.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(QStringLiteral(u"タイトル"), c.titleBox);
    form->addRow(QStringLiteral(u"ページの作成先"), c.folderLabel);
    root->addLayout(form);
}

QGroupBox *buildEvenings(QWidget &window, SeasonControls &c)
{
    c.eveningsFrame = new QGroupBox(QStringLiteral(u"開催日"), &window);
    c.eveningsView = tableView(c.eveningsFrame, QStringLiteral("eveningsView"));
    // Several rows can be selected with Ctrl or Shift; editing starts on a double click, the
    // platform's edit key or any typed key.
    c.eveningsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    c.eveningsView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    c.addPagesButton =
        button(QStringLiteral(u"ページ追加…"), c.eveningsFrame, QStringLiteral("addPagesButton"));
    c.addWrittenPageButton = button(QStringLiteral(u"作成したページを追加"), c.eveningsFrame,
                                    QStringLiteral("addWrittenPageButton"));
    c.removeEveningButton =
        button(QStringLiteral(u"削除"), c.eveningsFrame, QStringLiteral("removeEveningButton"));
    auto *layout = new QVBoxLayout(c.eveningsFrame);
    layout->addWidget(c.eveningsView);
    layout->addLayout(buttonRow({c.addPagesButton, c.addWrittenPageButton, c.removeEveningButton}));
    return c.eveningsFrame;
}

QGroupBox *buildRules(QWidget &window, SeasonControls &c)
{
    c.rulesFrame = new QGroupBox(QStringLiteral(u"ルール"), &window);
    // Ranges: minimum games 0 to 9999, basis 0 to 300, percent 0 to 100, cap 0 to 300.
    c.minimumGamesBox = spinBox(9999, c.rulesFrame, QStringLiteral("minimumGamesBox"));
    c.minimumGamesBox->setSuffix(QStringLiteral(u" ゲーム"));
    c.minimumGamesBox->setToolTip(
        QStringLiteral(u"これより少ないゲーム数のボウラーには順位を付けません。"));
    c.handicapBox = new QCheckBox(QStringLiteral(u"ハンディキャップ"), c.rulesFrame);
    c.handicapBox->setObjectName(QStringLiteral("handicapBox"));
    c.basisBox = spinBox(300, c.rulesFrame, QStringLiteral("basisBox"));
    c.percentBox = spinBox(100, c.rulesFrame, QStringLiteral("percentBox"));
    c.percentBox->setSuffix(QStringLiteral(" %"));
    c.capBox = spinBox(300, c.rulesFrame, QStringLiteral("capBox"));
    // The special text is shown in place of 0, the cap's minimum.
    c.capBox->setSpecialValueText(QStringLiteral(u"なし"));

    auto *formula = new QLabel(QStringLiteral(u"（ベース − 前回までのアベレージ）× パーセント\n"
                                              u"初回は前期アベレージを使います。"),
                               c.rulesFrame);
    // The formula label uses the placeholder text colour, so it reads as a hint rather than as a
    // field.
    formula->setForegroundRole(QPalette::PlaceholderText);

    auto *form = new QFormLayout(c.rulesFrame);
    form->addRow(QStringLiteral(u"規定ゲーム数"), c.minimumGamesBox);
    // A 6-pixel gap separates the minimum-games row from the handicap rows.
    form->addItem(new QSpacerItem(0, 6));
    form->addRow(c.handicapBox);
    form->addRow(QStringLiteral(u"ベース"), c.basisBox);
    form->addRow(QStringLiteral(u"パーセント"), c.percentBox);
    form->addRow(QStringLiteral(u"上限"), c.capBox);
    form->addRow(formula);
    return c.rulesFrame;
}

QGroupBox *buildBowlers(QWidget &window, SeasonControls &c)
{
    c.bowlersFrame = new QGroupBox(QStringLiteral(u"ボウラー"), &window);
    c.bowlersView = tableView(c.bowlersFrame, QStringLiteral("bowlersView"));
    c.bowlersView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    c.bowlersView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    // Clicking a column header sorts the bowlers.
    c.bowlersView->setSortingEnabled(true);
    c.mergeButton = button(QStringLiteral(u"同一人物にまとめる"), c.bowlersFrame,
                           QStringLiteral("mergeButton"));
    c.splitButton =
        button(QStringLiteral(u"分ける"), c.bowlersFrame, QStringLiteral("splitButton"));
    auto *layout = new QVBoxLayout(c.bowlersFrame);
    layout->addWidget(c.bowlersView);
    layout->addLayout(buttonRow({c.mergeButton, c.splitButton}));
    return c.bowlersFrame;
}

QGroupBox *buildStandings(QWidget &window, SeasonControls &c)
{
    c.standingsFrame = new QGroupBox(QStringLiteral(u"成績"), &window);
    c.standingsView = tableView(c.standingsFrame, QStringLiteral("standingsView"));
    // One row at a time, read-only, sortable by header.
    c.standingsView->setSelectionMode(QAbstractItemView::SingleSelection);
    c.standingsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.standingsView->setSortingEnabled(true);
    auto *layout = new QVBoxLayout(c.standingsFrame);
    layout->addWidget(c.standingsView);
    return c.standingsFrame;
}

QGroupBox *buildChecks(QWidget &window, SeasonControls &c)
{
    c.checksFrame = new QGroupBox(QStringLiteral(u"確認"), &window);
    c.checksList = new QTreeWidget(c.checksFrame);
    c.checksList->setObjectName(QStringLiteral("checksList"));
    // A flat three-column list with no expand arrows; uniform row heights let long lists scroll
    // without measuring each row.
    c.checksList->setRootIsDecorated(false);
    c.checksList->setUniformRowHeights(true);
    c.checksList->setAlternatingRowColors(true);
    c.checksList->setHeaderLabels(
        {QStringLiteral(u"ページ"), QStringLiteral(u"行"), QStringLiteral(u"内容")});
    auto *layout = new QVBoxLayout(c.checksFrame);
    layout->addWidget(c.checksList);
    return c.checksFrame;
}

void buildActions(QWidget &window, QVBoxLayout *root, SeasonControls &c)
{
    c.summaryLabel = new QLabel(&window);
    c.summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    c.csvButton = button(QStringLiteral(u"CSV 出力"), &window, QStringLiteral("csvButton"));
    c.writePagesButton =
        button(QStringLiteral(u"シーズンページ作成"), &window, QStringLiteral("writePagesButton"));
    auto *row = new QHBoxLayout;
    // The summary label has stretch 1, so the two buttons sit at the right.
    row->addWidget(c.summaryLabel, 1);
    row->addWidget(c.csvButton);
    row->addWidget(c.writePagesButton);
    root->addLayout(row);
}

// Chains the 21 widgets pairwise (each one to the next), which takes 20 setTabOrder calls.
void setTabOrder(const SeasonControls &c)
{
    const QList<QWidget *> order{
        c.newButton,
        c.openButton,
        c.saveButton,
        c.saveAsButton,
        c.titleBox,
        c.eveningsView,
        c.addPagesButton,
        c.addWrittenPageButton,
        c.removeEveningButton,
        c.minimumGamesBox,
        c.handicapBox,
        c.basisBox,
        c.percentBox,
        c.capBox,
        c.bowlersView,
        c.mergeButton,
        c.splitButton,
        c.standingsView,
        c.checksList,
        c.csvButton,
        c.writePagesButton,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace

SeasonControls buildSeasonForm(QWidget &window)
{
    SeasonControls c;
    auto *root = new QVBoxLayout(&window);
    // 12-pixel outer margins and 8 pixels between rows.
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(8);
    buildFileRows(window, root, c);

    auto *top = new QWidget(&window);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // Evenings and bowlers share the spare width equally; the rules group keeps its natural width.
    topLayout->addWidget(buildEvenings(window, c), 1);
    topLayout->addWidget(buildRules(window, c), 0);
    topLayout->addWidget(buildBowlers(window, c), 1);

    c.splitter = new QSplitter(Qt::Vertical, &window);
    // No pane can be dragged to nothing; on resize the extra height is split 3:4:1, and the panes
    // start at 330, 340 and 100 pixels.
    c.splitter->setChildrenCollapsible(false);
    c.splitter->addWidget(top);
    c.splitter->addWidget(buildStandings(window, c));
    c.splitter->addWidget(buildChecks(window, c));
    c.splitter->setStretchFactor(0, 3);
    c.splitter->setStretchFactor(1, 4);
    c.splitter->setStretchFactor(2, 1);
    c.splitter->setSizes({330, 340, 100});
    root->addWidget(c.splitter, 1);

    buildActions(window, root, c);
    // Runs after every builder, because each widget in the order must already exist.
    setTabOrder(c);
    return c;
}

} // namespace pinrolla
