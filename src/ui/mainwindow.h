#pragma once

#include "throwbox.h"

#include "sheet/scoresheet.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pinrolla {

class AboutBox;
class ChooserWindow;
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

// main1: the program's window. It holds every piece of working state in its controls
// and hands each event to the windowless code that owns the rule.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    const MainControls &controls() const { return m_controls; }
    ChooserWindow *chooser() const;
    AboutBox *aboutBox() const;

    // The collected table and the rows of the current game as the rest of the program
    // sees them: every character as the box holds it, paragraphs joined by CR LF.
    QString collectedTable() const;
    QString currentRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildTopStrip(QWidget *client);
    void buildBackground(QWidget *client);
    void buildSheetPage(QWidget *page);
    void buildTablePage(QWidget *page);
    void buildBottomStrip(QWidget *client);
    void buildMenus();
    void setTabOrder();
    void wireEvents();
    void startUp();

    // The sheet's texts move between the widgets and the record around each handler.
    void readSheet();
    void writeSheet();
    void applyFocus();
    QWidget *widgetFor(const FocusTarget &target) const;
    // One keystroke in throw box `slot`; returns the code that passes into the box.
    int throwBoxKeyPress(int slot, int code);
    // A pasted or dropped text, keyed in from throw box `slot` as if typed.
    void keyTextIntoThrowBoxes(int slot, const QString &text);

    void calculateClicked();
    void clearClicked();
    void makeRowsClicked();
    void appendGameClicked();
    void copyGameClicked();
    void rebuildTableClicked();
    void addHeaderClicked();
    void writePageClicked();
    void chooseDirectoryClicked();
    void baseDirectoryClicked();
    void exampleImageDoubleClicked();
    void exampleBackLinkClicked();
    void showAboutBox();

    int selectedOption() const;

    MainControls m_controls;
    ScoreSheet m_sheet;
    QString m_rowsAsRead; // Text1 as readSheet() found it, so writeSheet() need not read it again
    QPointer<ChooserWindow> m_chooser;
    QPointer<AboutBox> m_about;
};

} // namespace pinrolla
