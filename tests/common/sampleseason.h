#pragma once

// A league's season of evening pages, keyed through the program's own session and
// written by its own page writer: for the season window's benchmark and pictures.

#include "page/cp932.h"
#include "page/pagewriter.h"
#include "work/session.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <random>

namespace fixtures {

inline const QStringList &leagueBowlers()
{
    static const QStringList names{
        QStringLiteral(u"山田 太郎"), QStringLiteral(u"鈴木 一郎"), QStringLiteral(u"佐藤 花子"),
        QStringLiteral(u"高橋 健"),   QStringLiteral(u"田中 美咲"), QStringLiteral(u"伊藤 誠"),
        QStringLiteral(u"渡辺 由美"), QStringLiteral(u"中村 大輔"), QStringLiteral(u"小林 直子"),
        QStringLiteral(u"加藤 翔"),   QStringLiteral(u"吉田 恵"),   QStringLiteral(u"山本 浩二"),
        QStringLiteral(u"松本 彩"),   QStringLiteral(u"井上 剛"),   QStringLiteral(u"木村 真理"),
        QStringLiteral(u"林 拓也"),   QStringLiteral(u"清水 愛"),   QStringLiteral(u"山口 修"),
        QStringLiteral(u"森 千尋"),   QStringLiteral(u"池田 隆"),   QStringLiteral(u"橋本 舞"),
        QStringLiteral(u"阿部 亮"),   QStringLiteral(u"石川 陽子"), QStringLiteral(u"前田 聡"),
    };
    return names;
}

// The keys of one game as typed into the throw boxes: "." a strike or a spare, digits
// the pins ("0" a gutter or a miss), "\r" to score it. A better bowler strikes and
// spares more often.
inline QString randomGameKeys(std::mt19937 &random, double skill)
{
    std::uniform_real_distribution<double> chance(0, 1);
    const auto firstBall = [&]() {
        if (chance(random) < 0.12 + 0.35 * skill)
            return 10;
        std::uniform_int_distribution<int> pins(skill > 0.5 ? 6 : 4, 9);
        return pins(random);
    };
    const auto secondBall = [&](int standing) {
        if (chance(random) < 0.3 + 0.5 * skill)
            return standing;
        std::uniform_int_distribution<int> pins(0, standing - 1);
        return pins(random);
    };
    const auto key = [](int pins, bool clears) {
        return clears ? QStringLiteral(".") : QString::number(pins);
    };
    QString keys;
    for (int frame = 0; frame < 9; ++frame) {
        const int first = firstBall();
        keys += key(first, first == 10);
        if (first < 10) {
            const int second = secondBall(10 - first);
            keys += key(second, first + second == 10);
        }
    }
    // The tenth frame: a strike or a spare earns a third throw.
    const int first = firstBall();
    keys += key(first, first == 10);
    if (first == 10) {
        const int second = firstBall();
        keys += key(second, second == 10);
        const int third = second == 10 ? firstBall() : secondBall(10 - second);
        keys += key(third, second == 10 ? third == 10 : second + third == 10);
    } else {
        const int second = secondBall(10 - first);
        keys += key(second, first + second == 10);
        if (first + second == 10) {
            const int third = firstBall();
            keys += key(third, third == 10);
        }
    }
    return keys + QStringLiteral("\r");
}

// Writes `evenings` weekly pages from 2026-04-03 into `folder`, named by their dates
// (2026-04-03.html), each with `gamesEach` games of `perEvening` bowlers taken in turn
// from the league's; returns the paths in date order, or nothing when a page could not
// be written.
inline QStringList writeSampleSeason(const QString &folder, int evenings, int perEvening = 20,
                                     int gamesEach = 3, unsigned seed = 2026)
{
    std::mt19937 random(seed);
    const QStringList &bowlers = leagueBowlers();
    QStringList paths;
    const QDate first(2026, 4, 3);
    for (int evening = 0; evening < evenings; ++evening) {
        pinrolla::Session session;
        for (int b = 0; b < perEvening; ++b) {
            const int who = (evening * 5 + b) % int(bowlers.size());
            const double skill = double(who % 8) / 7.0;
            for (int game = 0; game < gamesEach; ++game) {
                session.setBowler(bowlers[who]);
                session.setFocus(pinrolla::FocusTarget::throwBox(0));
                session.type(randomGameKeys(random, skill));
                session.makeRows();
                session.appendGame();
                session.clear();
            }
        }
        pinrolla::PageSettings settings;
        const QDate date = first.addDays(7 * evening);
        settings.fileName = date.toString(Qt::ISODate) + QStringLiteral(".html");
        settings.title = QStringLiteral(u"第%1回 月例会").arg(evening + 1);
        settings.background = pinrolla::Background::SkyBlue;
        const QString path = QDir(folder).filePath(settings.fileName);
        QFile page(path);
        const QByteArray bytes =
            pinrolla::encodeCp932(pinrolla::pageText(settings, session.table()));
        if (!page.open(QIODevice::WriteOnly) || page.write(bytes) != bytes.size())
            return {};
        paths << path;
    }
    return paths;
}

} // namespace fixtures
