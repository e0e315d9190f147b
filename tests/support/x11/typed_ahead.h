// Input typed ahead of the program: a key that opens a prompt and the keys that answer it,
// read by the program only after the prompt is up. Either sent in one burst, or one by one
// at a human pace while the program is busy and reads nothing; and, to compare, at a human
// pace to a program that reads each event before the next comes.
#pragma once

#include "tests/support/x11/queued_input.h"

#include <functional>

namespace QorTest {

enum class Typing { HUMAN_PACE, BURST, WHILE_BUSY };

const char* TypingName(Typing how);

// Sends the events one by one, each read by the server before the next and pause_ms apart,
// without dispatching any of them.
void SendWhileBusy(const Burst& events, int pause_ms = 40);

// Runs the event loop of loop and sends the events from its first timer, in the way asked;
// the loop ends once done answers true, or at limit_ms with a test failure. The answer:
// whether done answered true.
bool RunTypedAhead(Qor::Ctrl& loop, const Burst& events, Typing how, std::function<bool()> done, int limit_ms = 10000);

// The X input focus as the server reports it.
Window XInputFocus();

} // namespace QorTest
