/*
 * Renders a game as two HTML table rows and appends them to the sheet's rows. The first row holds
 * the name and the total, both spanning two rows, around the 21 throw cells. The second row holds
 * nine two-column frame cells and a three-column tenth, so both rows cover 21 columns.
 */
#include "scorerows.h"

namespace pinrolla {

QString scoreRows(const ScoreSheet &sheet)
{
    static const QString rowStart = QStringLiteral("<tr>");
    static const QString rowEnd = QStringLiteral("</tr>");
    static const QString cellEnd = QStringLiteral("</td>");
    static const QString nameCell = QStringLiteral("<td nowrap align=\"center\" rowspan=\"2\"><b>");
    static const QString nameCellEnd = QStringLiteral("</b></td>");
    static const QString throwCell = QStringLiteral("<td nowrap align=\"center\">");
    static const QString totalCell = QStringLiteral("<td nowrap align=\"center\" rowspan=\"2\">");
    static const QString frameCell = QStringLiteral("<td nowrap align=\"center\" colspan=\"2\">");
    static const QString lastFrameCell =
        QStringLiteral("<td nowrap align=\"center\" colspan=\"3\">");

    QString rows;
    rows.reserve(2048);
    rows += rowStart + CrLf;
    rows += nameCell + sheet.bowler + nameCellEnd + CrLf;
    for (const QString &box : sheet.throws)
        rows += throwCell + box + cellEnd + CrLf;
    rows += totalCell + sheet.total + cellEnd + CrLf;
    rows += rowEnd + CrLf;
    rows += rowStart + CrLf;
    for (int f = 0; f < ScoreSheet::FrameCount - 1; ++f)
        rows += frameCell + sheet.frameScores[f] + cellEnd + CrLf;
    rows += lastFrameCell + sheet.frameScores[ScoreSheet::FrameCount - 1] + cellEnd + CrLf;
    // No CR LF follows the last line; appendedGame puts its own breaks in front of the rows.
    rows += rowEnd;
    return rows;
}

void makeRows(ScoreSheet &sheet)
{
    for (QString &box : sheet.throws) {
        if (box.isEmpty())
            box = mark::Filler;
    }
    // This appends, so pressing it again for a later game adds that game's rows after the earlier
    // ones.
    sheet.gameRows += scoreRows(sheet);
    sheet.focus = FocusTarget::of(Control::AppendButton);
}

} // namespace pinrolla
