/*
 * Builds the season's HTML pages, one summary page and one page for each bowler, from the season
 * file, the computed SeasonFigures and the read evening pages. PageBuilder collects lines ended by
 * CR LF: start writes the head, style and heading, the table functions add sections, and finish
 * closes the page and hands over the text. writeSeasonPages first checks the season page's file
 * name and that no page it will write has the same path as an evening page. It then renders all
 * pages in parallel, encodes each as CP932 and writes them one at a time with the safe writer, the
 * season page last, stopping at the first failed write.
 */
#include "seasonpages.h"

#include "workers.h"

#include "page/cp932.h"
#include "page/pagewriter.h"
#include "text/linebreaks.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace pinrolla {

namespace {

constexpr int HighestScore = 300;
const QString DateFormat = QStringLiteral("yyyy/MM/dd");

bool needsEscape(QChar c)
{
    // CR and LF are included because a page line must stay a single line; escaped turns them into
    // spaces.
    return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\r' || c == u'\n';
}

// The result is always one line, with &, <, > and " replaced by entities, so it can go inside
// element text or a double-quoted attribute.
QString escaped(const QString &text)
{
    // Most texts hold nothing to escape and are shared as they are.
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        case u'\r':
        case u'\n':
            result += u' ';
            break;
        default:
            result += c;
        }
    }
    return result;
}

// A relative link to a file: every part percent-encoded, "/" kept between them.
QString linkTo(const QString &relativePath)
{
    // Each character outside the unreserved set, except "/", is percent-encoded, non-ASCII ones as
    // UTF-8 bytes. For example, "night 1/a.html" becomes "night%201/a.html".
    return QString::fromLatin1(QUrl::toPercentEncoding(relativePath, "/"));
}

QString number(qint64 value)
{
    return QString::number(value);
}

// A coordinate with at most one decimal.
QString coordinate(double value)
{
    // The value is rounded to tenths first, so 12.34 gives 123 tenths and is written "12.3", while
    // 40.0 gives 400 and is written "40" with no decimal.
    const qint64 tenths = qRound64(value * 10);
    QString text = QString::number(tenths / 10);
    if (tenths % 10)
        text += u'.' + QString::number(std::abs(tenths % 10));
    return text;
}

QString pageTitle(const SeasonFile &file)
{
    // A title that is empty or only spaces falls back to FallbackTitle; otherwise the title is
    // used untrimmed.
    return file.title.trimmed().isEmpty() ? FallbackTitle : file.title;
}

// A page of ours, one line at a time, every line ended by CR LF.
class PageBuilder
{
public:
    void line(const QString &text)
    {
        m_text += text;
        m_text += CrLf;
    }

