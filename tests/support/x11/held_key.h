// A key held on the keyboard as a user holds it: the server's own auto-repeat makes the
// presses, and RECORD counts them as the server made them, whatever the program does with
// them.
#pragma once

#include "tests/support/x11/gui_test.h"

namespace QorTest {

// Makes the server repeat a held key fast (after 200 ms, every 30 ms) for the rest of the
// test process, so that a hold of a second makes a few dozen presses.
void RepeatKeysFast();
// Puts the server's usual repeat back.
void RepeatKeysAsUsual();

// Holds the key for hold_ms while the program runs its loop, except for busy_ms from busy_at
// on, when it does nothing (the repeats wait in the queue meanwhile), then lets go. The
// answer: the presses the server made, auto-repeats included (a test failure when the server
// records none).
int HoldKey(KeySym key, int hold_ms, int busy_at = 0, int busy_ms = 0);

} // namespace QorTest
