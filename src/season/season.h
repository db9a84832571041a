#pragma once

#include "eveningpage.h"
#include "seasoncsv.h"
#include "seasonfigures.h"
#include "seasonfile.h"
#include "seasonpages.h"

#include "page/pagesettings.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pinrolla {

// Whether an evening's page has been read.
struct EveningState
{
    enum class Status
    {
        NotRead,
        Read,
        Unreadable,
    };
    Status status = Status::NotRead;
    int games = 0;  // counted games, when read
    int checks = 0; // "確認" entries of the page, when read
    QString reason; // when unreadable
};

// A season being kept, without a window: its file, the pages of its evenings read once
// and kept, and the figures, computed again from the kept games whenever an evening or a
// rule changes. A window binds to it: it calls the commands and shows what the signals
// report. The command line drives the same class.
class Season : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Season)

public:
    explicit Season(QObject *parent = nullptr);
    ~Season() override;

    // The season file.
    const SeasonFile &file() const { return m_file; }
    QString path() const { return m_path; }     // empty until saved or opened
    QString folder() const { return m_folder; } // where pages are found and written
    bool isModified() const { return m_modified; }

    // 新規: an empty season whose pages are in `folder`, with the page options given.
    void newSeason(const QString &folder, const PageSettings &pageOptions);
    // 開く: nothing changes unless the file is read.
    SeasonFile::ReadResult open(const QString &path);
    // 保存 to path(); 名前を付けて保存 to another path, whose folder then holds the pages:
    // each evening's page is named again from there. Nothing changes on failure.
    FileWriteResult save();
    FileWriteResult saveAs(const QString &path);

    void setTitle(const QString &title);

    // The evenings, in the file's order.
    int eveningCount() const { return int(m_file.evenings.size()); }
    const SeasonEvening &evening(int index) const { return m_file.evenings[index]; }
    QString eveningPath(int index) const;  // the page's path on this system
    QString eveningLabel(int index) const; // the label, else the page's title once read
    EveningState eveningState(int index) const;

    struct AddResult
    {
        int added = 0;
        QStringList refused; // "path: reason" for each page that could not be added
    };
    // ページ追加: each page dated from its file name, else its modification date. A page
    // already in the season, or one no relative path reaches, is refused.
    AddResult addEvenings(const QStringList &paths);
    // 作成したページを追加, dated as given (today).
    AddResult addEvening(const QString &path, const QDate &date);
    void removeEvening(int index);
    void setEveningDate(int index, const QDate &date);
    void setEveningLabel(int index, const QString &label);

    // The rules; values are kept within the season file's ranges.
    void setMinimumGames(int games);
    void setHandicap(const HandicapRule &rule);

    // 同一人物にまとめる: the bowlers of `keys` become one, keyed by the first of them.
    // False when fewer than two of the keys are bowlers.
    bool mergeBowlers(const QStringList &keys);
    // 分ける: the group that holds the bowler becomes separate bowlers again. False when
    // the bowler is in no group.
    bool splitBowler(const QString &key);
    // 前期アベレージ; nothing removes it.
    void setEnteringAverage(const QString &key, std::optional<int> average);

    // Reads every page not yet read, or changed on disk since it was read, several at a
    // time on the machine's cores. `progress(done, total)` is called on the calling
    // thread before the first page, at least every 50 ms while pages are read, and once
    // at the end; returning false stops the reading after the pages under way, keeping
    // the pages read. False when stopped.
    using Progress = std::function<bool(int done, int total)>;
    bool readPages(const Progress &progress = {});
    // Pages readPages would read.
    int pagesToRead() const;

    // Figures of the pages read so far; figures(), standings() and the rest stay valid
    // until the next change.
    const SeasonFigures &figures() const { return m_figures; }
    const QList<CheckEntry> &checks() const { return m_figures.checks; }
    // The pages of the evenings, null where not read, at the evenings' indexes.
    QList<const EveningPage *> pages() const;

    // シーズンページ作成 into folder(), and CSV 出力.
    SeasonPagesResult writePages() const;
    FileWriteResult writeCsv(const QString &path) const;

Q_SIGNALS:
    // The list of evenings or one of them changed (not the figures alone).
    void eveningsChanged();
    // Every figure, the bowler list and the checks may have changed.
    void figuresChanged();
    // The title, path or rules changed.
    void fileChanged();
    void modifiedChanged(bool modified);

private:
    struct KeptPage;
    void changeFile(const SeasonFile &file, bool eveningsChanged, bool modified = true);
    void recompute();
    void setModified(bool modified);
    QString pageKey(int index) const;

    SeasonFile m_file;
    QString m_path;
    QString m_folder;
    bool m_modified = false;
    // Pages read, by absolute path.
    QHash<QString, std::shared_ptr<KeptPage>> m_kept;
    SeasonFigures m_figures;
};

} // namespace pinrolla
