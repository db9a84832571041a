#pragma once

#include "seasonform.h"

#include "season/season.h"

#include <QString>
#include <QWidget>

class QSortFilterProxyModel;

namespace pinrolla {

class BowlersModel;
class EveningsModel;
class Session;
class StandingsModel;

// シーズン集計: a season kept in a windowless Season; the window shows its evenings,
// rules, bowlers, standings and checks, and hands it every click and edit.
class SeasonWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeasonWindow)

public:
    // A new season takes the base directory and the page options `session` holds at
    // that moment; the window starts with one.
    explicit SeasonWindow(const Session &session, QWidget *parent = nullptr);
    ~SeasonWindow() override;

    const SeasonControls &controls() const { return m_controls; }
    Season &season() { return m_season; }

    // The page "html 作成" wrote last in this run, offered by 作成したページを追加.
    void setWrittenPage(const QString &path);

    // How long reading pages may take before the progress dialog shows. Half a second
    // unless a test shortens it.
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void bindViews();
    void wireCommands();

    // Season to widgets.
    void showFile();
    void showFigures();
    void showEveningButtons();
    void showBowlerButtons();

    // Widgets to season.
    void handicapEdited();
    void newClicked();
    void openClicked();
    bool saveClicked();
    bool saveAsClicked();
    void addPagesClicked();
    void addWrittenPageClicked();
    void removeEveningClicked();
    void mergeClicked();
    void splitClicked();
    void writePagesClicked();
    void csvClicked();

    // Asks about unsaved changes; false when the user keeps them (キャンセル, or a save
    // that did not happen).
    bool settleChanges();
    // Reads the pages not read yet or changed on disk, with a progress dialog when it
    // takes a while; false when the user stopped it.
    bool readPages();
    void reportRefused(const QStringList &refused);
    QStringList selectedBowlers() const;
    QList<int> selectedEvenings() const;
    bool writtenPageInSeason() const;

    const Session &m_session;
    Season m_season;
    SeasonControls m_controls;
    EveningsModel *m_evenings = nullptr;
    BowlersModel *m_bowlers = nullptr;
    StandingsModel *m_standings = nullptr;
    QSortFilterProxyModel *m_sortedBowlers = nullptr;
    QSortFilterProxyModel *m_sortedStandings = nullptr;
    QList<CheckEntry> m_shownChecks;
    QString m_writtenPage;
    int m_progressDelay = 500;
    bool m_reading = false;
    // Set when the user stopped reading: the pages left are read at the next command
    // that needs them, not each time the window comes to the front.
    bool m_readingStopped = false;
    // Set while the widgets are brought in line with the season.
    bool m_showing = false;
};

} // namespace pinrolla
