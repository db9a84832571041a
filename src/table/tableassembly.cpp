#include "tableassembly.h"

#include <QStringList>

namespace pinrolla {

namespace {

// One heading cell per column group of the game rows: the name, frames 1 to 9 over
// two throws, frame 10 over three, and the total, with the sheet's own headings.
const QStringList &headerLines()
{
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

void saisakusei(CollectedTable &table)
{
    table.Text8.clear();
    table.Text7.clear();
    table.Text8 += headerRow();
    table.Text7 = table.Text8 + table.Text7;
}

void addtbl(CollectedTable &table)
{
    table.Text7 += CrLf;
    table.Text7 += headerRow();
}

QString appendedGame(const QString &rows)
{
    return CrLf + CrLf + rows;
}

void appendGame(CollectedTable &table, ScoreSheet &sheet)
{
    table.Text7 += appendedGame(sheet.Text1);
    sheet.focus = FocusTarget::of(Control::Command3);
}

bool copyGame(const ScoreSheet &sheet, Clipboard &clipboard)
{
    return clipboard.clear() && clipboard.setText(sheet.Text1);
}

} // namespace pinrolla
