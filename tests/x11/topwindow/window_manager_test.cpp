// TopWindow under a real window manager (openbox) and under one that never maps windows,
// each on a private X server: the checks run in a child process of this test program whose
// display is that server, so the shared display of the other tests is not disturbed.
#include "tests/x11/topwindow/top_window_fixture.h"

#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/ping_watch.h"
#include "tests/support/x11/private_server_run.h"

#include "ctrl/x11/display/x11_windows_internal.h"
#include "ctrl/x11/host/window_host.h"

#include "foundation/callback_action.h"
#include "foundation/process.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

using UnderOpenbox = TopWindowTest;

void RequestClose(Ctrl* c)
{
    // The user's close through the window manager: it sends WM_DELETE_WINDOW.
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = GetHostWindow(*c);
    e.xclient.message_type = AtomOf("_NET_CLOSE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[1] = 2;
    XSendEvent(display, root, false, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(display);
}

TEST_F(UnderOpenbox, DialogIsManagedAndClosedByTheWindowManager)
{
    if(RunUnderOpenbox(1024, 768, 60000))
        return;
    TopWindow owner;
    owner.SetRect(Rect(100, 100, 700, 500));
    owner.SetTitle("Owner");
    owner.OpenWithOwner(nullptr);
    ASSERT_TRUE(owner.IsOpen());
    ProbeDialog dialog;
    dialog.SetRect(Rect(0, 0, 300, 200));
    dialog.SetTitle("Dialog");
    dialog.SetMinSize(Size(150, 100));
    dialog.AllowResize();
    dialog.MakeBreakAction(IDOK);
    dialog.MakeBreakAction(IDCANCEL);
    dialog.OpenWithOwner(&owner);
    Window win = GetHostWindow(dialog);
    ASSERT_TRUE(win);
    XWindowAttributes a;
    ASSERT_TRUE(Pump([&] { return XGetWindowAttributes(display, win, &a) && a.map_state == IsViewable; }));
    // The window manager reported its frame, and the window is still ours to describe.
    EXPECT_TRUE(Pump([&] {
        TakeFrameExtents(ReadWindowPropertyInts(win, AtomOf("_NET_FRAME_EXTENTS"), AnyPropertyType));
        return GetFrameExtents().IsKnown();
    }));
    Window transient = 0;
    EXPECT_TRUE(XGetTransientForHint(display, win, &transient));
    EXPECT_EQ(transient, GetHostWindow(owner));
    EXPECT_EQ(PropertyItems(win, "_NET_WM_PID"), std::vector<long>{ long(getpid()) });
    EXPECT_TRUE(Pump([&] { return ReadProperty(win, "_NET_WM_NAME") == "Dialog"; }));
    XSizeHints hints = {};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, win, &hints, &supplied));
    EXPECT_EQ(Size(hints.min_width, hints.min_height), Size(150, 100));
    dialog.ScheduleTimer(100, MakeCallbackArg(RequestClose, static_cast<Ctrl*>(&dialog)), 3);
    EXPECT_EQ(dialog.RunLoop(), IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_TRUE(owner.IsEnabled());
    dialog.Close();
    owner.Close();
}

// Opens a small window near the screen's top-left corner; how long the open took.
uint32 OpenTimed(TopWindow& w)
{
    w.SetRect(Rect(50, 50, 250, 150));
    uint32 start = MonotonicMs();
    w.OpenWithOwner(nullptr);
    EXPECT_TRUE(w.IsOpen());
    return MonotonicMs() - start;
}

using UnderStubbornWindowManager = TopWindowTest;

TEST_F(UnderStubbornWindowManager, OpenReturnsWithinTheLimit)
{
    if(!IsPrivateServerChild()) {
        XvfbServer server(640, 480, 24);
        ::Display* d = server.Open();
        ASSERT_NE(d, nullptr);
        // A window manager that takes every map request and answers none.
        XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
        XSync(d, false);
        RunTestOnPrivateServer(server, 30000);
        return;
    }
    // The fault is an open that never returns: its wait for the map has a limit of its own.
    // The margin is a loaded machine's (load 140 took the open 1.5 s past that limit).
    TopWindow w;
    EXPECT_LT(OpenTimed(w), uint32(TOP_WINDOW_MANAGER_WAIT_MS + 10000));
    w.Close();
}

using UnderStoppedOpenbox = TopWindowTest;

// Openbox stopped while a dialog opens, as a manager busy or being replaced is: the opening
// waits for it a short while only and answers its pings meanwhile, so that the manager, once
// it goes on, finds the program answering; the dialog is then mapped and focused as usual.
TEST_F(UnderStoppedOpenbox, OpeningADialogKeepsAnsweringPings)
{
    if(RunUnderOpenbox(1024, 768, 60000))
        return;
    TopWindow owner;
    owner.SetRect(Rect(100, 100, 700, 500));
    owner.OpenWithOwner(nullptr);
    ASSERT_TRUE(owner.IsOpen());
    int manager = ClientProcess(WindowManagerWindow());
    ASSERT_GT(manager, 0) << "openbox's process";
    PingWatch ping(GetHostWindow(owner));
    ASSERT_TRUE(Pump([&] { return ping.Answered() > 0; })) << "the owner answers pings";
    ASSERT_EQ(kill(manager, SIGSTOP), 0);
    struct GoOn {
        int pid;
        ~GoOn() { kill(pid, SIGCONT); }
    } go_on{ manager };
    Pump([] { return false; }, 100);
    ping.Reset();
    ProbeDialog dialog;
    dialog.SetRect(Rect(0, 0, 300, 200));
    uint32 start = MonotonicMs();
    dialog.OpenWithOwner(&owner);
    int took = int(MonotonicMs() - start);
    ASSERT_TRUE(dialog.IsOpen());
    Pump([] { return false; }, 200);
    // The fault held the program's events, pings among them, 2.5 s on an idle machine and more
    // on a busy one, which stretched the wait's rounds; by the clock it is under a second.
    EXPECT_LT(took, 2000) << "the opening held the program's events";
    EXPECT_LT(ping.LongestMs(), 1500) << "pings answered: " << ping.Answered();
    kill(manager, SIGCONT);
    Window win = GetHostWindow(dialog);
    XWindowAttributes a;
    EXPECT_TRUE(Pump([&] { return XGetWindowAttributes(display, win, &a) && a.map_state == IsViewable; }, 10000))
        << "the manager mapped the dialog once it went on";
    auto focus = [] {
        Window f = 0;
        int revert = 0;
        XGetInputFocus(display, &f, &revert);
        return f;
    };
    EXPECT_TRUE(Pump([&] { return focus() == win; }, 10000)) << "and gave it the keyboard";
    dialog.Close();
    owner.Close();
}

using UnderSilentWindowManager = TopWindowTest;

// A window manager that offers to tell a window's frame before the map (fluxbox lists it) yet
// never answers: the first window waits for it a short while only, later ones do not ask.
TEST_F(UnderSilentWindowManager, TheFrameIsAskedOnceAndNotWaitedForLong)
{
    if(!IsPrivateServerChild()) {
        XvfbServer server(640, 480, 24);
        ::Display* d = server.Open();
        ASSERT_NE(d, nullptr);
        Window r = DefaultRootWindow(d);
        Window check = XCreateSimpleWindow(d, r, 0, 0, 1, 1, 0, 0, 0);
        for(Window w : { r, check })
            XChangeProperty(d, w, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", false), XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&check), 1);
        Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", false);
        XChangeProperty(d, r, XInternAtom(d, "_NET_SUPPORTED", false), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&request), 1);
        // The requests are client messages to the root window.
        XSelectInput(d, r, SubstructureNotifyMask);
        XSync(d, false);
        RunTestOnPrivateServer(server, 30000);
        XSync(d, false);
        int asked = 0;
        while(XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            asked += e.type == ClientMessage && e.xclient.message_type == request;
        }
        EXPECT_EQ(asked, 1);
        return;
    }
    for(int i = 0; i < 3; i++) {
        TopWindow w;
        EXPECT_LT(OpenTimed(w), uint32(FRAME_EXTENTS_WAIT_MS + 1500));
        w.Close();
    }
}

} // namespace