    void start(const SeasonFile &file, const QString &title)
    {
        // The buffer is reserved up front because a page grows line by line; 64 KiB is only an
        // initial size.
        m_text.reserve(64 * 1024);
        line(QStringLiteral("<!DOCTYPE html>"));
        line(QStringLiteral("<html lang=\"ja\">"));
        line(QStringLiteral("<head>"));
        line(QStringLiteral("<meta charset=\"Shift_JIS\">"));
        line(QStringLiteral(
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
        line(QStringLiteral("<title>") + escaped(title) + QStringLiteral("</title>"));
        line(QStringLiteral("<style>"));
        line(QStringLiteral("body{font-size:12pt;margin:8px}"));
        line(QStringLiteral("h1{text-align:center;font-size:1.6em}"));
        line(QStringLiteral("h2{font-size:1.2em;margin:1.2em 0 .4em}"));
        line(QStringLiteral("h3{font-size:1em;margin:1em 0 .3em}"));
        line(QStringLiteral(".wide{overflow-x:auto}"));
        line(QStringLiteral("table{border-collapse:collapse;margin-bottom:.5em}"));
        line(QStringLiteral("th,td{border:1px solid #808080;padding:2px 5px;white-space:nowrap}"));
        line(QStringLiteral("td{text-align:right}"));
        line(QStringLiteral("td.t,th.t{text-align:left}"));
        line(QStringLiteral("table.game td{text-align:center}"));
        line(QStringLiteral(".note{font-size:.9em}"));
        line(QStringLiteral("svg{display:block}"));
        line(QStringLiteral(".back{text-align:center}"));
        line(QStringLiteral("</style>"));
        line(QStringLiteral("</head>"));
        // bodyStartLine may give an empty line, in which case a plain body tag is written.
        const QString body = bodyStartLine(file.pageSettings());
        line(body.isEmpty() ? QStringLiteral("<body>") : body);
        line(QStringLiteral("<h1>") + escaped(title) + QStringLiteral("</h1>"));
        if (const QString back = backLinkLine(file.pageSettings()); !back.isEmpty())
            line(QStringLiteral("<div class=\"back\">") + back + QStringLiteral("</div>"));
    }

    // The collected text is moved out, so the builder is left empty and is used for only one page.
    QString finish()
    {
        line(QStringLiteral("<hr>"));
        line(QStringLiteral("<p class=\"note\" style=\"text-align:right\"><a href=\"") +
             AuthorPageAddress +
             QStringLiteral(u"\" target=\"_blank\">ぬべらツール作成(Pinrolla.exe)</a></p>"));
        line(QStringLiteral("</body>"));
        line(QStringLiteral("</html>"));
        return std::move(m_text);
    }

    void row(const QStringList &cells, const QString &tag = QStringLiteral("td"))
    {
        QString text = QStringLiteral("<tr>");
        for (const QString &cell : cells)
            text += cellMarkup(cell, tag);
        line(text + QStringLiteral("</tr>"));
    }

    // A cell whose text is already markup; a leading "\t" marks text cells.
    static QString cellMarkup(const QString &cell, const QString &tag)
    {
        // A leading tab gives the cell class "t", which the style aligns left; other cells stay
        // right-aligned. Cell text is inserted unescaped, so callers escape it first.
        if (cell.startsWith(u'\t'))
            return QStringLiteral("<%1 class=\"t\">").arg(tag) + cell.mid(1) +
                   QStringLiteral("</%1>").arg(tag);
        return u'<' + tag + u'>' + cell + QStringLiteral("</") + tag + u'>';
    }

private:
    QString m_text;
};

QString textCell(const QString &markup)
{
    return u'\t' + markup;
}

QString link(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"") + linkTo(target) + QStringLiteral("\">") + escaped(text) +
           QStringLiteral("</a>");
}

QString namesText(const QStringList &names)
{
    QStringList escapedNames;
    for (const QString &name : names)
        escapedNames << escaped(name);
    // The names are joined with the Japanese list comma, each escaped on its own.
    return escapedNames.join(QStringLiteral(u"、"));
}

QString highText(int value, const QStringList &names)
{
    // An evening with no names gets "-" instead of "0". Otherwise it reads like "245 name1、name2".
    if (names.isEmpty())
        return QStringLiteral("-");
    return number(value) + u' ' + namesText(names);
}

QString seriesText(const BowlerFigures &bowler)
{
    // This reads like "650（3G）": the series pins followed by the number of games in it.
    return QStringLiteral(u"%1（%2G）").arg(bowler.highSeries).arg(bowler.highSeriesGames);
}

QString chanceText(int made, int chances)
{
    return QStringLiteral("%1/%2").arg(made).arg(chances);
}

QString rateText(int made, int chances)
{
    const QString rate = percentText(made, chances);
    // percentText gives "-" when there are no chances, and then no "%" is added; otherwise "45.2"
    // becomes "45.2%".
    return rate == u'-' ? rate : rate + u'%';
}

QList<int> gameTotals(const BowlerFigures &bowler, const QList<const EveningPage *> &pages)
{
    QList<int> totals;
    totals.reserve(bowler.gameList.size());
    for (const GameRef &ref : bowler.gameList)
        totals << pages[ref.evening]->games[ref.game].total;
    return totals;
}

// A line's points in a box: x across the games, y from 0 at the bottom to 300.
QString pointsText(const QList<double> &values, double left, double top, double width,
                   double height)
{
    QStringList points;
    const qsizetype count = values.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Points are spread evenly from left to left + width, and a lone point sits in the middle.
        // For example, with left 2, width 96 and three games, x is 2, 50 and 98.
        const double x =
            count == 1 ? left + width / 2 : left + width * double(i) / double(count - 1);
        // Scores are clamped to 0..300 and flipped because SVG y grows downward. With top 2 and
        // height 20, a score of 150 gives y = 2 + 20 × 0.5 = 12.
        const double y =
            top + height * (1 - std::clamp(values[i], 0.0, double(HighestScore)) / HighestScore);
        points << coordinate(x) + u',' + coordinate(y);
    }
    return points.join(u' ');
}

