// The requests the window system's connection sends, as another client sees them through the
// server's RECORD extension: how often a request went out while a test ran.
#pragma once

#include "tests/support/x11/gui_test.h"

#include <X11/extensions/record.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace QorTest {

class RequestRecord {
public:
    // Records the window system's core requests of the given opcodes from now on.
    explicit RequestRecord(std::initializer_list<int> opcodes);
    ~RequestRecord();
    RequestRecord(const RequestRecord&) = delete;
    RequestRecord& operator=(const RequestRecord&) = delete;

    // False when the server records nothing (no RECORD extension, no connection).
    bool IsRecording() const { return started && !ended; }
    // Ends the recording once everything sent so far reached the server; false when the
    // server did not deliver it all within limit_ms. Sends no focus query itself.
    bool Stop(int limit_ms = 5000);
    // The recorded requests, each whole, in the order the server took them.
    const std::vector<std::string>& GetRequests() const { return requests; }
    int Count(int opcode) const;

private:
    static void Take(XPointer self, XRecordInterceptData* data);
    bool ProcessUntil(const bool& flag, int limit_ms);

    ::Display* control = nullptr;
    ::Display* data = nullptr;
    XRecordContext context = 0;
    Pixmap marker = 0; // names the recorded client
    bool started = false;
    bool ended = false;
    std::vector<std::string> requests;
};

// The presses of one key that the server itself generates, its auto-repeats included, as a
// window manager or an input method server would see them through RECORD: the true count of a
// held key, whatever the program does with them.
class KeyPressRecord {
public:
    explicit KeyPressRecord(KeyCode key);
    ~KeyPressRecord();
    KeyPressRecord(const KeyPressRecord&) = delete;
    KeyPressRecord& operator=(const KeyPressRecord&) = delete;

    bool IsRecording() const { return started && !ended; }
    // Ends the recording once every event so far was reported; false past limit_ms.
    bool Stop(int limit_ms = 5000);
    int GetPresses() const { return presses; }
    int GetReleases() const { return releases; }

private:
    static void Take(XPointer self, XRecordInterceptData* data);

    KeyCode key;
    ::Display* control = nullptr;
    ::Display* data = nullptr;
    XRecordContext context = 0;
    bool started = false;
    bool ended = false;
    int presses = 0;
    int releases = 0;
};

} // namespace QorTest
