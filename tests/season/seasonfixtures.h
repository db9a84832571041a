#pragma once

// Evenings' pages made by the program itself, and games written in a short notation.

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
