#pragma once

#include "text/linebreaks.h"

#include <QString>
#include <QStringList>

#include <array>

namespace pinrolla {

// The marks a throw box can show.
namespace mark {
inline const QString Strike = QStringLiteral(u"\u00D7"); // ×
inline const QString Spare = QStringLiteral(u"\uFF0F");  // ／
inline const QString Gutter = QStringLiteral(u"\uFF27"); // Ｇ, no pins on a first throw
inline const QString Miss = QStringLiteral(u"\uFF0D");   // －, no pins on a second throw
inline const QString Filler = QStringLiteral(u"\u3000"); // full-width blank for an empty box
} // namespace mark

// Character codes a key handler receives.
namespace key {
constexpr int None = 0; // a swallowed key
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Dot = 46;
constexpr int Zero = 48;
constexpr int One = 49;
constexpr int Nine = 57;
} // namespace key

// The controls of the main window that can hold the keyboard focus as far as the
// sheet's handlers are concerned. Anything else the user clicks is Other.
enum class Control
{
    Other,
    NameBox,
    ThrowBox, // with the throw slot as index
    RowsBox,  // rows of the current game
    CalculateButton,
    ClearButton,
    MakeRowsButton,
    AppendButton,
};

struct FocusTarget
{
    Control control = Control::Other;
    int index = 0; // throw slot, only for Control::ThrowBox

    static FocusTarget throwBox(int slot) { return {Control::ThrowBox, slot}; }
    static FocusTarget of(Control control) { return {control, 0}; }
    bool operator==(const FocusTarget &other) const = default;
};

QString describe(const FocusTarget &target);

// One bowler's game as the sheet shows it: every value is the text of its cell.
struct ScoreSheet
{
    static constexpr int ThrowCount = 21;
    static constexpr int FrameCount = 10;

    QString bowler;                              // the name
    std::array<QString, ThrowCount> throws;      // the marks as typed
    std::array<QString, ThrowCount> pins;        // pins of each throw (never shown)
    std::array<QString, FrameCount> frameScores; // running score of each frame
    QString total;                               // game total
    QString gameRows;                            // rows of the current game, CR LF line breaks
    FocusTarget focus;

    bool operator==(const ScoreSheet &other) const = default;
};

// Fixed texts over the sheet.
const QStringList &frameHeadings(); // "１" … "１０", "合計"
const QString &nameHeading();       // "NAME"

} // namespace pinrolla
