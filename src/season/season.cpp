/*
 * Keeps one season: the file's settings and evenings, the pages read for them, and the figures
 * computed from both. Every edit copies m_file, changes the copy and passes it to changeFile,
 * which stores it, sets the modified flag, recomputes the figures and signals listeners. Pages are
 * read separately by readPages, which reloads only those that are missing or changed on disk and
 * keeps them in m_kept by absolute path. Because of this, editing the list of evenings never
 * rereads a file. Evening paths are stored relative to m_folder, the season file's folder.
 */
#include "season.h"

#include "bowlerkey.h"
#include "eveningdate.h"
#include "workers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pinrolla {

struct Season::KeptPage
{
    EveningPageLoad load;
};

namespace {

const QString AlreadyInSeasonReason = QStringLiteral(u"既にシーズンにあります。");
const QString NoRelativePathReason =
    QStringLiteral(u"シーズンファイルのフォルダからの相対パスで表せません。");
const QString PageNotReadReason = QStringLiteral(u"ページをまだ読んでいません。");
const QString NoSeasonPathReason = QStringLiteral(u"保存先が決まっていません。");

bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The page as the season file names it from `folder`, or empty when no relative path
// leads there (another drive) or the path holds what the file refuses.
QString relativePage(const QString &folder, const QString &absolutePath)
{
    // On another drive relativeFilePath can return an absolute path, which the checks below
    // refuse; a colon, a backslash or a control character is refused as well.
    const QString relative = QDir(folder).relativeFilePath(absolutePath);
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u':') ||
        relative.contains(u'\\') || hasControlCharacter(relative))
        return {};
    return relative;
}

bool isStale(const EveningPageLoad &load, const QString &path)
{
    // A page that failed to load counts as stale every time, so each read retries it.
    if (!load.ok)
        return true;
    const QFileInfo info(path);
    // Size and modification time are compared with those recorded at load; any change, or a file
    // that has gone, means the page is read again.
    return !info.exists() || info.size() != load.size || info.lastModified() != load.modified;
}

} // namespace

Season::Season(QObject *parent) : QObject(parent) {}

Season::~Season() = default;

void Season::newSeason(const QString &folder, const PageSettings &pageOptions)
{
    // With no path, save refuses until saveAs gives one.
    m_path.clear();
    m_folder = QDir(folder).absolutePath();
    // A new season starts unmodified.
    changeFile(SeasonFile::withPageOptions(pageOptions), true, false);
}

SeasonFile::ReadResult Season::open(const QString &path)
{
    SeasonFile::ReadResult read = SeasonFile::load(path);
    // On any other status the season stays as it was.
    if (read.status != SeasonFile::Status::Read)
        return read;
    const QFileInfo info(path);
    m_path = info.absoluteFilePath();
    m_folder = info.absolutePath();
    changeFile(read.file, true, false);
    return read;
}

FileWriteResult Season::save()
{
    if (m_path.isEmpty())
        return {false, NoSeasonPathReason};
    const FileWriteResult written = saveSeasonFile(m_path, m_file);
    if (written.ok)
        setModified(false);
    return written;
}

FileWriteResult Season::saveAs(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Every page is rewritten against the new folder on a copy. If any page cannot be, nothing is
    // written and the season keeps its old path.
    SeasonFile moved = m_file;
    for (SeasonEvening &evening : moved.evenings) {
        const QString relative =
            relativePage(folder, QDir(m_folder).absoluteFilePath(evening.page));
        if (relative.isEmpty())
            return {false, evening.page + QStringLiteral(": ") + NoRelativePathReason};
        evening.page = relative;
    }
    const FileWriteResult written = saveSeasonFile(path, moved);
    if (!written.ok)
        return written;
    // Page keys are absolute paths, so the pages in m_kept still match their evenings from the new
    // folder.
    m_path = info.absoluteFilePath();
    m_folder = folder;
    m_file = moved;
    setModified(false);
    Q_EMIT eveningsChanged();
    Q_EMIT fileChanged();
    return written;
}

void Season::setTitle(const QString &title)
{
    if (title == m_file.title)
        return;
    m_file.title = title;
    setModified(true);
    Q_EMIT fileChanged();
}

QString Season::eveningPath(int index) const
{
    return QDir::toNativeSeparators(QDir(m_folder).absoluteFilePath(m_file.evenings[index].page));
}

QString Season::eveningLabel(int index) const
{
    const SeasonEvening &evening = m_file.evenings[index];
    if (!evening.label.isEmpty())
        return evening.label;
    // A label set by hand wins; otherwise the page's title once it has been read, else empty.
    const auto kept = m_kept.value(pageKey(index));
    return kept && kept->load.ok ? kept->load.page.title : QString();
}

EveningState Season::eveningState(int index) const
{
    EveningState state;
    const auto kept = m_kept.value(pageKey(index));
    if (!kept)
        return state;
    if (!kept->load.ok) {
        state.status = EveningState::Status::Unreadable;
        state.reason = kept->load.reason;
        return state;
    }
    state.status = EveningState::Status::Read;
    for (const PageGame &game : kept->load.page.games) {
        // Counts exactly the games that addGame flags neither for an unreadable total nor for an
        // empty name.
        if (game.counts() && !game.ownKey.isEmpty())
            ++state.games;
    }
    state.checks = int(kept->load.page.checks.size());
    return state;
}

