#pragma once

#include <QByteArray>
#include <QString>

namespace pinrolla {

struct FileReadResult
{
    bool ok = false;
    QByteArray bytes;
    QString reason; // on failure, why (fileErrorReason or one of the reasons below)
};

// Reads the whole of `path` when it is a regular file of at most `limit` bytes.
//
// Anything else is refused with "通常のファイルではありません。" before a byte is read: a
// folder, a FIFO, a device such as /dev/zero, a socket. The check never blocks: on Linux
// the file is opened with O_NONBLOCK and examined with fstat (a FIFO without a writer would
// otherwise hang the open); on Windows a device name such as NUL or CON is refused
// unopened, and the type of anything else is asked of the open handle.
//
// A larger file is refused before it is read, with its size and the limit in the reason
// ("ファイルが大きすぎます（1,234 バイト、上限 1,000 バイト）。"), and so is one that grows
// past the limit while it is read. A missing file gives "ファイルが見つかりません。", a
// missing folder on the way "フォルダが見つかりません。", other failures fileErrorReason.
FileReadResult readRegularFile(const QString &path, qint64 limit);

} // namespace pinrolla
