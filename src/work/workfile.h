#pragma once

#include "work.h"

#include "files/safefile.h"

#include <QByteArray>
#include <QString>

namespace pinrolla {

inline const QString WorkFileSuffix = QStringLiteral("pinrolla");
inline const QString NotAWorkFileReason =
    QStringLiteral(u"Pinrolla の作業ファイルではありません。");
inline const QString DamagedWorkFileReason = QStringLiteral(u"作業ファイルが壊れています。");
// Followed by the file's version number.
inline const QString NewerWorkFileReason =
    QStringLiteral(u"新しい版の Pinrolla で保存された作業ファイルです。版: ");

// A work file: UTF-8 JSON with a format name and a version number. Every text is kept
// exactly as the window holds it, line breaks and all. Version 1 files, whose keys were
// the window's control names, are still read; only version 2 is written.
struct WorkFile
{
    static constexpr int Version = 2;
    // Large enough for the longest table anyone keys in an evening many times over; a
    // larger file is refused before it is read.
    static constexpr qint64 SizeLimit = qint64(256) * 1024 * 1024;

    Work work;
    // Recovery only: whether the work has been saved to a work file or written as a
    // page since its last change. A work file saved by the user is settled.
    bool settled = true;

    QByteArray toJson() const;

    enum class Status
    {
        Read,
        NotAWorkFile,
        Damaged, // it names itself a work file, but its content is broken
        NewerVersion,
        Unreadable, // the file itself could not be read
    };
    struct ReadResult;
    static ReadResult fromJson(const QByteArray &bytes);
    static ReadResult load(const QString &path);
};

struct WorkFile::ReadResult
{
    Status status = Status::NotAWorkFile;
    WorkFile file;  // only with Status::Read
    QString reason; // why it was not read
};

// `path`, with ".pinrolla" added unless its name already ends in it.
QString withWorkFileSuffix(const QString &path);

// Writes `file` to `path` through the safe writer: an older file survives a failure.
FileWriteResult saveWorkFile(const QString &path, const WorkFile &file);

} // namespace pinrolla