QList<double> asDoubles(const QList<int> &values)
{
    return QList<double>(values.cbegin(), values.cend());
}

QString sparkline(const QList<int> &totals)
{
    // The 100×24 box with a 2-unit margin matches the pointsText arguments below (2, 2, 96, 20).
    return QStringLiteral("<svg class=\"spark\" width=\"100\" height=\"24\" viewBox=\"0 0 100 24\" "
                          "role=\"img\" aria-label=\"") +
           QStringLiteral(u"%1 ゲームのスコア").arg(totals.size()) +
           QStringLiteral("\"><polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1.5\" "
                          "points=\"") +
           pointsText(asDoubles(totals), 2, 2, 96, 20) + QStringLiteral("\"/></svg>");
}

void eveningsTable(PageBuilder &page, const SeasonFile &file, const SeasonFigures &figures)
{
    page.line(QStringLiteral(u"<h2>開催日</h2>"));
    page.line(QStringLiteral("<div class=\"wide\">"));
    page.line(QStringLiteral("<table id=\"evenings\">"));
    QStringList heading{QStringLiteral(u"日付"), textCell(QStringLiteral(u"見出し")),
                        QStringLiteral(u"ゲーム数"), textCell(QStringLiteral(u"ハイゲーム")),
                        textCell(QStringLiteral(u"ハイシリーズ"))};
    if (figures.handicap)
        heading << textCell(QStringLiteral(u"ハイゲーム（HDCP込み）"))
                << textCell(QStringLiteral(u"ハイシリーズ（HDCP込み）"));
    page.row(heading, QStringLiteral("th"));
    for (const EveningFigures &evening : figures.evenings) {
        const SeasonEvening &season = file.evenings[evening.evening];
        // The label is empty when neither the season nor the page gives one, and then the page's
        // path is shown as the link text.
        const QString label = evening.label.isEmpty() ? season.page : evening.label;
        QStringList cells{season.date.toString(DateFormat), textCell(link(season.page, label)),
                          number(evening.games),
                          textCell(highText(evening.highGame, evening.highGameNames)),
                          textCell(highText(evening.highSeries, evening.highSeriesNames))};
        // The two handicap columns appear only with the handicap on, matching the heading built
        // above.
        if (figures.handicap)
            cells << textCell(highText(evening.handicapHighGame, evening.handicapHighGameNames))
                  << textCell(
                         highText(evening.handicapHighSeries, evening.handicapHighSeriesNames));
        page.row(cells);
    }
    page.line(QStringLiteral("</table>"));
    page.line(QStringLiteral("</div>"));
}

void standingsTable(PageBuilder &page, const SeasonFigures &figures,
                    const QList<const EveningPage *> &pages)
{
    page.line(QStringLiteral(u"<h2>成績</h2>"));
    // The paragraph opened here is closed by the next line.
    page.line(QStringLiteral(u"<p class=\"note\" id=\"minimum\">規定ゲーム数: %1 ゲーム。"
                             u"規定ゲーム数に満たない人は順位なしで後に並びます。")
                  .arg(figures.minimumGames));
    page.line(QStringLiteral("</p>"));
    page.line(QStringLiteral("<div class=\"wide\">"));
    page.line(QStringLiteral("<table id=\"standings\">"));
    QStringList heading{QStringLiteral(u"順位"),           textCell(QStringLiteral(u"名前")),
                        QStringLiteral(u"ゲーム数"),       QStringLiteral(u"トータルピン"),
                        QStringLiteral(u"アベレージ"),     QStringLiteral(u"ハイゲーム"),
                        QStringLiteral(u"ハイシリーズ"),   QStringLiteral(u"ストライク"),
                        QStringLiteral(u"ストライク率"),   QStringLiteral(u"スペア"),
                        QStringLiteral(u"スペア率"),       QStringLiteral(u"オープンフレーム"),
                        QStringLiteral(u"ノーミスゲーム"), QStringLiteral(u"最長連続ストライク"),
                        QStringLiteral(u"初球平均")};
    if (figures.handicap)
        heading << QStringLiteral(u"次回ハンディキャップ") << QStringLiteral(u"HDCP込みトータル");
    heading << textCell(QStringLiteral(u"推移"));
    page.row(heading, QStringLiteral("th"));
    for (const BowlerFigures &bowler : figures.standings) {
        // An unranked bowler shows "-" instead of a rank, but every bowler still gets a linked
        // row.
        QStringList cells{bowler.ranked() ? number(bowler.rank) : QStringLiteral("-"),
                          textCell(link(bowlerPageName(bowler.number), bowler.name)),
                          number(bowler.games),
                          number(bowler.pins),
                          number(bowler.average),
                          number(bowler.highGame),
                          seriesText(bowler),
                          chanceText(bowler.strikes, bowler.strikeChances),
                          rateText(bowler.strikes, bowler.strikeChances),
                          chanceText(bowler.spares, bowler.spareChances),
                          rateText(bowler.spares, bowler.spareChances),
                          number(bowler.openFrames),
                          number(bowler.cleanGames),
                          number(bowler.longestStrikeRun),
                          tenthsText(bowler.firstBallPins, bowler.firstBalls)};
        if (figures.handicap)
            cells << number(bowler.nextHandicap) << number(bowler.handicapTotal);
        // Only ranked bowlers get a sparkline; the others get an empty trend cell so that the
        // columns stay aligned.
        cells << textCell(bowler.ranked() ? sparkline(gameTotals(bowler, pages)) : QString());
        page.row(cells);
    }
    page.line(QStringLiteral("</table>"));
    page.line(QStringLiteral("</div>"));
}

