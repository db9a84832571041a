// Fuzz target: any sequence of keystrokes and commands on a session's score sheet and
// collected table. Never a crash, and after every step every pin, frame and total cell holds the
// empty text or a decimal text, and the focus names a control that exists.
//
// The input is read a byte at a time:
//   0x00-0x7F  that character code as one keystroke, typed through the session (to the focus)
//   0x80-0x9B  move the focus: throw box 0-20, name box, rows box, 計算, クリア,
//              テーブル作成, テーブル追加, elsewhere
//   0xA0-0xB7  throwKeyPress straight on slot 0-23 (21-23 lie outside the sheet) with
//              the next byte as the key; a key byte 0xFF takes the two bytes after it
//              as a 16-bit character code
//   0xC0-0xC8  calculateScores (on a copy of the sheet), calculate, clear, makeRows,
//              appendGame, addHeader, rebuildTable, copyGame, a 16-bit character code typed
//              through the session
// At the end the sheet is scored, made into rows and appended to the table.

#include "sheet/scoresheet.h"
#include "sheet/scoring.h"
#include "sheet/sheetcommands.h"
#include "sheet/throwentry.h"
#include "table/scorerows.h"
#include "table/tableassembly.h"
#include "work/session.h"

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
    for (const QString &pins : sheet.pins) {
        if (!isDecimalText(pins))
            fail("pin cell", pins);
    }
    for (const QString &frame : sheet.frameScores) {
        if (!isDecimalText(frame))
            fail("frame cell", frame);
    }
    if (!isDecimalText(sheet.total))
        fail("total cell", sheet.total);
    if (sheet.focus.control == Control::ThrowBox &&
        (sheet.focus.index < 0 || sheet.focus.index >= ScoreSheet::ThrowCount))
        fail("focus on a throw box that does not exist", describe(sheet.focus));
}

void checkTable(const QString &table)
{
    if (!table.startsWith(headerRow()))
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

FocusTarget focusFor(int index)
{
    if (index < ScoreSheet::ThrowCount)
        return FocusTarget::throwBox(index);
    static const Control others[] = {
        Control::NameBox,     Control::RowsBox,        Control::CalculateButton,
        Control::ClearButton, Control::MakeRowsButton, Control::AppendButton,
        Control::Other};
    return FocusTarget::of(others[index - ScoreSheet::ThrowCount]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Session session;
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
            session.type(op);
        } else if (op <= 0x9B) {
            session.setFocus(focusFor(op - 0x80));
        } else if (op >= 0xA0 && op <= 0xB7) {
            // Straight to a slot's handler, the focus wherever it is.
            const int slot = op - 0xA0;
            int keyCode = next();
            if (keyCode == 0xFF)
                keyCode = wideKey();
            ScoreSheet sheet = session.sheet();
            throwKeyPress(sheet, slot, keyCode);
            checkSheet(sheet);
        } else {
            switch (op) {
            case 0xC0: {
                ScoreSheet sheet = session.sheet();
                calculateScores(sheet);
                checkSheet(sheet);
                break;
            }
            case 0xC1:
                session.calculate();
                break;
            case 0xC2:
                session.clear();
                break;
            case 0xC3:
                if (++growingSteps <= MaxGrowingSteps)
                    session.makeRows();
                break;
            case 0xC4:
                if (++growingSteps <= MaxGrowingSteps)
                    session.appendGame();
                break;
            case 0xC5:
                session.addHeader();
                break;
            case 0xC6:
                session.rebuildTable();
                break;
            case 0xC7:
                if (!session.copyGame(clipboard) || clipboard.m_text != session.sheet().gameRows)
                    fail("copy did not place the rows");
                break;
            case 0xC8:
                session.type(wideKey());
                break;
            default:
                break;
            }
        }
        checkSheet(session.sheet());
        checkTable(session.table());
    }

    session.calculate();
    checkSheet(session.sheet());
    session.makeRows();
    for (const QString &box : session.sheet().throws) {
        if (box.isEmpty())
            fail("an empty throw box after makeRows");
    }
    const QString before = session.table();
    session.appendGame();
    if (session.table() != before + appendedGame(session.sheet().gameRows))
        fail("appendGame did not append the rows");
    if (session.focus() != FocusTarget::of(Control::ClearButton))
        fail("appendGame did not move the focus to クリア", describe(session.focus()));
    checkSheet(session.sheet());
    checkTable(session.table());
    return 0;
}
