#pragma once

namespace pinrolla {

// A Windows window program has no console: when started from one without its output
// redirected, its standard output and error are joined to that console. Does nothing
// elsewhere.
void attachParentConsole();

} // namespace pinrolla
