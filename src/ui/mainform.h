#pragma once

#include "throwbox.h"

#include "sheet/scoresheet.h"

#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pinrolla {

class ClickableLabel;
class TabControl;

// The controls of the main window, by the names the rest of the program uses.
struct MainControls
{
    // Top strip
    QLabel *Label3 = nullptr;
    QLabel *Label19 = nullptr;
    QLineEdit *Text6 = nullptr;
    QFrame *Line2 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;
    ClickableLabel *Label1 = nullptr;
    QFrame *Line1 = nullptr;

    // Background
    QGroupBox *Frame3 = nullptr;
    std::array<QRadioButton *, 9> Option{}; // Option1 … Option9
    QLineEdit *Text5 = nullptr;
    ClickableLabel *Label16 = nullptr;

    TabControl *SSTab1 = nullptr;

    // Page 0: the score sheet
    QLabel *Label9 = nullptr;
    QLineEdit *Text3 = nullptr;
    std::array<QLabel *, 11> Label6{};
    std::array<ThrowBox *, ScoreSheet::ThrowCount> Text2{};
    QLabel *Label5 = nullptr;
    std::array<QLabel *, ScoreSheet::FrameCount> Label4{};
    std::array<QLabel *, ScoreSheet::ThrowCount> Label7{};
    QLabel *Label8 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command7 = nullptr;
    QLabel *Label10 = nullptr;
    QPlainTextEdit *Text8 = nullptr;

    // Page 1: the collected table
    QPlainTextEdit *Text7 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command8 = nullptr;

    // Bottom strip
    QGroupBox *Frame4 = nullptr;
    QLabel *Label22 = nullptr;
    QLineEdit *Text9 = nullptr;
    ClickableLabel *Label25 = nullptr;
    QLabel *Label14 = nullptr;
    QLineEdit *Text4 = nullptr;
    QPushButton *Command4 = nullptr;

    // Menus
    QMenu *file = nullptr;
    QAction *fsave = nullptr;
    QAction *fload = nullptr;
    QAction *eexit = nullptr;
    QAction *about = nullptr;
    QMenu *listrclk = nullptr;
};

// The form of main1: the window's own properties and every control with its kind,
// caption or initial text, container, place, look and tab order, and the menus, as the
// layout tables give them. Nothing is wired to an event here.
MainControls buildMainForm(QMainWindow &window);

} // namespace pinrolla
