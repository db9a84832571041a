#pragma once

#include "pagesettings.h"

#include <QChar>
#include <QDir>
#include <QString>

namespace pinrolla {

// Link target of the credit line at the foot of every page.
inline const QString AuthorPageAddress =
    QStringLiteral("https://software.pinrolla.example/author/");

// The reason given when a control character is left inside the file name.
inline const QString ControlCharacterInNameReason =
    QStringLiteral(u"ファイル名に制御文字が含まれています。");
// Title used when the title field is empty or blank.
inline const QString FallbackTitle = QStringLiteral(u"ボーリングスコアＨＰ");

// Base directory + separator (unless it already ends with one) + the file name with
// white space of every kind (QChar::isSpace: tabs, line breaks, U+0020, U+3000 and the
// other Unicode spaces) trimmed from both ends.
QString pagePath(const QString &baseDirectory, const QString &fileName,
                 QChar separator = QDir::separator());

// The whole page around `table`, every line break CR LF. Takes the title as it is: the
// fallback for a blank title is applied by writePage.
QString pageText(const PageSettings &settings, const QString &table);

// The page's look, shared with every page built like it: the body start line (empty for
// Background::Unselected) and the "戻る" line (empty when the address is too short to be
// one).
QString bodyStartLine(const PageSettings &settings);
QString backLinkLine(const PageSettings &settings);

struct PageResult
{
    enum class Outcome
    {
        NeedFileName,
        Written,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    QString path;   // the page's path; empty for NeedFileName
    QString reason; // why it failed
};

// html 作成: writes the page into `baseDirectory` in code page 932 with writeFileSafely,
// so a file of the same name is replaced only once the whole page is on disk. No file name
// at all is NeedFileName; a file name with a control character left inside it after
// trimming is refused. A blank title is written as FallbackTitle, and once the page is
// written the settings' title holds it too; nothing else in `settings` changes, and
// nothing at all when the page could not be written.
PageResult writePage(const QString &baseDirectory, PageSettings &settings, const QString &table);

} // namespace pinrolla
