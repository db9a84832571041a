#include "chooser.h"

#include "currentdir.h"
#include "dirs.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace pinrolla {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

// The canonical native path of `path` when it names an existing directory, else empty.
// Relative paths count from the current directory.
QString existingDirectory(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isDir())
        return {};
    return QDir::toNativeSeparators(info.canonicalFilePath());
}

QStringList readFileNames(const QString &directory)
{
    if (directory.isEmpty())
        return {};
    return QDir(directory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

bool isAtOrBelow(const QString &path, const QString &top, QChar separator)
{
    if (top.isEmpty() || path.isEmpty())
        return false;
    if (path.compare(top, PathCase) == 0)
        return true;
    const QString prefix = top.endsWith(separator) ? top : top + separator;
    return path.startsWith(prefix, PathCase);
}

QStringList SystemVolumes::roots() const
{
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo &drive : QDir::drives())
        roots.append(QDir::toNativeSeparators(drive.absoluteFilePath()));
#else
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        if (!roots.contains(root))
            roots.append(root);
    }
    roots.removeAll(QStringLiteral("/"));
    std::sort(roots.begin(), roots.end());
    // Every path lies on "/" when no other volume claims it, so it is always offered.
    roots.prepend(QStringLiteral("/"));
#endif
    return roots;
}

bool SystemVolumes::isReady(const QString &root) const
{
    if (!QFileInfo(root).isDir())
        return false;
    const QStorageInfo volume(root);
    if (!volume.isValid() || !volume.isReady())
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    // An unmounted volume leaves its empty mount point behind on the volume above it.
    return QDir::toNativeSeparators(volume.rootPath()) == root;
#endif
}

DirectoryChooser::DirectoryChooser(std::unique_ptr<Volumes> volumes)
    : m_volumes(volumes ? std::move(volumes) : std::make_unique<SystemVolumes>()),
      m_roots(m_volumes->roots())
{
    m_directory = existingDirectory(currentDirectory());
    m_drive = volumeOf(m_directory);
    m_pathText = m_directory;
    m_fileListPath = m_directory;
    m_fileNames = readFileNames(m_fileListPath);
    if (!m_directory.isEmpty())
        m_lastDirectoryOnVolume.insert(m_drive, m_directory);
}

QString DirectoryChooser::volumeOf(const QString &path) const
{
    QString best;
    for (const QString &root : m_roots) {
        if (isAtOrBelow(path, root) && root.size() > best.size())
            best = root;
    }
    return best.isEmpty() ? m_roots.value(0) : best;
}

QString DirectoryChooser::treeRoot() const
{
    if (isAtOrBelow(m_directory, m_drive))
        return m_drive;
    return volumeOf(m_directory);
}

void DirectoryChooser::setDrive(const QString &root)
{
    if (root == m_drive)
        return;
    m_drive = root;
    driveChanged();
}

bool DirectoryChooser::setDirectory(const QString &path)
{
    const QString directory = existingDirectory(path);
    if (directory.isEmpty())
        return false;
    if (directory == m_directory)
        return true;
    m_directory = directory;
    directoryChanged();
    return true;
}

void DirectoryChooser::directoryChanged()
{
    m_pathText = m_directory;
    m_fileListPath = m_directory;
    changeDrive(m_directory);
    changeDirectory(m_directory);
    m_fileNames = readFileNames(m_fileListPath);
    m_lastDirectoryOnVolume.insert(volumeOf(m_directory), m_directory);
}

void DirectoryChooser::driveChanged()
{
    // A volume that is not ready keeps the directory list where it was; the two steps
    // after it then make the old directory current again.
    if (m_volumes->isReady(m_drive)) {
        // A drive letter has its own current directory, kept by the process across
        // choosers; other volumes show the directory last shown on them here.
        QString own = driveDirectory(m_drive);
        if (own.isEmpty())
            own = m_lastDirectoryOnVolume.value(m_drive);
        if (!setDirectory(own))
            setDirectory(m_drive);
    }
    changeDrive(m_directory);
    changeDirectory(m_directory);
}

void DirectoryChooser::jumpTo(const QString &directory)
{
    changeDrive(directory);
    changeDirectory(directory);
    setDirectory(directory);
    setDrive(volumeOf(directory));
}

bool DirectoryChooser::goToTypedPath()
{
    const QString directory = existingDirectory(m_pathText);
    if (directory.isEmpty())
        return false;
    jumpTo(directory);
    // The typed spelling ("..", a trailing separator, a link) gives way to the path the
    // directory list and the current directory agree on.
    m_pathText = m_directory;
    return true;
}

bool DirectoryChooser::jumpToDesktop()
{
    const QString desktop = existingDirectory(desktopDirectory());
    if (desktop.isEmpty())
        return false;
    jumpTo(desktop);
    return true;
}

bool DirectoryChooser::confirm(const std::function<void(const QString &)> &setBaseDirectory)
{
    if (!goToTypedPath())
        return false;
    if (setBaseDirectory)
        setBaseDirectory(m_pathText);
    saveBaseDirectory(ApplicationName);
    return true;
}

} // namespace pinrolla
