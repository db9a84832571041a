#pragma once

#include "gamemarks.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

namespace pinrolla {

// Code page 932 bytes as text, through the project's encoding table read in reverse.
// A byte or pair the table has no character for becomes U+FFFD. Character references
// are left to the HTML parser, which decodes them as a browser does.
QString decodeCp932(QByteArrayView bytes);

// One game found on an evening's page.
struct PageGame
{
    int row = 0; // its first row, counting every row of the page's tables from 1
    QString name;
    QString ownKey;  // bowlerKey(name)
    GameMarks marks; // as the page shows them, white space trimmed
    RunningScores runningScores;
    QString totalText;
    int total = -1; // -1: the total does not read and the game does not count
    bool marksCount = false;
    GamePins pins{};         // with marksCount only
    MarkFigures markFigures; // with marksCount only

    bool counts() const { return total >= 0; }
};

// A row of an evening's page the season lists for the secretary to look at.
struct PageCheck
{
    int row = 0;
    QString text; // what is wrong, then what the row holds
};

struct EveningPage
{
    QString title;
    QList<PageGame> games;   // in page order, counted or not
    QList<PageCheck> checks; // in row order
};

// Finds the games of a page's markup with an HTML parser, as a browser reads it.
EveningPage parseEveningPage(QStringView html);
// decodeCp932, then parseEveningPage.
EveningPage readEveningPage(QByteArrayView bytes);

struct EveningPageLoad
{
    bool ok = false;
    EveningPage page;
    QString reason;  // why the file could not be read
    qint64 size = 0; // the file as it was read, to tell when it has changed
    QDateTime modified;
};

EveningPageLoad loadEveningPage(const QString &path);

// The texts of the checks.
inline const QString UnreadableRowCheck = QStringLiteral(u"読めない行です。");
inline const QString UncountedTotalCheck =
    QStringLiteral(u"合計が 0 から 300 の整数ではないため、数えません。");
inline const QString DisagreeingMarksCheck =
    QStringLiteral(u"投球と得点が合わないため、投球の集計に使いません。");
inline const QString EmptyNameCheck = QStringLiteral(u"名前がないため、数えません。");

} // namespace pinrolla
