// Whether Shift or F1 is held down at the moment of a click. Qt has no
// asynchronous key state for F1, so an application-wide filter follows key
// presses and releases; Shift comes from the keyboard modifiers. Tests set
// the state through the seam instead of pressing keys.
#pragma once

#include <Qt>
#include <optional>

namespace keystate {

// Installs the filter on the application (once; later calls do nothing).
void install();

// Shift (Qt::Key_Shift) or F1 (Qt::Key_F1) held down now.
bool isDown(Qt::Key key);

// Test seam: a fixed answer for a key; std::nullopt goes back to the tracker.
void setForTest(Qt::Key key, std::optional<bool> down);

}  // namespace keystate