Season::AddResult Season::addEvening(const QString &path, const QDate &date)
{
    AddResult result;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString relative = relativePage(m_folder, absolute);
    if (relative.isEmpty()) {
        result.refused << QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                              NoRelativePathReason;
        return result;
    }
    for (const SeasonEvening &evening : std::as_const(m_file.evenings)) {
        // Compared after cleaning, so "a/../b.html" and "b.html" are one page.
        if (QDir::cleanPath(evening.page) == QDir::cleanPath(relative)) {
            result.refused << QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                                  AlreadyInSeasonReason;
            return result;
        }
    }
    SeasonFile file = m_file;
    // Until readPages runs, m_kept may hold no page for this evening, and pages() gives null for
    // it.
    file.evenings.append({relative, date, {}});
    changeFile(file, true);
    result.added = 1;
    return result;
}

Season::AddResult Season::addEvenings(const QStringList &paths)
{
    AddResult result;
    for (const QString &path : paths) {
        const AddResult one = addEvening(path, eveningDate(path));
        result.added += one.added;
        result.refused << one.refused;
    }
    return result;
}

void Season::removeEvening(int index)
{
    if (index < 0 || index >= eveningCount())
        return;
    SeasonFile file = m_file;
    file.evenings.removeAt(index);
    changeFile(file, true);
}

void Season::setEveningDate(int index, const QDate &date)
{
    if (index < 0 || index >= eveningCount() || !date.isValid() ||
        m_file.evenings[index].date == date)
        return;
    SeasonFile file = m_file;
    file.evenings[index].date = date;
    changeFile(file, true);
}

void Season::setEveningLabel(int index, const QString &label)
{
    if (index < 0 || index >= eveningCount() || m_file.evenings[index].label == label)
        return;
    SeasonFile file = m_file;
    file.evenings[index].label = label;
    changeFile(file, true);
}

void Season::setMinimumGames(int games)
{
    SeasonFile file = m_file;
    // Negative counts become 0. An unchanged count changes nothing, not even the modified flag.
    file.minimumGames = std::max(0, games);
    if (file.minimumGames != m_file.minimumGames)
        changeFile(file, false);
}

void Season::setHandicap(const HandicapRule &rule)
{
    SeasonFile file = m_file;
    file.handicap = rule;
    file.handicap.basis = std::clamp(rule.basis, 0, HandicapRule::HighestBasis);
    file.handicap.percent = std::clamp(rule.percent, 0, HandicapRule::HighestPercent);
    file.handicap.cap = std::max(0, rule.cap);
    if (!(file.handicap == m_file.handicap))
        changeFile(file, false);
}

bool Season::mergeBowlers(const QStringList &keys)
{
    QList<const BowlerFigures *> bowlers;
    for (const QString &key : keys) {
        const int index = m_figures.bowlerIndex(key);
        // Unknown keys are skipped, and so are keys naming a bowler already taken. Fewer than two
        // distinct bowlers means no merge.
        if (index >= 0 && !bowlers.contains(&m_figures.standings[index]))
            bowlers << &m_figures.standings[index];
    }
    if (bowlers.size() < 2)
        return false;

    SeasonFile file = m_file;
    // Built from the groups as they were before the merge, to find which bowler each entering
    // average's name belonged to.
    const BowlerIdentity identity(file.sameBowler);
    QStringList group;
    QList<int> oldGroups;
    std::optional<int> enteringAverage;
    QStringList mergedKeys;
    for (const BowlerFigures *bowler : std::as_const(bowlers)) {
        // The first bowler's first name comes first, so the group keeps its key.
        if (bowler->group >= 0) {
            oldGroups << bowler->group;
            for (const QString &name : file.sameBowler[bowler->group]) {
                if (!group.contains(name))
                    group << name;
            }
        }
        for (const QString &name : bowler->spellings) {
            if (!group.contains(name))
                group << name;
        }
        // The first entering average the bowlers give, in key order, is the one kept.
        if (!enteringAverage)
            enteringAverage = bowler->enteringAverage;
        mergedKeys << bowler->key;
    }
    // Groups are removed from the highest index down so that each removal leaves the lower indices
    // in place. Removing groups 1 and 3 in the order 1 then 3 would take out the old group 4.
    std::sort(oldGroups.begin(), oldGroups.end(), std::greater<>());
    for (const int old : std::as_const(oldGroups))
        file.sameBowler.removeAt(old);
    file.sameBowler.append(group);
    // Each spelling of a merged bowler may have had its own average. All are removed, and the kept
    // one is stored under the group's first name, whose key becomes the group's key.
    for (auto it = file.enteringAverages.begin(); it != file.enteringAverages.end();) {
        if (mergedKeys.contains(identity.keyOf(it.key())))
            it = file.enteringAverages.erase(it);
        else
            ++it;
    }
    if (enteringAverage)
        file.enteringAverages.insert(group.first(), *enteringAverage);
    changeFile(file, false);
    return true;
}

