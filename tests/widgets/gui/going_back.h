// The user going back to a program after a window of it opened late and closed: from the other
// program (tests/widgets/gui/other_program.h), by a taskbar or pager, or by Alt+Tab, a moment
// after the close; as a table of cases under several window managers.
#pragma once

#include "tests/support/x11/gui_test.h"
#include "tests/support/x11/xtest_input.h"

#include "foundation/process.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace QorTest {

// How the user goes back to the program: a taskbar or pager asks the window manager to activate
// its window (_NET_ACTIVE_WINDOW, source 2), or Alt+Tab with Alt held a moment.
enum class Return { TASKBAR, ALT_TAB };

inline void GoBackToTheProgram(Return how, Window main)
{
    if(how == Return::TASKBAR) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = main;
        e.xclient.message_type = XInternAtom(Qor::display, "_NET_ACTIVE_WINDOW", false);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2; // a pager or taskbar
        e.xclient.data.l[1] = 0; // no time: the request stands whatever the last focus change
        XSendEvent(Qor::display, Qor::root, false, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(Qor::display, false);
        return;
    }
    ::Display* d = Qor::display;
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Alt_L), true, 0);
    XSync(d, false);
    Qor::SleepMs(30);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Tab), true, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Tab), false, 0);
    XSync(d, false);
    Qor::SleepMs(150);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Alt_L), false, 0);
    XSync(d, false);
}

// After the late prompt closed, the user is in the other program. A manager may give the program
// the keyboard as the prompt closes: at once (xfwm4 focuses the prompt's owner) or, under load, a
// moment later (fluxbox's fallback to it). The user clicks into the other program again each
// time, until the program has been without the keyboard for a moment. wait is the test's own
// bounded wait (one that pumps the program's events where it runs in the test).
inline bool StayInTheOtherProgram(const std::function<bool(const std::function<bool()>&, int)>& wait,
                                  const std::function<bool()>& program_has_focus, Window other)
{
    Qor::uint32 clicked = 0, away_since = 0;
    bool clicked_once = false, away = false;
    return wait(
        [&] {
            Qor::uint32 now = Qor::MonotonicMs();
            if(program_has_focus()) {
                away = false;
                if(!clicked_once || now - clicked >= 500) {
                    Click(other, Qor::Point(50, 20));
                    clicked = now;
                    clicked_once = true;
                }
                return false;
            }
            if(!away) {
                away = true;
                away_since = now;
            }
            return now - away_since >= 100;
        },
        8000);
}

struct GoingBack {
    Return how;
    int delay_ms; // after the late prompt closed
};

inline std::string GoingBackName(const GoingBack& g)
{
    return std::string(g.how == Return::TASKBAR ? "Taskbar" : "AltTab") + std::to_string(g.delay_ms) + "ms";
}

// Checks each case in turn under the test's manager, stopping at the first that fails: the rest
// would only repeat the fault.
inline void CheckEachGoingBack(const std::vector<GoingBack>& cases, const std::function<void(const GoingBack&)>& check)
{
    for(const GoingBack& g : cases) {
        SCOPED_TRACE(GoingBackName(g));
        check(g);
        if(::testing::Test::HasFailure())
            return;
    }
}

// A window manager with the ways back it is tried with, one after the other.
using GoingBackCases = std::tuple<const char*, std::vector<GoingBack>>;

inline std::string GoingBackCaseName(const ::testing::TestParamInfo<GoingBackCases>& info)
{
    std::string name = std::get<0>(info.param);
    if(std::get<1>(info.param).size() == 1)
        name += GoingBackName(std::get<1>(info.param)[0]);
    return name;
}

// In the suite, each manager with both ways back, each at a delay of its own, so that every
// delay and every way is met; each case in a process and on a server of its own.
inline std::vector<GoingBackCases> SuiteGoingBackTable()
{
    return {
        { "openbox", { { Return::TASKBAR, 50 } } },  { "openbox", { { Return::ALT_TAB, 300 } } },
        { "icewm", { { Return::TASKBAR, 300 } } },   { "icewm", { { Return::ALT_TAB, 900 } } },
        { "fluxbox", { { Return::TASKBAR, 900 } } }, { "fluxbox", { { Return::ALT_TAB, 50 } } },
        { "xfwm4", { { Return::TASKBAR, 50 } } },    { "xfwm4", { { Return::ALT_TAB, 300 } } },
    };
}

// Every manager, way and delay, a case of its own: run by hand with QOR_GOING_BACK_TABLE=1 in
// the environment (the suite runs none of them).
inline std::vector<GoingBackCases> WholeGoingBackTable()
{
    std::vector<GoingBackCases> table;
    if(!std::getenv("QOR_GOING_BACK_TABLE"))
        return table;
    for(const char* manager : { "openbox", "icewm", "fluxbox", "xfwm4" })
        for(Return how : { Return::TASKBAR, Return::ALT_TAB })
            for(int delay : { 50, 300, 900 })
                table.emplace_back(manager, std::vector<GoingBack>{ { how, delay } });
    return table;
}

} // namespace QorTest