void handicapTable(PageBuilder &page, const SeasonFigures &figures)
{
    page.line(QStringLiteral(u"<h2>HDCP込みトータル順</h2>"));
    page.line(QStringLiteral("<div class=\"wide\">"));
    page.line(QStringLiteral("<table id=\"handicap-standings\">"));
    page.row({QStringLiteral(u"順位"), textCell(QStringLiteral(u"名前")),
              QStringLiteral(u"ゲーム数"), QStringLiteral(u"トータルピン"),
              QStringLiteral(u"HDCP込みトータル"), QStringLiteral(u"次回ハンディキャップ")},
             QStringLiteral("th"));
    // handicapStandings holds indexes into standings, ranked bowlers first, and it is empty with
    // the handicap off, which is why the caller adds this table only then.
    for (const int index : figures.handicapStandings) {
        const BowlerFigures &bowler = figures.standings[index];
        page.row({bowler.ranked() ? number(bowler.handicapRank) : QStringLiteral("-"),
                  textCell(link(bowlerPageName(bowler.number), bowler.name)), number(bowler.games),
                  number(bowler.pins), number(bowler.handicapTotal), number(bowler.nextHandicap)});
    }
    page.line(QStringLiteral("</table>"));
    page.line(QStringLiteral("</div>"));
}

void figuresTable(PageBuilder &page, const SeasonFigures &figures, const BowlerFigures &bowler)
{
    page.line(QStringLiteral("<table id=\"figures\">"));
    const auto figure = [&page](const QString &name, const QString &value) {
        page.row({textCell(name), value}, QStringLiteral("td"));
    };
    figure(QStringLiteral(u"順位"), bowler.ranked() ? number(bowler.rank) : QStringLiteral("-"));
    figure(QStringLiteral(u"ゲーム数"), number(bowler.games));
    figure(QStringLiteral(u"トータルピン"), number(bowler.pins));
    figure(QStringLiteral(u"アベレージ"), number(bowler.average));
    figure(QStringLiteral(u"ハイゲーム"), number(bowler.highGame));
    figure(QStringLiteral(u"ハイシリーズ"), seriesText(bowler));
    figure(QStringLiteral(u"ストライク / ストライク機会"),
           chanceText(bowler.strikes, bowler.strikeChances) + u' ' +
               rateText(bowler.strikes, bowler.strikeChances));
    figure(QStringLiteral(u"スペア / スペア機会"),
           chanceText(bowler.spares, bowler.spareChances) + u' ' +
               rateText(bowler.spares, bowler.spareChances));
    figure(QStringLiteral(u"オープンフレーム"), number(bowler.openFrames));
    figure(QStringLiteral(u"ノーミスゲーム"), number(bowler.cleanGames));
    figure(QStringLiteral(u"最長連続ストライク"), number(bowler.longestStrikeRun));
    figure(QStringLiteral(u"初球平均"), tenthsText(bowler.firstBallPins, bowler.firstBalls));
    if (figures.handicap) {
        // The entering average is shown only with the handicap on and only when one was given for
        // this bowler.
        if (bowler.enteringAverage)
            figure(QStringLiteral(u"前期アベレージ"), number(*bowler.enteringAverage));
        figure(QStringLiteral(u"次回ハンディキャップ"), number(bowler.nextHandicap));
        figure(QStringLiteral(u"HDCP込みトータル"), number(bowler.handicapTotal));
    }
    page.line(QStringLiteral("</table>"));
}

