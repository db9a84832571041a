#pragma once

#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pinrolla {

// Whether `path` is `top` itself or lies below it, both written with `separator`.
bool isAtOrBelow(const QString &path, const QString &top, QChar separator = QDir::separator());

// The volumes the chooser's drive list offers.
class Volumes
{
public:
    virtual ~Volumes() = default;
    // Root paths in native notation, in the order of the drive list.
    virtual QStringList roots() const = 0;
    // Whether the volume can be read right now (a drive without a medium cannot).
    virtual bool isReady(const QString &root) const = 0;
};

// On Windows the drive letters; elsewhere the mounted, readable volumes with "/" first.
class SystemVolumes final : public Volumes
{
public:
    QStringList roots() const override;
    bool isReady(const QString &root) const override;
};

// The base directory chooser without its widgets: the current values of the drive list,
// the directory list, the file list and the path box, and the change handlers that keep
// them and the process's current directory in step. Setting a list's value to a different
// one runs that list's change handler at once, inside the caller.
//
// Paths are absolute, canonical and in native notation.
class DirectoryChooser
{
public:
    // Starts from the process's current directory. Without `volumes` the system's are used.
    explicit DirectoryChooser(std::unique_ptr<Volumes> volumes = {});

    QStringList volumeRoots() const { return m_roots; }
    // The volume holding `path`: the listed root with the longest match, else the first.
    QString volumeOf(const QString &path) const;

    QString drive() const { return m_drive; }
    QString directory() const { return m_directory; }
    // The top of the directory tree: the selected drive, unless the shown directory lies
    // elsewhere (a drive that was not ready), then the volume of the shown directory.
    QString treeRoot() const;
    QString fileListPath() const { return m_fileListPath; }
    QStringList fileNames() const { return m_fileNames; }
    QString pathText() const { return m_pathText; }

    // The drive list's value. A different volume moves the directory list to that drive's
    // own current directory (a drive letter), or to the directory last shown on it in this
    // chooser, or to its root; a volume that is not ready leaves the directory where it was.
    void setDrive(const QString &root);
    // The directory list's value; false, changing nothing, when `path` is no directory.
    bool setDirectory(const QString &path);
    // What the user typed into the path box; nothing reacts to it until Enter or "Ｏ　Ｋ".
    void setPathText(const QString &text) { m_pathText = text; }

    // Enter in the path box: moves every list to the typed directory. False, changing
    // nothing, when the text names no existing directory.
    bool goToTypedPath();
    // "ﾃﾞｨｽｸﾄｯﾌﾟ Dir": false, changing nothing, when there is no desktop folder.
    bool jumpToDesktop();
    // "Ｏ　Ｋ": makes the typed directory current, hands the path box's text to
    // `setBaseDirectory` and stores the current directory as the base directory.
    // False, writing nothing, when the path box names no existing directory.
    bool confirm(const std::function<void(const QString &)> &setBaseDirectory);

private:
    void directoryChanged();
    void driveChanged();
    void jumpTo(const QString &directory);

    std::unique_ptr<Volumes> m_volumes;
    QStringList m_roots;
    QString m_drive;
    QString m_directory;
    QString m_fileListPath;
    QStringList m_fileNames;
    QString m_pathText;
    QHash<QString, QString> m_lastDirectoryOnVolume;
};

} // namespace pinrolla
