#pragma once

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableView;
class QTreeWidget;
class QWidget;

namespace pinrolla {

// The controls of the season window, by what they hold or do.
struct SeasonControls
{
    // The season file
    QPushButton *newButton = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *saveAsButton = nullptr;
    QLabel *fileLabel = nullptr;
    QLineEdit *titleBox = nullptr;
    QLabel *folderLabel = nullptr;

    // The evenings
    QGroupBox *eveningsFrame = nullptr;
    QTableView *eveningsView = nullptr;
    QPushButton *addPagesButton = nullptr;
    QPushButton *addWrittenPageButton = nullptr;
    QPushButton *removeEveningButton = nullptr;

    // The rules
    QGroupBox *rulesFrame = nullptr;
    QSpinBox *minimumGamesBox = nullptr;
    QCheckBox *handicapBox = nullptr;
    QSpinBox *basisBox = nullptr;
    QSpinBox *percentBox = nullptr;
    QSpinBox *capBox = nullptr;

    // The bowlers
    QGroupBox *bowlersFrame = nullptr;
    QTableView *bowlersView = nullptr;
    QPushButton *mergeButton = nullptr;
    QPushButton *splitButton = nullptr;

    // The standings and the rows to look at
    QSplitter *splitter = nullptr;
    QGroupBox *standingsFrame = nullptr;
    QTableView *standingsView = nullptr;
    QGroupBox *checksFrame = nullptr;
    QTreeWidget *checksList = nullptr;

    // The actions
    QLabel *summaryLabel = nullptr;
    QPushButton *csvButton = nullptr;
    QPushButton *writePagesButton = nullptr;
};

// Lays out the season window's controls in `window`, with captions and tab order.
// Nothing is wired to an event here.
SeasonControls buildSeasonForm(QWidget &window);

} // namespace pinrolla