// Every game's score and the running average, with labelled axes.
void scoreChart(PageBuilder &page, const QList<int> &totals)
{
    constexpr double Left = 44, Top = 12, Width = 560, Height = 240;
    QList<double> averages;
    qint64 sum = 0;
    // averages[i] is the running mean of the first i + 1 games. For example, totals 150, 170 and
    // 190 give 150, 160 and 170.
    for (qsizetype i = 0; i < totals.size(); ++i) {
        sum += totals[i];
        averages << double(sum) / double(i + 1);
    }
    page.line(QStringLiteral("<div class=\"wide\">"));
    page.line(QStringLiteral("<svg id=\"chart\" viewBox=\"0 0 620 300\" width=\"620\" "
                             "height=\"300\" style=\"max-width:100%;height:auto\" role=\"img\" "
                             "aria-label=\"") +
              QStringLiteral(u"スコアと平均の推移") + QStringLiteral("\">"));
    // This draws seven grid lines and labels, one every 50 pins from 0 to 300.
    for (int score = 0; score <= HighestScore; score += 50) {
        const QString y = coordinate(Top + Height * (1 - double(score) / HighestScore));
        page.line(
            QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#d0d0d0\"/>")
                .arg(coordinate(Left), y, coordinate(Left + Width)));
        page.line(QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\" text-anchor=\"end\">%3"
                                 "</text>")
                      .arg(coordinate(Left - 4),
                           coordinate(Top + Height * (1 - double(score) / HighestScore) + 4))
                      .arg(score));
    }
    const qsizetype count = totals.size();
    // The step is ceil(count / 10), so at most ten game numbers are labelled. For example, 25
    // games give a step of 3 and labels 1, 4, …, 25; with no games the loop draws nothing.
    const qsizetype step = std::max<qsizetype>(1, (count + 9) / 10);
    for (qsizetype game = 1; game <= count; game += step) {
        const double x =
            count == 1 ? Left + Width / 2 : Left + Width * double(game - 1) / double(count - 1);
        page.line(QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"11\" "
                                 "text-anchor=\"middle\">%3</text>")
                      .arg(coordinate(x), coordinate(Top + Height + 14))
                      .arg(game));
    }
    page.line(QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#000000\"/>")
                  .arg(coordinate(Left), coordinate(Top), coordinate(Top + Height)));
    page.line(QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#000000\"/>")
                  .arg(coordinate(Left), coordinate(Top + Height), coordinate(Left + Width)));
    page.line(QStringLiteral(u"<text x=\"%1\" y=\"%2\" font-size=\"12\" text-anchor=\"middle\">"
                             u"ゲーム</text>")
                  .arg(coordinate(Left + Width / 2), coordinate(Top + Height + 30)));
    page.line(QStringLiteral(u"<text x=\"12\" y=\"%1\" font-size=\"12\" text-anchor=\"middle\" "
                             u"transform=\"rotate(-90 12 %1)\">スコア</text>")
                  .arg(coordinate(Top + Height / 2)));
    // Both lines share the same box and scale, so each game's score and the average after it sit
    // at the same x.
    page.line(QStringLiteral("<polyline class=\"scores\" fill=\"none\" stroke=\"#1f5fbf\" "
                             "stroke-width=\"1.5\" points=\"") +
              pointsText(asDoubles(totals), Left, Top, Width, Height) + QStringLiteral("\"/>"));
    page.line(QStringLiteral("<polyline class=\"average\" fill=\"none\" stroke=\"#d04010\" "
                             "stroke-width=\"2\" points=\"") +
              pointsText(averages, Left, Top, Width, Height) + QStringLiteral("\"/>"));
    page.line(QStringLiteral(u"<text x=\"%1\" y=\"%2\" font-size=\"12\" fill=\"#1f5fbf\">"
                             u"― スコア</text>")
                  .arg(coordinate(Left + Width - 130), coordinate(Top + 14)));
    page.line(QStringLiteral(u"<text x=\"%1\" y=\"%2\" font-size=\"12\" fill=\"#d04010\">"
                             u"― 平均</text>")
                  .arg(coordinate(Left + Width - 60), coordinate(Top + 14)));
    page.line(QStringLiteral("</svg>"));
    page.line(QStringLiteral("</div>"));
}

