#pragma once

#include "scoresheet.h"

namespace pinrolla {

// One character keystroke in throw box `slot` (0..20), before the box takes it.
// Writes marks and pin counts, runs the score calculation where the key ends entry,
// and moves the focus. Returns `keyCode` when the key passes into the box, or
// key::None when it is swallowed.
int throwKeyPress(ScoreSheet &sheet, int slot, int keyCode);

} // namespace pinrolla
