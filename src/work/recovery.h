#pragma once

#include "workfile.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace pinrolla {

class SlotLock;
class RecoveryWriter;

// Keeps the work in a recovery file, so that a crash, a kill or a closed window loses
// nothing. Each change is written at most `delay` after it, coalesced with the changes
// that follow it; saving to a work file or writing the page marks the work settled,
// and settled work is never offered back.
//
// The window's thread only takes a snapshot of the work, which costs next to nothing;
// the file is built and written on a thread of the keeper's own, one write at a time,
// and a newer snapshot replaces one still waiting.
class WorkKeeper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkKeeper)

public:
    // `snapshot` gives the current work whenever the keeper writes it, on the keeper's
    // (the window's) thread; it must still work while the keeper is destroyed.
    WorkKeeper(const QString &folder, std::function<Work()> snapshot, QObject *parent = nullptr);

    static QString defaultFolder(); // the per-user data folder
    // Writes a pending change and waits for the last write, as flush() does.
    ~WorkKeeper() override;

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    // Takes a recovery file of the folder that no other running Pinrolla keeps: the
    // first one ("recovery.pinrolla") unless another program has it, then
    // "recovery-2.pinrolla" and so on. Its lock is one the system lets go of when the
    // program ends, however it ends. False when none can be taken. The first write
    // claims one if this was not called.
    bool claim();
    QString recoveryPath() const;
    // Where this keeper last set a recovery file aside; empty when it has set none aside.
    QString previousPath() const { return m_previousPath; }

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
    // Writes a pending change now, and returns once every write has ended.
    void flush();

    // At start-up: the most recent unsettled work that earlier runs left in the folder
    // and no running program keeps, if any; the keeper then keeps its file. Every other
    // such work is set aside (otherWorkSetAside), and so is any recovery file that cannot
    // be read, quietly. Nothing is removed.
    std::optional<Work> unsettledWork();
    // The copies unsettledWork() set aside of other unsettled work, to be told the user.
    QStringList otherWorkSetAside() const { return m_otherWorkSetAside; }
    // Moves the recovery file aside under a name of its own, beside it: its date and
    // time, and a number if that is taken. Never replaces a file. The new path, or an
    // empty text when it could not be moved.
    QString setAside();

Q_SIGNALS:
    // The first failed write of this run only: the folder and the system's reason.
    void writeFailed(const QString &folder, const QString &reason);

private:
    void write();
    void reportFailure(const QString &folder, const QString &reason);
    QString slotPath(int slot, const QString &suffix) const;
    QString setAside(const QString &path);

    QString m_folder;
    int m_slot = 1;
    std::unique_ptr<SlotLock> m_lock;
    QString m_claimFailure;
    std::function<Work()> m_snapshot;
    QTimer m_timer;
    bool m_enabled = true;
    bool m_unsettled = false;
    bool m_failureReported = false;
    QString m_previousPath;
    QStringList m_otherWorkSetAside;
    // Declared last: it is gone, its last write ended, before the lock is let go.
    std::unique_ptr<RecoveryWriter> m_writer;
};

} // namespace pinrolla
