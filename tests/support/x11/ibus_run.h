// An input method server that speaks XIM (ibus with its X11 front end, or fcitx5 or uim-xim) on
// the test process's private X server, as most desktops run one: a private D-Bus session, the
// daemon without a panel, with in-memory settings and the plain US engine or another. Started with the object, stopped
// with it; every process it starts dies with the test and writes to a log file, never to the
// test's output. The server can be stopped and started again while a program uses it, as a
// user restarting it does.
//
//     IbusRun ibus;                  // fails the test, saying why, when ibus does not come up
//     ASSERT_TRUE(ibus.IsRunning());
//     ibus.UseInThisProcess();       // the window system of the test opens it
#pragma once

#include "tests/support/x11/gui_test.h"

#include <csignal>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace QorTest {

class IbusRun {
public:
    // Starts the session bus and the server on the window system's display with the engine
    // named (ENGINE_HANGUL composes Korean, in Hangul mode from the start) and waits at most
    // limit_ms until the server offers its input method (a test failure, with the server's
    // log, otherwise).
    static constexpr const char* ENGINE_US = "xkb:us::eng";
    static constexpr const char* ENGINE_HANGUL = "hangul";
    explicit IbusRun(const char* engine = ENGINE_US, int limit_ms = 30000) : IbusRun(IBUS, engine, limit_ms) {}
    // Other XIM servers: fcitx5 through its XIM front end (the engine active from the start) and
    // uim-xim (its Korean engine byeoru, Hangul after Shift+space; the engine is ignored).
    enum Server { IBUS, FCITX5, UIM };
    IbusRun(Server server, const char* engine, int limit_ms = 30000);
    ~IbusRun();
    IbusRun(const IbusRun&) = delete;
    IbusRun& operator=(const IbusRun&) = delete;

    bool IsRunning() const { return running; }

    // Ends every process of the server with the signal (the session bus stays) and waits until
    // the display no longer offers its input method; false when that did not happen within
    // limit_ms.
    bool Stop(int limit_ms = 10000, int signal = SIGTERM);
    // Sends the signal (SIGSTOP, SIGCONT) to the process that speaks XIM; false without one.
    bool SignalFrontEnd(int signal);
    // Slows the process that speaks XIM, as a loaded machine or a swapping server does: each of
    // its waits for events (poll, select, epoll; uim-xim's select, once a turn of its loop)
    // starts delay_ms late, until this is called with 0 or the server stops. False (with a
    // test failure) when it could not be slowed.
    bool SlowFrontEnd(int delay_ms);
    // Slows ibus-daemon, behind the front end, the same way (at most one process is slowed):
    // the front end answers at once while the keys come back late, as with a busy engine.
    bool SlowDaemon(int delay_ms);
    // Sends the signal to every process of the server (from any thread: a kill at a random
    // moment); Stop then waits for the end.
    bool SignalAll(int signal) const { return daemon > 0 && kill(-daemon, signal) == 0; }
    // Sends the signal to the server's first process only (ibus-daemon, behind its front end).
    bool SignalLeader(int signal) const { return daemon > 0 && kill(daemon, signal) == 0; }
    // The process group of every process of the server (its first process's id); -1 when
    // none runs.
    pid_t ProcessGroup() const { return daemon; }
    // Starts the server again on the same session bus; false (with a test failure) when it did
    // not come up within limit_ms.
    bool Start(int limit_ms = 30000);

    // What a program needs to use the server: its input method named, the session bus, a
    // UTF-8 locale, the display.
    std::vector<std::pair<std::string, std::string>> Environment() const;
    // Sets that environment in the test process itself, and opens the window system's input
    // method anew, on this server when it runs (a test failure when the program has not taken
    // it up within 15 s); with open_now false, the program's first key opens it. The method is
    // closed again before the server stops for good.
    void UseInThisProcess(bool open_now = true);

    // Whether the display names a living server as ibus's input method (the selection that
    // the XIM_SERVERS list of the root window announces has an owner).
    static bool IsOffered(::Display* d, Server server = IBUS);
    bool IsOffered() const { return IsOffered(watch, server); }
    // The name XMODIFIERS gives the server's method ("ibus", "fcitx", "uim").
    static const char* MethodName(Server server);
    // Switches the engine while programs use the server, as `ibus engine` does (ibus only):
    // a syllable still composing is committed without a key. False when it did not work.
    bool SelectEngine(const char* name, int limit_ms = 10000);

private:
    bool StartBus(int limit_ms);
    pid_t FrontEnd() const;
    bool SlowLoop(pid_t pid, int delay_ms);
    bool SlowWaits(pid_t pid, int delay_ms);
    std::string SlowLoopFile() const;
    bool WaitOffered(bool offered, int limit_ms);
    std::string Log() const;
    // In a child about to run a process of the server.
    void SetServerEnvironment() const;

    ::Display* watch = nullptr; // a connection of its own, to watch the display
    Server server = IBUS;
    std::string engine;
    std::string folder; // the bus's configuration and the logs
    std::string bus_address;
    pid_t bus = -1;
    pid_t daemon = -1;  // leads the process group of the server's processes
    pid_t slowing = -1; // strace, delaying a process's waits (not uim-xim's: SlowLoop)
    bool running = false;
    bool used_here = false;
};

} // namespace QorTest
