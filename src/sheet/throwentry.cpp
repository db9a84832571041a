/*
 * Interprets keys typed into the 21 throw slots: even slots are first throws, odd slots second
 * throws, and slot 20 is the tenth frame's third. "." and "0" become marks with pin counts, digits
 * 1 to 9 become pin counts, and the focus moves on.
 */
#include "throwentry.h"

#include "scoring.h"

namespace pinrolla {

namespace {

// 10 minus the pin cell before the slot, read whole. An empty (or unreadable) cell
// reads as 0, as the score calculation reads it, so the count is then "10".
QString spareCount(const ScoreSheet &sheet, int slot)
{
    bool ok = false;
    const double before = sheet.pins[slot - 1].toDouble(&ok);
    return decimalText(10 - (ok ? before : 0));
}

void writeSpare(ScoreSheet &sheet, int slot)
{
    sheet.throws[slot] = mark::Spare;
    sheet.pins[slot] = spareCount(sheet, slot);
}

void writeStrike(ScoreSheet &sheet, int slot)
{
    sheet.throws[slot] = mark::Strike;
    sheet.pins[slot] = QStringLiteral("10");
}

} // namespace

int throwKeyPress(ScoreSheet &sheet, int slot, int keyCode)
{
    if (slot < 0 || slot >= ScoreSheet::ThrowCount)
        return keyCode;

    int k = keyCode;
    if (k == key::Enter) {
        calculateScores(sheet);
        sheet.focus = FocusTarget::of(Control::MakeRowsButton);
        k = key::None;
    }

    if (slot % 2 == 0) {
        if (k == key::Dot) {
            writeStrike(sheet, slot);
            // A strike leaves its partner slot unused, so that slot counts 0 pins in the
            // calculation.
            if (slot != 20)
                sheet.pins[slot + 1] = QStringLiteral("0");
        } else if (k == key::Zero && slot != 20) {
            sheet.throws[slot] = mark::Gutter;
            sheet.pins[slot] = QStringLiteral("0");
        }
        // On slot 20 this overrides the strike just written. The slot gets a spare, 10 minus slot
        // 19's pins, unless slot 19 already holds a strike or spare.
        if (k == key::Dot && slot == 20) {
            const QString &before = sheet.throws[19];
            if (before != mark::Strike && before != mark::Spare)
                writeSpare(sheet, 20);
            else
                writeStrike(sheet, 20);
        }
        if (k == key::Zero && slot == 20) {
            // On slot 20 a 0 writes no mark; it is swallowed and the score is recalculated.
            k = key::None;
            calculateScores(sheet);
        }
        if (slot != 20) {
            if (k == key::Dot)
                sheet.focus = FocusTarget::throwBox(slot == 18 ? 19 : slot + 2);
            else
                sheet.focus = FocusTarget::throwBox(slot + 1);
        }
        if (k == key::Dot || k == key::Zero)
            k = key::None;
    } else {
        if (k == key::Dot) {
            if (slot == 19 && sheet.throws[18] == mark::Strike)
                writeStrike(sheet, 19);
            else
                writeSpare(sheet, slot);
        } else if (k == key::Zero) {
            sheet.throws[slot] = mark::Miss;
            sheet.pins[slot] = QStringLiteral("0");
        }
        if (k == key::Dot || k == key::Zero)
            k = key::None;
        sheet.focus = FocusTarget::throwBox(slot + 1);
    }

    // A digit that passes into the box is also stored as that throw's pin count, replacing any
    // earlier one.
    if (k >= key::One && k <= key::Nine)
        sheet.pins[slot] = QString(QChar(k));
    return k;
}

} // namespace pinrolla