QString gameHeaderRow()
{
    const QStringList &headings = frameHeadings();
    QString row = QStringLiteral("<tr><th>") + nameHeading() + QStringLiteral("</th>");
    // The tenth frame (index 9) spans three mark columns and the others two, matching the cells
    // gameRows writes.
    for (int frame = 0; frame < ScoreSheet::FrameCount; ++frame)
        row += QStringLiteral("<th colspan=\"%1\">").arg(frame == 9 ? 3 : 2) + headings[frame] +
               QStringLiteral("</th>");
    return row + QStringLiteral("<th>") + headings[ScoreSheet::FrameCount] +
           QStringLiteral("</th></tr>");
}

// The two rows of one game, as the evening page shows them.
void gameRows(PageBuilder &page, const PageGame &game)
{
    static const QString cell = QStringLiteral("<td>");
    static const QString cellEnd = QStringLiteral("</td>");
    QString rows;
    rows.reserve(800);
    rows += QStringLiteral("<tr><td rowspan=\"2\"><b>");
    rows += escaped(game.name);
    rows += QStringLiteral("</b></td>");
    for (const QString &mark : game.marks) {
        rows += cell;
        // An empty mark is written as mark::Filler without escaping so that the cell is not empty.
        // Other marks are escaped.
        rows += mark.isEmpty() ? mark::Filler : escaped(mark);
        rows += cellEnd;
    }
    rows += QStringLiteral("<td rowspan=\"2\">");
    rows += escaped(game.totalText);
    rows += QStringLiteral("</td></tr>");
    page.line(rows);
    rows.clear();
    rows += QStringLiteral("<tr>");
    // The running scores use the same colspans as the header, so each score sits under its frame's
    // marks.
    for (int frame = 0; frame < ScoreSheet::FrameCount; ++frame) {
        rows += frame == 9 ? QStringLiteral("<td colspan=\"3\">")
                           : QStringLiteral("<td colspan=\"2\">");
        rows += escaped(game.runningScores[frame]);
        rows += cellEnd;
    }
    rows += QStringLiteral("</tr>");
    page.line(rows);
}

void gamesByEvening(PageBuilder &page, const SeasonFile &file,
                    const QList<const EveningPage *> &pages, const SeasonFigures &figures,
                    const BowlerFigures &bowler)
{
    page.line(QStringLiteral(u"<h2>全ゲーム</h2>"));
    // A single cursor walks gameList. This works because gameList and bowler.evenings are both in
    // season order, so each evening's games form one run that starts where the previous one ended.
    qsizetype next = 0;
    for (const BowlerEvening &played : bowler.evenings) {
        const SeasonEvening &evening = file.evenings[played.evening];
        // The label is looked up by evening index in figures.evenings, and the page path is used
        // when none is found or it is empty.
        const auto figure = std::find_if(
            figures.evenings.cbegin(), figures.evenings.cend(),
            [&played](const EveningFigures &e) { return e.evening == played.evening; });
        const QString label = figure != figures.evenings.cend() ? figure->label : QString();
        QString heading = QStringLiteral("<h3>") + evening.date.toString(DateFormat) + u' ' +
                          link(evening.page, label.isEmpty() ? evening.page : label);
        heading += QStringLiteral(u"　%1 ゲーム %2 ピン").arg(played.games).arg(played.pins);
        if (figures.handicap)
            heading += QStringLiteral(u"（ハンディキャップ %1）").arg(played.handicap);
        page.line(heading + QStringLiteral("</h3>"));
        page.line(QStringLiteral("<div class=\"wide\">"));
        page.line(QStringLiteral("<table class=\"game\">"));
        page.line(gameHeaderRow());
        for (; next < bowler.gameList.size() && bowler.gameList[next].evening == played.evening;
             ++next) {
            const GameRef &ref = bowler.gameList[next];
            gameRows(page, pages[ref.evening]->games[ref.game]);
        }
        page.line(QStringLiteral("</table>"));
        page.line(QStringLiteral("</div>"));
    }
}

