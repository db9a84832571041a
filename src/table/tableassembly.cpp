#include "tableassembly.h"

#include <QStringList>

namespace pinrolla {

namespace {

const QStringList &headerLines()
{
    static const QStringList lines{
        QStringLiteral("<tr>"),
        QStringLiteral("<th nowrap align=\"center\" width=\"15%\">Name</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">１</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">２</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">３</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">４</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">５</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">６</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">７</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">８</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"2\" width=\"5%\">９</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" colspan=\"3\" width=\"5%\">１０</th>"),
        QStringLiteral(u"<th nowrap align=\"center\" width=\"10%\">合計</th>"),
        QStringLiteral("</tr>"),
    };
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
