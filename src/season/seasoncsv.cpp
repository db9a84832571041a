/*
 * Builds the standings CSV in memory and passes the bytes to writeFileSafely. Every record, the
 * header included, goes through appendRecord, which quotes each field only as needed and ends the
 * record with CR LF. After the header, the rows follow figures.standings in its order.
 */
#include "seasoncsv.h"

#include <QStringList>

namespace pinrolla {

namespace {

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes
// doubled.
QString csvField(const QString &text)
{
    // Plain text passes through unchanged. A name written A "B" becomes "A ""B""", and a text
    // holding a comma or line break is wrapped in quotes.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void appendRecord(QString &csv, const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << csvField(field);
    csv += quoted.join(u',');
    // CR LF ends every record, the last one included.
    csv += QStringLiteral("\r\n");
}

} // namespace

QByteArray standingsCsv(const SeasonFigures &figures)
{
    QString csv;
    appendRecord(csv,
                 {QStringLiteral(u"順位"), QStringLiteral(u"名前"), QStringLiteral(u"ゲーム数"),
                  QStringLiteral(u"トータルピン"), QStringLiteral(u"アベレージ"),
                  QStringLiteral(u"ハイゲーム"), QStringLiteral(u"ハイシリーズ"),
                  QStringLiteral(u"ストライク"), QStringLiteral(u"ストライク機会"),
                  QStringLiteral(u"スペア"), QStringLiteral(u"スペア機会"),
                  QStringLiteral(u"オープンフレーム"), QStringLiteral(u"ノーミスゲーム"),
                  QStringLiteral(u"最長連続ストライク"), QStringLiteral(u"初球ピン"),
                  QStringLiteral(u"初球数"), QStringLiteral(u"次回ハンディキャップ"),
                  QStringLiteral(u"HDCP込みトータル")});
    for (const BowlerFigures &bowler : figures.standings) {
        const auto number = [](qint64 value) { return QString::number(value); };
        // An unranked bowler gets an empty rank cell, and both handicap cells stay empty when the
        // season has no handicap. Every row therefore keeps the header's 18 columns.
        appendRecord(csv,
                     {bowler.ranked() ? number(bowler.rank) : QString(), bowler.name,
                      number(bowler.games), number(bowler.pins), number(bowler.average),
                      number(bowler.highGame), number(bowler.highSeries), number(bowler.strikes),
                      number(bowler.strikeChances), number(bowler.spares),
                      number(bowler.spareChances), number(bowler.openFrames),
                      number(bowler.cleanGames), number(bowler.longestStrikeRun),
                      number(bowler.firstBallPins), number(bowler.firstBalls),
                      figures.handicap ? number(bowler.nextHandicap) : QString(),
                      figures.handicap ? number(bowler.handicapTotal) : QString()});
    }
    // The UTF-8 byte-order mark comes before the text so that spreadsheet programs take the bytes
    // as UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
}

FileWriteResult writeStandingsCsv(const QString &path, const SeasonFigures &figures)
{
    return writeFileSafely(path, standingsCsv(figures));
}

} // namespace pinrolla
