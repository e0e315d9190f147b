// A window manager's watch on whether a program answers: a thread of its own, on a connection of
// its own, sends a window _NET_WM_PING every few milliseconds and notes how long each answer
// took, and how long the oldest ping still unanswered has waited.
//
//     PingWatch ping(window);
//     ... the program runs ...
//     EXPECT_LT(ping.LongestMs(), 200);
#pragma once

#include "ctrl/x11/display/xlib.h"

#include <atomic>
#include <thread>

namespace QorTest {

class PingWatch {
public:
    explicit PingWatch(Window w, int every_ms = 20);
    ~PingWatch();
    PingWatch(const PingWatch&) = delete;
    PingWatch& operator=(const PingWatch&) = delete;

    // The longest a ping waited for its answer so far, the one waiting now included.
    int LongestMs() const;
    // How many pings were answered.
    int Answered() const { return answered; }
    // Starts the count again.
    void Reset();

private:
    void Run(Window w, int every_ms);

    std::thread thread;
    std::atomic<bool> quit{ false };
    std::atomic<int> longest{ 0 };
    std::atomic<int> answered{ 0 };
    std::atomic<unsigned> oldest_sent{ 0 }; // monotonic ms of the oldest unanswered ping, 0 for none
};

} // namespace QorTest
