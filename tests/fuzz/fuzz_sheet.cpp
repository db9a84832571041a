// Fuzz target: any sequence of keystrokes and commands on a score sheet and a collected
// table. Never a crash, and after every step every pin, frame and total cell holds the
// empty text or a decimal text, and the focus names a control that exists.
//
// The input is read a byte at a time:
//   0x00-0x7F  that character code as one keystroke, through KeyDriver (to the focus)
//   0x80-0x9B  move the focus: throw box 0-20, name box, rows box, 計算, クリア,
//              テーブル作成, テーブル追加, elsewhere
//   0xA0-0xB7  throwKeyPress straight on slot 0-23 (21-23 lie outside the sheet) with
//              the next byte as the key; a key byte 0xFF takes the two bytes after it
//              as a 16-bit character code
//   0xC0-0xC8  keisan, calculate, clearSheet, makeRows, appendGame, addtbl,
//              saisakusei, copyGame, a 16-bit character code through KeyDriver
// At the end the sheet is scored, made into rows and appended to the table.

#include "sheet/keydriver.h"
#include "sheet/scoresheet.h"
#include "sheet/scoring.h"
#include "sheet/sheetcommands.h"
#include "sheet/throwentry.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pinrolla;

namespace {

// Rows and tables grow with every makeRows and appendGame; a cap keeps one input from
// filling memory through repetition alone.
constexpr int MaxGrowingSteps = 48;

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "invariant broken: %s [%s]\n", what, qPrintable(detail));
    std::abort();
}

bool isDecimalText(const QString &text)
{
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return text == QStringLiteral("0") || text.front() != u'0';
}

void checkSheet(const ScoreSheet &sheet)
{
    for (const QString &pins : sheet.Label7) {
        if (!isDecimalText(pins))
            fail("pin cell", pins);
    }
    for (const QString &frame : sheet.Label4) {
        if (!isDecimalText(frame))
            fail("frame cell", frame);
    }
    if (!isDecimalText(sheet.Label5))
        fail("total cell", sheet.Label5);
    if (sheet.focus.control == Control::Text2 &&
        (sheet.focus.index < 0 || sheet.focus.index >= ScoreSheet::ThrowCount))
        fail("focus on a throw box that does not exist", describe(sheet.focus));
}

void checkTable(const CollectedTable &table)
{
    if (!table.Text7.startsWith(headerRow()))
        fail("collected table does not start with the header row");
}

class FakeClipboard : public Clipboard
{
public:
    bool clear() override
    {
        m_text.clear();
        return true;
    }
    bool setText(const QString &text) override
    {
        m_text = text;
        return true;
    }
    QString m_text;
};

// The key handlers' view of what reaches a box: what passes is typed into it.
void typeIfPassed(ScoreSheet &sheet, int slot, int passed)
{
    if (passed == key::None || slot < 0 || slot >= ScoreSheet::ThrowCount)
        return;
    QString &box = sheet.Text2[slot];
    if (passed == key::Backspace)
        box.chop(1);
    else
        box += QChar(char16_t(passed));
}

FocusTarget focusFor(int index)
{
    if (index < ScoreSheet::ThrowCount)
        return FocusTarget::throwBox(index);
    static const Control others[] = {Control::Text3,    Control::Text1,    Control::Command2,
                                     Control::Command3, Control::Command5, Control::Command7,
                                     Control::Other};
    return FocusTarget::of(others[index - ScoreSheet::ThrowCount]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ScoreSheet sheet;
    CollectedTable table;
    saisakusei(table);
    KeyDriver driver(sheet);
    FakeClipboard clipboard;
    int growingSteps = 0;

    size_t at = 0;
    const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    const auto wideKey = [&]() -> int {
        const int high = next();
        return (high << 8) | next();
    };

    while (at < size) {
        const int op = next();
        if (op < 0x80) {
            driver.press(op);
        } else if (op <= 0x9B) {
            sheet.focus = focusFor(op - 0x80);
        } else if (op >= 0xA0 && op <= 0xB7) {
            const int slot = op - 0xA0;
            int keyCode = next();
            if (keyCode == 0xFF)
                keyCode = wideKey();
            typeIfPassed(sheet, slot, throwKeyPress(sheet, slot, keyCode));
        } else {
            switch (op) {
            case 0xC0:
                keisan(sheet);
                break;
            case 0xC1:
                calculate(sheet);
                break;
            case 0xC2:
                clearSheet(sheet);
                break;
            case 0xC3:
                if (++growingSteps <= MaxGrowingSteps)
                    makeRows(sheet);
                break;
            case 0xC4:
                if (++growingSteps <= MaxGrowingSteps)
                    appendGame(table, sheet);
                break;
            case 0xC5:
                addtbl(table);
                break;
            case 0xC6:
                saisakusei(table);
                break;
            case 0xC7:
                if (!copyGame(sheet, clipboard) || clipboard.m_text != sheet.Text1)
                    fail("copy did not place the rows");
                break;
            case 0xC8:
                driver.press(wideKey());
                break;
            default:
                break;
            }
        }
        checkSheet(sheet);
        checkTable(table);
    }

    keisan(sheet);
    checkSheet(sheet);
    makeRows(sheet);
    for (const QString &box : sheet.Text2) {
        if (box.isEmpty())
            fail("an empty throw box after makeRows");
    }
    const QString before = table.Text7;
    appendGame(table, sheet);
    if (table.Text7 != before + appendedGame(sheet.Text1))
        fail("appendGame did not append the rows");
    if (sheet.focus != FocusTarget::of(Control::Command3))
        fail("appendGame did not move the focus to クリア", describe(sheet.focus));
    checkSheet(sheet);
    checkTable(table);
    return 0;
}
