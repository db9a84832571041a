#pragma once

#include "mainform.h"

#include "sheet/scoresheet.h"
#include "work/recovery.h"

#include <QMainWindow>
#include <QPointer>

namespace pinrolla {

class AboutBox;
class ChooserWindow;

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

    // The work in the controls, and the controls set to a work.
    Work currentWork();
    void showWork(const Work &work);

    // After the start-up sequence: offers the work an earlier run left unsettled in
    // `folder`, then keeps every change there.
    void startKeepingWork(const QString &folder = WorkKeeper::defaultFolder());
    WorkKeeper &workKeeper() { return m_keeper; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void wireEvents();
    void watchWork();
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
    void saveWorkClicked();
    void loadWorkClicked();

    int selectedOption() const;
    void selectOption(int option);
    // A change of the work made by the user or a handler; not while showWork runs.
    void workChanged();
    void autosaveFailed(const QString &folder, const QString &reason);

    MainControls m_controls;
    ScoreSheet m_sheet;
    QString m_rowsAsRead; // Text1 as readSheet() found it, so writeSheet() need not read it again
    QPointer<ChooserWindow> m_chooser;
    QPointer<AboutBox> m_about;

    WorkKeeper m_keeper;
    bool m_showingWork = false;
    // The collected table as last read for the keeper; read again only after it changed.
    QString m_tableAsKept;
    bool m_tableChanged = true;
};

} // namespace pinrolla
