// Marks that follow paints to the X server. The server carries out a client's requests in
// order and stamps the notice of a property change with its time, so the notice of a change
// sent after a paint's drawing tells input made before the screen showed the paint (queued
// ahead of the notice, and older than its time) from input made after it.
#pragma once

union _XEvent;

namespace Qor {

// From inside a paint: the number of the mark that follows this window paint; every asker
// of one paint gets the same number.
int RequestDrawnMark();
// After a window's paint: sends the mark a control of it asked for, if any.
void SendDrawnMark();
// Takes the notice of a mark; false for any other event.
bool TakeDrawnMarkNotice(const _XEvent& e);
// Whether the mark's notice came, and the input being handled (the last key or click) is
// not older than it.
bool IsDrawnBeforeInput(int mark);

} // namespace Qor
