#pragma once

#include "workfile.h"

#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace pinrolla {

// Keeps the work in a recovery file, so that a crash, a kill or a closed window loses
// nothing. Each change is written at most `delay` after it, coalesced with the changes
// that follow it; saving to a work file or writing the page marks the work settled,
// and settled work is never offered back.
class WorkKeeper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkKeeper)

public:
    // `snapshot` gives the current work whenever the keeper writes it.
    WorkKeeper(const QString &folder, std::function<Work()> snapshot, QObject *parent = nullptr);

    static QString defaultFolder(); // the per-user data folder
    ~WorkKeeper() override;

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    // Takes a recovery file of the folder that no other running Pinrolla keeps: the
    // first one ("recovery.pinrolla") unless another window of the program has it, then
    // "recovery-2.pinrolla" and so on. False when none can be taken.
    bool claim();
    QString recoveryPath() const;
    QString previousPath() const; // the one copy set aside

    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    // Off, the keeper writes nothing; the state still follows the changes.
    void setEnabled(bool enabled);

    // The work has changed: it is unsettled, and written before long.
    void changed();
    // The work was saved to a work file or written as a page: it is settled, and the
    // recovery file says so at once.
    void settled();
    // The work has changes that were neither saved nor written.
    bool hasUnsettledChanges() const { return m_unsettled; }
    // Writes a pending change now.
    void flush();

    // At start-up: unsettled work left by an earlier run, if any. A recovery file that
    // cannot be read is set aside, and nothing is offered.
    std::optional<Work> unsettledWork();
    // Moves the recovery file aside as the one previous copy, replacing an older one.
    void setAside();

Q_SIGNALS:
    // The first failed write of this run only: the folder and the system's reason.
    void writeFailed(const QString &folder, const QString &reason);

private:
    void write();

    QString m_folder;
    int m_slot = 1;
    std::unique_ptr<QLockFile> m_lock;
    std::function<Work()> m_snapshot;
    QTimer m_timer;
    bool m_enabled = true;
    bool m_unsettled = false;
    bool m_failureReported = false;
};

} // namespace pinrolla
