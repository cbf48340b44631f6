#pragma once

class QWidget;

// For start-up measurements and the start-up library check: when VELMORA_FIRST_WINDOW_PROBE
// names a file, the first paint of `window` writes there the wall-clock time (ns since the
// epoch) and every shared library then mapped; after VELMORA_FIRST_WINDOW_PROBE_HOLD_MS
// (default 0) it adds the resident memory and ends the program. Does nothing otherwise.
void installFirstWindowProbe(QWidget* window);
