#pragma once

#include "textbox.h"
#include "throwbox.h"

#include "page/pagesettings.h"
#include "sheet/scoresheet.h"

#include <QList>
#include <QString>

#include <utility>

#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QRadioButton;

namespace pinrolla {

class ClickableLabel;
class TabControl;

// The controls of the main window, by what they hold or do. designNames() gives each
// its name in the form's layout tables, which is also its object name.
struct MainControls
{
    // Top strip
    QLabel *appTitleLabel = nullptr;
    QLabel *titleCaption = nullptr;
    QLineEdit *titleBox = nullptr;
    QFrame *topLine = nullptr;
    QLabel *baseDirectoryCaption = nullptr;
    QPushButton *chooseDirectoryButton = nullptr;
    ClickableLabel *baseDirectoryLabel = nullptr;
    QFrame *directoryLine = nullptr;

    // Background
    QGroupBox *backgroundFrame = nullptr;
    std::array<QRadioButton *, BackgroundChoices> backgroundOptions{}; // by Background - 1
    QLineEdit *backgroundImageBox = nullptr;
    ClickableLabel *exampleImageLabel = nullptr;

    TabControl *tabs = nullptr;

    // Page 0: the score sheet
    QLabel *nameHeading = nullptr;
    QLineEdit *nameBox = nullptr;
    std::array<QLabel *, 11> headingCells{};
    std::array<ThrowBox *, ScoreSheet::ThrowCount> throwBoxes{};
    QLabel *totalCell = nullptr;
    std::array<QLabel *, ScoreSheet::FrameCount> frameCells{};
    std::array<QLabel *, ScoreSheet::ThrowCount> pinCells{}; // never shown
    QLabel *keyHelpLabel = nullptr;
    TextBox *rowsBox = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *calculateButton = nullptr;
    QPushButton *makeRowsButton = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *appendButton = nullptr;
    QLabel *instructionsLabel = nullptr;
    TextBox *headerWorkBox = nullptr; // never shown

    // Page 1: the collected table
    TextBox *tableBox = nullptr;
    QPushButton *addHeaderButton = nullptr;
    QPushButton *rebuildButton = nullptr;

    // Bottom strip
    QGroupBox *homePageFrame = nullptr;
    QLabel *backLinkCaption = nullptr;
    QLineEdit *backLinkBox = nullptr;
    ClickableLabel *exampleBackLinkLabel = nullptr;
    QLabel *fileNameCaption = nullptr;
    QLineEdit *fileNameBox = nullptr;
    QPushButton *writePageButton = nullptr;

    // Menus
    QMenu *fileMenu = nullptr;
    QAction *saveWorkAction = nullptr;
    QAction *openWorkAction = nullptr;
    QAction *exitAction = nullptr;
    QMenu *seasonMenu = nullptr; // not in the form's tables
    QAction *seasonAction = nullptr;
    QAction *aboutAction = nullptr;
    QMenu *unusedListMenu = nullptr; // defined, never opened
};

// Each control with its name in the form's layout tables (control arrays as "Text2(0)").
QList<std::pair<QString, QObject *>> designNames(const MainControls &controls);

// The form of the main window: the window's own properties and every control with its kind,
// caption or initial text, container, place, look and tab order, and the menus, as the
// layout tables give them. Nothing is wired to an event here.
MainControls buildMainForm(QMainWindow &window);

} // namespace pinrolla
