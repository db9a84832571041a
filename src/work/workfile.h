#pragma once

#include "work.h"

#include "files/safefile.h"

#include <QByteArray>
#include <QString>

namespace pinrolla {

inline const QString WorkFileSuffix = QStringLiteral("pinrolla");
inline const QString WorkFileFilter = QStringLiteral(u"Pinrolla 作業ファイル (*.pinrolla)");
inline const QString WorkNotSavedMessage = QStringLiteral(u"ファイルを保存できませんでした。");
inline const QString WorkNotReadMessage = QStringLiteral(u"作業ファイルを読み込めませんでした。");
inline const QString NotAWorkFileReason =
    QStringLiteral(u"Pinrolla の作業ファイルではありません。");
// Followed by the file's version number.
inline const QString NewerWorkFileReason =
    QStringLiteral(u"新しい版の Pinrolla で保存された作業ファイルです。版: ");

// A work file: UTF-8 JSON with a format name and a version number. Every text is kept
// exactly as the controls hold it, line breaks and all.
struct WorkFile
{
    static constexpr int Version = 1;

    Work work;
    // Recovery only: whether the work has been saved to a work file or written as a
    // page since its last change. A work file saved by the user is settled.
    bool settled = true;

    QByteArray toJson() const;

    enum class Status
    {
        Read,
        NotAWorkFile,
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
    QString reason; // for the user, when not read
};

// `path`, with ".pinrolla" added when its name has no suffix of its own.
QString withWorkFileSuffix(const QString &path);

// Writes `file` to `path` through the safe writer: an older file survives a failure.
FileWriteResult saveWorkFile(const QString &path, const WorkFile &file);

// The message for a failed save or load: the message, CR LF, the path, CR LF, the reason.
QString workFileMessage(const QString &message, const QString &path, const QString &reason);

} // namespace pinrolla
