/*
 * Keeps the collected HTML table. The header row is built once from the sheet's headings. The
 * table can be rebuilt, extended with another header, or extended with a game's rows, and copying
 * sends the game rows to the given clipboard.
 */
#include "tableassembly.h"

#include <QStringList>

namespace pinrolla {

namespace {

// One heading cell per column group of the game rows: the name, frames 1 to 9 over
// two throws, frame 10 over three, and the total, with the sheet's own headings.
const QStringList &headerLines()
{
    // Fourteen lines: "<tr>", the name heading, ten frame headings, the total heading and "</tr>".
    static const QStringList lines = [] {
        const QStringList &headings = frameHeadings();
        QStringList result{QStringLiteral("<tr>"),
                           QStringLiteral("<th nowrap align=\"center\" width=\"15%\">Name</th>")};
        for (int frame = 0; frame < ScoreSheet::FrameCount; ++frame) {
            result << QStringLiteral(
                          "<th nowrap align=\"center\" colspan=\"%1\" width=\"5%\">%2</th>")
                          .arg(frame == 9 ? 3 : 2)
                          .arg(headings[frame]);
        }
        result << QStringLiteral("<th nowrap align=\"center\" width=\"10%\">%1</th>")
                      .arg(headings[ScoreSheet::FrameCount])
               << QStringLiteral("</tr>");
        return result;
    }();
    return lines;
}

} // namespace

const QString &headerRow()
{
    static const QString header = [] {
        QString text;
        for (const QString &line : headerLines())
            text += line + CrLf;
        return text;
    }();
    return header;
}

void rebuildTable(CollectedTable &table)
{
    table.headerWork.clear();
    table.table.clear();
    table.headerWork += headerRow();
    // Both texts were just cleared, so this leaves the table equal to the header row alone.
    table.table = table.headerWork + table.table;
}

void addHeader(CollectedTable &table)
{
    // A game's rows end without CR LF, so this break puts the header on a line of its own.
    table.table += CrLf;
    table.table += headerRow();
}

QString appendedGame(const QString &rows)
{
    return CrLf + CrLf + rows;
}

void appendGame(CollectedTable &table, ScoreSheet &sheet)
{
    table.table += appendedGame(sheet.gameRows);
    sheet.focus = FocusTarget::of(Control::ClearButton);
}

bool copyGame(const ScoreSheet &sheet, Clipboard &clipboard)
{
    // The && stops after a failed clear, so setText is then never called.
    return clipboard.clear() && clipboard.setText(sheet.gameRows);
}

} // namespace pinrolla