bool Season::splitBowler(const QString &key)
{
    // Only a bowler built from a group can be split; removing the group gives each name back its
    // own key.
    const int group = BowlerIdentity(m_file.sameBowler).groupOf(key);
    if (group < 0)
        return false;
    SeasonFile file = m_file;
    file.sameBowler.removeAt(group);
    changeFile(file, false);
    return true;
}

void Season::setEnteringAverage(const QString &key, std::optional<int> average)
{
    SeasonFile file = m_file;
    const BowlerIdentity identity(file.sameBowler);
    for (auto it = file.enteringAverages.begin(); it != file.enteringAverages.end();) {
        // Every name that maps to this bowler loses its average, so the bowler ends with at most
        // one entry; a missing average just clears them.
        if (identity.keyOf(it.key()) == key)
            it = file.enteringAverages.erase(it);
        else
            ++it;
    }
    if (average) {
        const int index = m_figures.bowlerIndex(key);
        // Stored under the bowler's shown name when the bowler is in the standings, otherwise
        // under the key itself, clamped to 0 to HighestAverage.
        const QString name = index >= 0 ? m_figures.standings[index].name : key;
        file.enteringAverages.insert(name, std::clamp(*average, 0, SeasonFile::HighestAverage));
    }
    if (!(file.enteringAverages == m_file.enteringAverages))
        changeFile(file, false);
}

int Season::pagesToRead() const
{
    int count = 0;
    for (int i = 0; i < eveningCount(); ++i) {
        const auto kept = m_kept.value(pageKey(i));
        if (!kept || isStale(kept->load, pageKey(i)))
            ++count;
    }
    return count;
}

bool Season::readPages(const Progress &progress)
{
    QStringList toRead;
    for (int i = 0; i < eveningCount(); ++i) {
        const QString key = pageKey(i);
        const auto kept = m_kept.value(key);
        // Each path is read once, even when two evenings name the same page.
        if ((!kept || isStale(kept->load, key)) && !toRead.contains(key))
            toRead << key;
    }
    const int total = int(toRead.size());
    // A progress callback that returns false stops the read; here that happens before anything is
    // read.
    if (progress && !progress(0, total))
        return false;
    // Pages are read side by side: parsing is most of the time a season takes.
    std::vector<std::shared_ptr<KeptPage>> read(size_t(total), nullptr);
    const int done = runOnWorkers(
        total,
        [&](int item) {
            auto kept = std::make_shared<KeptPage>();
            kept->load = loadEveningPage(toRead[item]);
            // Each item writes only its own slot, so the workers never share an element.
            read[size_t(item)] = std::move(kept);
        },
        [&](int doneSoFar) { return !progress || progress(doneSoFar, total); });
    // An item not reached before stopping stays null and leaves any older kept page in place.
    for (int item = 0; item < total; ++item) {
        if (read[size_t(item)])
            m_kept.insert(toRead[item], read[size_t(item)]);
    }
    const bool finished = done == total;
    if (finished && progress)
        progress(total, total);
    // Figures are recomputed whenever anything was due to be read, even if the read stopped early.
    if (total > 0) {
        recompute();
        Q_EMIT eveningsChanged();
    }
    return finished;
}

QList<const EveningPage *> Season::pages() const
{
    QList<const EveningPage *> pages;
    pages.reserve(eveningCount());
    for (int i = 0; i < eveningCount(); ++i) {
        const auto kept = m_kept.value(pageKey(i));
        // One entry per evening, in order, null where the page was not read or failed to load.
        pages << (kept && kept->load.ok ? &kept->load.page : nullptr);
    }
    return pages;
}

SeasonPagesResult Season::writePages() const
{
    for (int i = 0; i < eveningCount(); ++i) {
        const auto kept = m_kept.value(pageKey(i));
        // Pages are written only when every evening was read; the first one that was not is
        // reported with its reason.
        if (!kept || !kept->load.ok) {
            SeasonPagesResult result;
            result.folder = QDir::toNativeSeparators(m_folder);
            result.failedPath = eveningPath(i);
            result.reason = kept ? kept->load.reason : PageNotReadReason;
            return result;
        }
    }
    return writeSeasonPages(m_folder, m_file, pages(), m_figures);
}

FileWriteResult Season::writeCsv(const QString &path) const
{
    return writeStandingsCsv(path, m_figures);
}

void Season::changeFile(const SeasonFile &file, bool eveningsChanged, bool modified)
{
    // m_file is set first because recompute reads it through pages() and computeSeason.
    m_file = file;
    setModified(modified);
    recompute();
    if (eveningsChanged)
        Q_EMIT this->eveningsChanged();
    Q_EMIT fileChanged();
}

void Season::recompute()
{
    m_figures = computeSeason(m_file, pages());
    Q_EMIT figuresChanged();
}

void Season::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

QString Season::pageKey(int index) const
{
    // The cleaned absolute path is both the key into m_kept and the path loadEveningPage reads.
    return QDir::cleanPath(QDir(m_folder).absoluteFilePath(m_file.evenings[index].page));
}

} // namespace pinrolla
