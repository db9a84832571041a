#pragma once

#include <QChar>
#include <QDir>
#include <QString>

namespace pinrolla {

// Link target of the credit line at the foot of every page.
inline const QString AuthorPageAddress =
    QStringLiteral("https://software.pinrolla.example/author/");

inline const QString NeedFileNameMessage =
    QStringLiteral(u"右下のｈｔｍｌファイル名を入れてください。");
inline const QString PageWrittenMessage = QStringLiteral(u"作成しました。");
// Followed by CR LF, the path, CR LF and the system's reason.
inline const QString PageNotWrittenMessage = QStringLiteral(u"ファイルを作成できませんでした。");
// The reason given when a control character is left inside the file name.
inline const QString ControlCharacterInNameReason =
    QStringLiteral(u"ファイル名に制御文字が含まれています。");
// Title used when the title field is empty or blank.
inline const QString FallbackTitle = QStringLiteral(u"ボーリングスコアＨＰ");

// The fields of the main window the page is made from.
struct PageOptions
{
    QString Label1;         // base directory
    QString Text4;          // file name
    QString Text6;          // title, also the big heading
    QString Text9;          // address of the back link
    QString Text5;          // address of the background image (Option9)
    QString Text7;          // the collected table
    int selectedOption = 1; // 1..9 for Option1..Option9, 0 for none
};

// Base directory + separator (unless it already ends with one) + the file name with
// white space of every kind (QChar::isSpace: tabs, line breaks, U+0020, U+3000 and the
// other Unicode spaces) trimmed from both ends.
QString pagePath(const QString &baseDirectory, const QString &fileName,
                 QChar separator = QDir::separator());

// The whole page, every line break CR LF. Takes the title as it is: the fallback for a
// blank title is applied by writePage.
QString pageText(const PageOptions &options);

struct PageResult
{
    enum class Outcome
    {
        NeedFileName,
        Written,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    QString message; // for a message box with a single OK button
    QString path;    // the page's path; empty for NeedFileName
};

// html 作成 (Command4): writes the page in code page 932 with writeFileSafely, so a file of
// the same name is replaced only once the whole page is on disk. A file name with a
// control character left inside it after trimming is refused. A blank title is written as
// FallbackTitle, and once the page is written Text6 holds it too; nothing else in
// `options` changes, and nothing at all when the page could not be written.
PageResult writePage(PageOptions &options);

} // namespace pinrolla
