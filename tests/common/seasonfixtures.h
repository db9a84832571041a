#pragma once

// Evenings' pages made by the program itself, and games written in a short notation.

#include "files/safefile.h"
#include "page/cp932.h"
#include "page/pagewriter.h"
#include "season/gamemarks.h"
#include "sheet/scoring.h"
#include "work/session.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace fixtures {

// A game as keyed into the throw boxes: "." strike or spare, "0" gutter or miss, digits,
// "\r" to score it.
struct KeyedGame
{
    QString bowler;
    QString keys;
};

// The collected table of an evening keyed through the program's own session.
inline QString eveningTable(const QList<KeyedGame> &games)
{
    pinrolla::Session session;
    for (const KeyedGame &game : games) {
        session.setBowler(game.bowler);
        session.setFocus(pinrolla::FocusTarget::throwBox(0));
        session.type(game.keys);
        session.makeRows();
        session.appendGame();
        session.clear();
    }
    return session.table();
}

// The page the program writes for those games, in code page 932.
inline QByteArray eveningPage(const QString &title, const QList<KeyedGame> &games)
{
    pinrolla::PageSettings settings;
    settings.fileName = QStringLiteral("evening.html");
    settings.title = title;
    settings.backLink = QStringLiteral("http://pinrolla.example/league/");
    settings.background = pinrolla::Background::SkyBlue;
    return pinrolla::encodeCp932(pinrolla::pageText(settings, eveningTable(games)));
}

// Writes that page as `fileName` into `folder`.
inline bool writeEveningPage(const QString &folder, const QString &fileName, const QString &title,
                             const QList<KeyedGame> &games)
{
    return pinrolla::writeFileSafely(folder + u'/' + fileName, eveningPage(title, games)).ok;
}

// Two evenings of a small league, as the program writes them, in `folder`: the first
// with three games for each of three bowlers, the second with two; one name is written
// in two ways, one holds characters a page must escape.
inline bool writeTwoEvenings(const QString &folder)
{
    const QString yamada = QStringLiteral(u"山田 太郎");
    const QString yamadaWide = QStringLiteral(u"山田　太郎");
    const QString suzuki = QStringLiteral(u"鈴木");
    const QString sato = QStringLiteral(u"佐藤 \"A&B\" <1>");
    return writeEveningPage(folder, QStringLiteral("2026-04-10.html"), QStringLiteral(u"第1回"),
                            {
                                {yamada, QStringLiteral(".7.90..08816...7.\r")},
                                {suzuki, QStringLiteral("9.9.9.9.9.9.9.9.9.9..\r")},
                                {sato, QStringLiteral("00000000000000000000\r")},
                                {yamada, QStringLiteral("............\r")},
                                {suzuki, QStringLiteral("81818181818181818181\r")},
                                {sato, QStringLiteral("7.7.7.7.7.7.7.7.7.7.7\r")},
                                {yamada, QStringLiteral("9090909090909090909.9\r")},
                                {suzuki, QStringLiteral(".72.72.72.72.72\r")},
                                {sato, QStringLiteral("54545454545454545454\r")},
                            }) &&
           writeEveningPage(folder, QStringLiteral("2026-04-17.html"), QStringLiteral(u"第2回"),
                            {
                                {yamadaWide, QStringLiteral("...........9\r")},
                                {suzuki, QStringLiteral("9.9.9.9.9.9.9.9.9.9..\r")},
                                {yamadaWide, QStringLiteral("7.7.7.7.7.7.7.7.7.7.7\r")},
                                {suzuki, QStringLiteral("00000000000000000000\r")},
                            });
}

// Marks in one character a box: "X" strike, "/" spare, "G" gutter, "-" miss, "_" the
// full-width blank, a digit its pins; missing boxes are blank.
inline pinrolla::GameMarks marksOf(const QString &notation)
{
    pinrolla::GameMarks marks;
    for (int slot = 0; slot < pinrolla::ScoreSheet::ThrowCount; ++slot) {
        const QChar c = slot < notation.size() ? notation[slot] : QChar(u'_');
        switch (c.unicode()) {
        case u'X':
            marks[slot] = pinrolla::mark::Strike;
            break;
        case u'/':
            marks[slot] = pinrolla::mark::Spare;
            break;
        case u'G':
            marks[slot] = pinrolla::mark::Gutter;
            break;
        case u'-':
            marks[slot] = pinrolla::mark::Miss;
            break;
        case u'_':
            marks[slot] = pinrolla::mark::Filler;
            break;
        default:
            marks[slot] = QString(c);
        }
    }
    return marks;
}

// The running scores and total the program's own scoring gives for the marks.
inline pinrolla::ScoreResult scoresOf(const pinrolla::GameMarks &marks,
                                      const pinrolla::GamePins &pins)
{
    pinrolla::GameMarks pinCells;
    for (int slot = 0; slot < pinrolla::ScoreSheet::ThrowCount; ++slot)
        pinCells[slot] = pins[slot] < 0 ? QString() : QString::number(pins[slot]);
    return pinrolla::calculateScores(marks, pinCells, pinrolla::RunningScores{});
}

} // namespace fixtures
