#pragma once

#include "mainform.h"

#include "work/recovery.h"
#include "work/session.h"

#include <QMainWindow>
#include <QPointer>

namespace pinrolla {

class AboutBox;
class ChooserWindow;
class SeasonWindow;

// The program's main window. The session holds the work; the window hands it every
// key, click and edit, and shows what the session reports changed.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    const MainControls &controls() const { return m_controls; }
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }
    ChooserWindow *chooser() const;
    // Test seam: ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ places the rows on `clipboard` instead of the system's.
    void setClipboard(Clipboard *clipboard) { m_clipboard = clipboard; }
    AboutBox *aboutBox() const;
    SeasonWindow *seasonWindow() const;

    // After the start-up sequence: offers the work an earlier run left unsettled in
    // `folder`, then keeps every change there.
    void startKeepingWork(const QString &folder = WorkKeeper::defaultFolder());
    WorkKeeper &workKeeper() { return m_keeper; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bindSession();
    void bindEdits();
    void wireCommands();
    void startUp();

    // Session to widgets.
    void showSheetChange(const SheetChange &change);
    void showTextChange(TextBox *box, const QString &text, const TextChange &change);
    void showPageSettings();
    void showFocus(const FocusTarget &target);

    // Widgets to session.
    PageSettings pageSettingsShown() const;
    FocusTarget targetOf(const QObject *widget) const;
    QWidget *widgetFor(const FocusTarget &target) const;
    void keyTextIntoThrowBoxes(int slot, const QString &text);

    void copyGameClicked();
    void writePageClicked();
    void chooseDirectoryClicked();
    void baseDirectoryClicked();
    void exampleImageDoubleClicked();
    void showAboutBox();
    void showSeasonWindow();
    void saveWorkClicked();
    void openWorkClicked();
    void autosaveFailed(const QString &folder, const QString &reason);

    MainControls m_controls;
    Session m_session;
    WorkKeeper m_keeper;
    bool m_showingPage = false;
    Clipboard *m_clipboard = nullptr;
    QPointer<ChooserWindow> m_chooser;
    QPointer<AboutBox> m_about;
    QPointer<SeasonWindow> m_seasonWindow;
    // The page "html 作成" wrote last in this run, for the season window.
    QString m_writtenPage;
};

} // namespace pinrolla