bool sameFile(const QString &a, const QString &b)
{
    // Windows and macOS file systems ignore case, so a name differing only in case is
    // the same file there.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool isPlainFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // This accepts the same names as the season file's own check: no separators, no
    // Windows-reserved or control characters, no edge spaces, and neither "." nor "..".
    if (name.isEmpty() || name != name.trimmed() || name == u'.' || name == QStringLiteral(".."))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return forbidden.contains(c) || c.category() == QChar::Other_Control;
    });
}

SeasonPagesResult failed(SeasonPagesResult result, const QString &path, const QString &reason)
{
    result.ok = false;
    result.failedPath = path;
    result.reason = reason;
    return result;
}

} // namespace

QString bowlerPageName(int number)
{
    // The number is padded to at least three digits: 7 gives "season-bowler-007.html" and 1234
    // gives "season-bowler-1234.html".
    return QStringLiteral("season-bowler-%1.html").arg(number, 3, 10, QLatin1Char('0'));
}

QString seasonPageText(const SeasonFile &file, const QList<const EveningPage *> &pages,
                       const SeasonFigures &figures)
{
    PageBuilder page;
    page.start(file, pageTitle(file));
    eveningsTable(page, file, figures);
    standingsTable(page, figures, pages);
    // The handicap table is added only with the handicap on.
    if (figures.handicap)
        handicapTable(page, figures);
    return page.finish();
}

QString bowlerPageText(const SeasonFile &file, const QList<const EveningPage *> &pages,
                       const SeasonFigures &figures, int standingsIndex)
{
    // standingsIndex indexes figures.standings, not the bowler's number, which names the page
    // file.
    const BowlerFigures &bowler = figures.standings[standingsIndex];
    PageBuilder page;
    page.start(file, bowler.name + QStringLiteral(u" - ") + pageTitle(file));
    page.line(QStringLiteral("<p class=\"back\">") + link(file.pageFile, pageTitle(file)) +
              QStringLiteral(u" に戻る</p>"));
    figuresTable(page, figures, bowler);
    scoreChart(page, gameTotals(bowler, pages));
    gamesByEvening(page, file, pages, figures, bowler);
    return page.finish();
}

SeasonPagesResult writeSeasonPages(const QString &folder, const SeasonFile &file,
                                   const QList<const EveningPage *> &pages,
                                   const SeasonFigures &figures)
{
    SeasonPagesResult result;
    result.folder = QDir::toNativeSeparators(folder);
    const QDir directory(folder);
    const QString seasonPath = QDir::toNativeSeparators(directory.filePath(file.pageFile));
    // The name is checked before anything is rendered, since it is joined to the folder to make a
    // path.
    if (!isPlainFileName(file.pageFile))
        return failed(result, seasonPath,
                      QStringLiteral(u"ページのファイル名が正しくありません。"));

    // Evening pages are made absolute so that they can be compared with the targets whatever form
    // the relative path takes.
    QStringList evenings;
    for (const SeasonEvening &evening : file.evenings)
        evenings << directory.absoluteFilePath(evening.page);
    const QList<int> byNumber = figures.bowlersByNumber();
    QStringList targets;
    for (const int index : byNumber)
        targets << directory.absoluteFilePath(bowlerPageName(figures.standings[index].number));
    targets << directory.absoluteFilePath(file.pageFile);
    // Any clash stops the run before a single file is written, so an evening page is never
    // overwritten.
    for (const QString &target : std::as_const(targets)) {
        for (const QString &evening : std::as_const(evenings)) {
            if (sameFile(target, evening))
                return failed(result, QDir::toNativeSeparators(target),
                              QStringLiteral(u"開催日のページと同じ名前です。"));
        }
    }

    // The pages are made side by side, then written one by one, the season page last.
    const qsizetype last = targets.size() - 1;
    // The vector is sized before the workers start and each worker fills only its own slot, so the
    // workers never write to the same element.
    std::vector<QByteArray> pageBytes(size_t(targets.size()));
    runOnWorkers(int(targets.size()), [&](int i) {
        pageBytes[size_t(i)] =
            encodeCp932(i == last ? seasonPageText(file, pages, figures)
                                  : bowlerPageText(file, pages, figures, byNumber[i]));
    });
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString path = QDir::toNativeSeparators(targets[i]);
        // Writing stops at the first failure. The files written so far stay on disk and are listed
        // in result.written.
        const FileWriteResult written = writeFileSafely(path, pageBytes[size_t(i)]);
        if (!written.ok)
            return failed(result, path, written.reason);
        result.written << path;
    }
    result.ok = true;
    return result;
}

} // namespace pinrolla
