#include "recovery.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pinrolla {

WorkKeeper::WorkKeeper(const QString &folder, std::function<Work()> snapshot, QObject *parent)
    : QObject(parent), m_folder(folder), m_snapshot(std::move(snapshot))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WorkKeeper::write);
}

QString WorkKeeper::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

WorkKeeper::~WorkKeeper() = default;

void WorkKeeper::setFolder(const QString &folder)
{
    m_lock.reset();
    m_slot = 1;
    m_folder = folder;
}

bool WorkKeeper::claim()
{
    constexpr int Slots = 9;
    if (!QDir().mkpath(m_folder))
        return false;
    for (int slot = 1; slot <= Slots; ++slot) {
        const QString name = slot == 1 ? QStringLiteral("recovery.lock")
                                       : QStringLiteral("recovery-%1.lock").arg(slot);
        auto lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(name));
        // A lock left by a program that was killed is stale and taken over.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_slot = slot;
            m_lock = std::move(lock);
            return true;
        }
    }
    return false;
}

QString WorkKeeper::recoveryPath() const
{
    const QString name =
        m_slot == 1 ? QStringLiteral("recovery.") : QStringLiteral("recovery-%1.").arg(m_slot);
    return QDir(m_folder).filePath(name + WorkFileSuffix);
}

QString WorkKeeper::previousPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("recovery-previous.") + WorkFileSuffix);
}

void WorkKeeper::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_timer.stop();
}

void WorkKeeper::changed()
{
    m_unsettled = true;
    // A change does not push a pending write further away, so a user who keys without a
    // pause is still covered every `delay`.
    if (m_enabled && !m_timer.isActive())
        m_timer.start();
}

void WorkKeeper::settled()
{
    m_unsettled = false;
    if (m_enabled)
        write();
}

void WorkKeeper::flush()
{
    if (m_timer.isActive())
        write();
}

void WorkKeeper::write()
{
    m_timer.stop();
    if (!m_enabled)
        return;
    WorkFile file;
    file.work = m_snapshot();
    file.settled = !m_unsettled;
    FileWriteResult result;
    if (!QDir().mkpath(m_folder))
        result.reason = QStringLiteral(u"フォルダを作成できませんでした。");
    else
        result = saveWorkFile(recoveryPath(), file);
    if (!result.ok && !m_failureReported) {
        m_failureReported = true;
        Q_EMIT writeFailed(QDir::toNativeSeparators(m_folder), result.reason);
    }
}

std::optional<Work> WorkKeeper::unsettledWork()
{
    if (!QFile::exists(recoveryPath()))
        return std::nullopt;
    const WorkFile::ReadResult read = WorkFile::load(recoveryPath());
    if (read.status != WorkFile::Status::Read) {
        setAside();
        return std::nullopt;
    }
    if (read.file.settled)
        return std::nullopt;
    return read.file.work;
}

void WorkKeeper::setAside()
{
    QFile::remove(previousPath());
    QFile::rename(recoveryPath(), previousPath());
}

} // namespace pinrolla
