// The window-manager properties of a TopWindow as other clients read them: class,
// protocols, process id, client leader, names, transient hint, window types, size hints,
// decorations and urgency; and the placement record's bytes.
#include "tests/x11/topwindow/top_window_fixture.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/x11/request_record.h"

#include "ctrl/timer/timer.h"
#include "draw/image/pixel_buffer.h"
#include "foundation/charset.h"
#include "foundation/process.h"
#include "foundation/string_stream.h"
#include "foundation/process_environment.h"

#include <X11/Xproto.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using namespace Qor;
using namespace QorTest;

using WmPropertiesTest = TopWindowTest;

// Returns the flags of w's WM_HINTS, or -1 when the window has no such property. Since -1 has all
// bits set, a test that the urgency bit is clear fails for a window without hints instead of
// passing by accident.
long HintFlags(Window w)
{
    XWMHints* h = XGetWMHints(display, w);
    long flags = h ? h->flags : -1;
    // Xlib allocates the structure it returns, so it is released here once the flags are copied
    // out.
    if(h)
        XFree(h);
    return flags;
}

TEST_F(WmPropertiesTest, OpenWritesClassProtocolsPidLeaderAndNames)
{
    TopWindow w;
    w.SetRect(Rect(30, 40, 330, 240));
    // The escapes are the two UTF-8 bytes of U+03A9. The title makes a round trip through wide
    // text, and the checks below expect the same bytes back, so this covers a title outside ASCII.
    w.SetTitle(EncodeUtf8(WString(DecodeUtf8("Qor \xCE\xA9 test"))).Begin());
    uint32 start = MonotonicMs();
    w.OpenWithOwner(nullptr);
    // Without a window manager the window is mapped at once and its first visibility
    // event comes quickly; only the wait for the focus may take its 500 ms.
    EXPECT_LT(MonotonicMs() - start, 1500u);
    Window win = GetHostWindow(w);
    ASSERT_TRUE(win);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, win, &a));
    // Read without a Pump: the open itself must have waited until the window was viewable. The
    // name in the next check is pumped for, because titles go out in a turn of the event loop.
    EXPECT_EQ(a.map_state, IsViewable);
    ASSERT_TRUE(Pump([&] { return ReadProperty(win, "_NET_WM_NAME").GetLength() > 0; }));

    String title = ExecutableTitle();
    // WM_CLASS holds two strings, instance and class, each ended by a zero byte. Both are the
    // executable's title here, so the title is expected twice.
    String cls = title + String("", 1) + title + String("", 1);
    EXPECT_EQ(ReadProperty(win, "WM_CLASS"), cls);
    std::vector<long> protocols = PropertyItems(win, "WM_PROTOCOLS");
    // Comparing whole vectors checks the order and the absence of further protocols as well as the
    // three entries.
    EXPECT_EQ(protocols, (std::vector<long>{ long(AtomOf("WM_DELETE_WINDOW")), long(AtomOf("WM_TAKE_FOCUS")),
                                             long(AtomOf("_NET_WM_PING")) }));
    EXPECT_EQ(PropertyItems(win, "_NET_WM_PID"), std::vector<long>{ long(getpid()) });
    std::vector<long> leader = PropertyItems(win, "WM_CLIENT_LEADER");
    // The size must be known to be one before leader[0] is used as a window below. The leader's
    // own WM_CLIENT_LEADER has to name the leader itself, which is how other clients recognise it.
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_EQ(PropertyItems(Window(leader[0]), "WM_CLIENT_LEADER"), leader);
    EXPECT_EQ(PropertyItems(Window(leader[0]), "_NET_WM_PID"), std::vector<long>{ long(getpid()) });
    EXPECT_EQ(ReadProperty(win, "_NET_WM_NAME"), "Qor \xCE\xA9 test");
    EXPECT_EQ(ReadProperty(win, "_NET_WM_ICON_NAME"), "Qor \xCE\xA9 test");
    // The item is the version of the XDND drag-and-drop protocol that the window announces.
    EXPECT_EQ(PropertyItems(win, "XdndAware"), std::vector<long>{ 5 });
    EXPECT_EQ(PropertyItems(win, "_NET_WM_WINDOW_TYPE"),
              std::vector<long>{ long(AtomOf("_NET_WM_WINDOW_TYPE_NORMAL")) });
    // A title change reaches the server once per turn.
    w.SetTitle("Second");
    ASSERT_TRUE(Pump([&] { return ReadProperty(win, "_NET_WM_NAME") == "Second"; }));
    w.Close();
}

// A window manager reads the properties of a window that opens as they are written: each
// goes out once, whether the window is placed or not and whether it has an icon of its
// own.
TEST_F(WmPropertiesTest, FirstOpenWritesEachPropertyOnce)
{
    struct Case {
        bool placed;
        bool icon;
    };
    PixelBuffer pixels(4, 4);
    FillPixels(pixels.Begin(), MakeRGBA(200, 40, 40, 255), int(pixels.GetLength()));
    Image icon(pixels);
    for(Case k : { Case{ true, false }, Case{ false, false }, Case{ true, true } }) {
        TopWindow w;
        if(k.placed)
            w.SetRect(Rect(30, 40, 330, 240));
        if(k.icon)
            w.SetIcon(icon, icon);
        w.SetTitle("Once");
        // Recording starts after the rectangle, icon and title are set and directly before the
        // open, so the counts belong to the opening alone.
        RequestRecord record({ X_ChangeProperty });
        ASSERT_TRUE(record.IsRecording());
        w.OpenWithOwner(nullptr);
        Window win = GetHostWindow(w);
        ASSERT_TRUE(win);
        // The name is written from the event loop, after the open returns. Stopping the record
        // before it has arrived would leave _NET_WM_NAME out of the counts.
        ASSERT_TRUE(Pump([&] { return ReadProperty(win, "_NET_WM_NAME") == "Once"; }));
        ASSERT_TRUE(record.Stop());
        std::map<std::string, int> writes;
        for(const std::string& r : record.GetRequests()) {
            const xChangePropertyReq* q = reinterpret_cast<const xChangePropertyReq*>(r.data());
            // The size is tested first, so a record shorter than the request structure is not read
            // through q. The window test drops properties written to other windows, such as the
            // client leader.
            if(r.size() >= sizeof(xChangePropertyReq) && q->window == win) {
                char* name = XGetAtomName(display, q->property);
                writes[name]++;
                XFree(name);
            }
        }
        // This loop finds properties written twice, but one that was not written has no entry in
        // the map; the list of names below finds those.
        for(const auto& [name, count] : writes)
            EXPECT_EQ(count, 1) << name << " placed " << k.placed << " icon " << k.icon;
        for(const char* name : { "_NET_WM_WINDOW_TYPE", "WM_HINTS", "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS", "XdndAware",
                                 "WM_CLIENT_LEADER", "_NET_WM_NAME" })
            EXPECT_EQ(writes.count(name), 1u) << name;
        EXPECT_EQ(writes.count("_NET_WM_ICON"), k.icon ? 1u : 0u);
        w.Close();
    }
}

// Turns short names into the atoms of a _NET_WM_WINDOW_TYPE property: "UTILITY" becomes the atom
// of _NET_WM_WINDOW_TYPE_UTILITY. The order of the names is kept, because a window manager takes
// the first type it knows, and the comparisons check that order.
std::vector<long> WindowTypes(std::initializer_list<const char*> names)
{
    std::vector<long> types;
    for(const char* name : names)
        types.push_back(long(AtomOf((std::string("_NET_WM_WINDOW_TYPE_") + name).c_str())));
    return types;
}

// An owned window is transient for its owner; it is a dialog to the window manager only while
// it runs modal, whether the run opened it or it was open before; a modal run opens a dialog,
// modal as it maps.
TEST_F(WmPropertiesTest, DialogWithOwnerIsTransientAndToolWindowTypesComeInOrder)
{
    TopWindow owner;
    owner.SetRect(Rect(20, 40, 420, 340));
    owner.OpenWithOwner(nullptr);
    TopWindow dialog;
    dialog.SetRect(Rect(0, 0, 200, 100));
    dialog.SetToolWindow();
    dialog.OpenWithOwner(&owner);
    Window win = GetHostWindow(dialog);
    ASSERT_TRUE(win);
    Window transient = 0;
    ASSERT_TRUE(XGetTransientForHint(display, win, &transient));
    EXPECT_EQ(transient, GetHostWindow(owner));
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(PropertyItems(win, "_NET_WM_WINDOW_TYPE"), WindowTypes({ "UTILITY", "NORMAL" }));
    // Centred on the owner.
    Rect r = dialog.GetRectInParent();
    // The owner spans 20 to 420 and 40 to 340, so its centre is (220, 190). A dialog of 200 by 100
    // around that point runs from 120 to 320 and from 140 to 240; the origin of 0, 0 it was given
    // is not kept.
    EXPECT_EQ(r, Rect(120, 140, 320, 240));
    std::vector<long> running;
    // The types have to be read while the modal run is going on, so a timer reads them from inside
    // RunLoop and then ends the run with Break. Without the Break, RunLoop would have nothing here
    // to end it.
    ScheduleTimer(50, Lambda([&] {
                      running = PropertyItems(win, "_NET_WM_WINDOW_TYPE");
                      dialog.Break(IDOK);
                  }),
                  &running);
    EXPECT_EQ(dialog.RunLoop(), IDOK);
    EXPECT_EQ(running, WindowTypes({ "UTILITY", "DIALOG", "NORMAL" }));
    dialog.Close();

    // This window is neither opened nor given an owner by the test: RunLoop opens it, and the
    // transient hint read in the timer must still name the owner window.
    TopWindow prompt;
    prompt.SetRect(Rect(0, 0, 200, 100));
    std::vector<long> state;
    ScheduleTimer(50, Lambda([&] {
                      running = PropertyItems(GetHostWindow(prompt), "_NET_WM_WINDOW_TYPE");
                      state = PropertyItems(GetHostWindow(prompt), "_NET_WM_STATE");
                      // Cleared first, because transient still holds the owner from the earlier
                      // check and a failed read would otherwise look like a pass.
                      transient = 0;
                      XGetTransientForHint(display, GetHostWindow(prompt), &transient);
                      prompt.Break(IDOK);
                  }),
                  &running);
    EXPECT_EQ(prompt.RunLoop(), IDOK);
    // The run has ended but the window is still open, and it counts as modal until it is closed
    // and opened again without a run.
    EXPECT_TRUE(prompt.IsModal());
    EXPECT_EQ(transient, GetHostWindow(owner));
    EXPECT_EQ(running, WindowTypes({ "DIALOG", "NORMAL" }));
    // Modal to the window manager from its first look at the window, before it is mapped.
    EXPECT_EQ(state, std::vector<long>{ long(AtomOf("_NET_WM_STATE_MODAL")) });
    // The modal state belongs to the prompt; its owner must not carry any state of its own.
    EXPECT_EQ(PropertyItems(GetHostWindow(owner), "_NET_WM_STATE"), std::vector<long>{});
    prompt.Close();
    // Opened again without a run, it is a plain window again.
    prompt.OpenWithOwner(&owner);
    EXPECT_FALSE(prompt.IsModal());
    EXPECT_EQ(PropertyItems(GetHostWindow(prompt), "_NET_WM_WINDOW_TYPE"), WindowTypes({ "NORMAL" }));
    prompt.Close();
    owner.Close();
}

// Each case opens a window of 300 by 200 with a minimum of 120 by 90. A sizeable one reports that
// minimum, a fixed one reports 300 by 200 as both minimum and maximum, and a frameless one reports
// no minimum although one was set.
TEST_F(WmPropertiesTest, SizeHintsFollowMinimumSizeResizeAndFrame)
{
    struct Case {
        bool sizeable;
        bool frameless;
        long decorations;
    };
    for(Case k : { Case{ true, false, 1 }, Case{ false, false, 1 }, Case{ true, true, 0 } }) {
        TopWindow w;
        w.SetRect(Rect(50, 60, 350, 260));
        w.SetMinSize(Size(120, 90));
        w.AllowResize(k.sizeable);
        w.SetFrameless(k.frameless);
        w.OpenWithOwner(nullptr);
        Window win = GetHostWindow(w);
        ASSERT_TRUE(win);
        XSizeHints hints = {};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(display, win, &hints, &supplied));
        if(k.frameless) {
            EXPECT_FALSE(hints.flags & PMinSize);
        }
        else {
            ASSERT_TRUE(hints.flags & PMinSize);
            EXPECT_EQ(Size(hints.min_width, hints.min_height), k.sizeable ? Size(120, 90) : Size(300, 200));
            if(!k.sizeable) {
                EXPECT_EQ(Size(hints.max_width, hints.max_height), Size(300, 200));
            }
        }
        EXPECT_EQ(hints.flags & (PPosition | PSize | PWinGravity), PPosition | PSize | PWinGravity);
        // With static gravity the position in the hints is that of the client area, so adding a
        // frame does not shift the contents.
        EXPECT_EQ(hints.win_gravity, StaticGravity);
        // The items are flags, functions, decorations, input mode and status. The flag value 2
        // marks the decorations item as the one that counts: 1 asks for a frame and 0 for none.
        EXPECT_EQ(PropertyItems(win, "_MOTIF_WM_HINTS"), (std::vector<long>{ 2, 0, k.decorations, 0, 0 }));
        w.Close();
    }
}

TEST_F(WmPropertiesTest, UrgencyHintIsSetAndWithdrawn)
{
    TopWindow a, b;
    a.SetRect(Rect(30, 30, 230, 130));
    b.SetRect(Rect(260, 30, 460, 130));
    a.OpenWithOwner(nullptr);
    b.OpenWithOwner(nullptr);
    Window win = GetHostWindow(a);
    ASSERT_TRUE(win);
    // The window b opens second and takes the activation, so urgency is set on a window that is
    // not active. The change of focus arrives as an event and has to be waited for.
    ASSERT_TRUE(Pump([&] { return !a.IsInActiveWindow(); }));
    a.SetUrgent(true);
    EXPECT_TRUE(a.IsUrgent());
    EXPECT_TRUE(HintFlags(win) & XUrgencyHint);
    a.SetUrgent(false);
    EXPECT_FALSE(HintFlags(win) & XUrgencyHint);
    a.Close();
    b.Close();
}

// The same request is sent twice, first to the disabled window and then to the enabled one. The
// second must close it, which shows that the first was ignored for the disabled state and not
// because the message failed to arrive.
TEST_F(WmPropertiesTest, DeleteRequestToADisabledWindowDoesNotRunItsCloseAction)
{
    ProbeDialog w;
    w.SetRect(Rect(30, 30, 230, 130));
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(w.IsOpen());
    w.Disable();
    SendDeleteWindow(&w);
    // The condition is never true, so this runs the event loop for the full 200 ms and gives the
    // request time to be handled before the window is found still open.
    Pump([] { return false; }, 200);
    EXPECT_TRUE(w.IsOpen());
    w.Enable();
    SendDeleteWindow(&w);
    EXPECT_TRUE(Pump([&] { return !w.IsOpen(); }));
}

TEST_F(WmPropertiesTest, PlacementRecordBytesAndLoadingFitsTheWorkArea)
{
    TopWindow w;
    w.SetRect(Rect(10, 20, 810, 620));
    w.SetState(TopWindow::STATE_MAXIMIZED);
    StringStream out;
    w.SerializePlacement(out);
    const char bytes[] = "\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                         "\x0A\0\0\0\x14\0\0\0\x2A\x03\0\0\x6C\x02\0\0\x44";
    // The length is given explicitly because the record contains zero bytes, at the first of which
    // a plain C string would end.
    String expected(bytes, 34);
    EXPECT_EQ(out.GetText(), expected);

    // A rectangle partly off the work area moves inside; a larger one shrinks to it.
    Rect area = GetWorkArea();
    // The first case is 200 by 100 and sticks out 100 to the left: it keeps its size and top and
    // moves to 8 inside the left edge. The second is larger than the area in both directions: for
    // an area of 0, 0, 1024, 768 the stored 0, 0, 1524, 1268 becomes 8, 32, 1016, 760.
    struct Case {
        Rect stored;
        Rect expected;
    } cases[] = {
        { Rect(area.left - 100, area.top + 50, area.left + 100, area.top + 150),
          Rect(area.left + 8, area.top + 50, area.left + 208, area.top + 150) },
        { Rect(0, 0, area.Width() + 500, area.Height() + 500),
          Rect(area.left + 8, area.top + 32, area.right - 8, area.bottom - 8) },
    };
    // The margins of 8 and 32 in the cases are those expected while no frame has been reported.
    // The fatal failure leaves the test here, before the comparisons could fail in a less obvious
    // way.
    if(GetFrameExtents().IsKnown())
        GTEST_FAIL() << "frame extents known without a window manager";
    for(const Case& k : cases) {
        TopWindow src;
        src.SetRect(k.stored);
        StringStream s;
        src.SerializePlacement(s);
        StringStream in(s.GetText());
        // SerializePlacement serves both directions, and the stream's mode decides which. Without
        // this call dst would write its own placement instead of taking the stored one.
        in.SetLoading();
        TopWindow dst;
        dst.SerializePlacement(in);
        EXPECT_EQ(dst.GetRectInParent(), k.expected);
        EXPECT_EQ(dst.GetState(), TopWindow::STATE_NORMAL);
    }
}

TEST_F(WmPropertiesTest, DefaultRectanglesCascadeAndStartAgain)
{
    // The cascade position is shared by the whole program, so it is reset before the first
    // rectangle is taken and again at the end, which keeps the other tests independent of this
    // one.
    ResetDefaultWindowCascade();
    Rect a = DefaultWindowRect();
    Rect b = DefaultWindowRect();
    EXPECT_EQ(b.TopLeft() - a.TopLeft(), Size(10, 10));
    // Two thirds of the screen in integer arithmetic: a screen of 1024 by 768 gives 682 by 512.
    EXPECT_EQ(a.GetSize(), Size(2 * screen_size.cx / 3, 2 * screen_size.cy / 3));
    Rect r;
    // Takes further rectangles until the cascade is back at 20. The bound of 100 ends the loop if
    // that does not happen, and the check below then fails instead of the test hanging.
    for(int i = 0; i < 100 && r.left != 20; i++)
        r = DefaultWindowRect();
    EXPECT_EQ(r.TopLeft(), Point(20, 20));
    EXPECT_EQ(DefaultWindowRect().TopLeft(), Point(30, 30));
    ResetDefaultWindowCascade();
}

} // namespace

namespace {

using namespace Qor;
using namespace QorTest;

TEST(TopWindowFrameExtents, PlausibleExtentsAreTakenOthersIgnored)
{
    // GetFrameExtents returns a reference to the shared extents. They are saved, cleared to the
    // unknown state and put back at the end, since the placement of other windows depends on them.
    FrameExtents saved = GetFrameExtents();
    GetFrameExtents() = FrameExtents();
    Vector<int> tall;
    for(int v : { 4, 4, 80, 4 })
        tall.Add(v);
    TakeFrameExtents(tall);
    EXPECT_FALSE(GetFrameExtents().IsKnown());
    Vector<int> plain;
    for(int v : { 4, 4, 24, 4 })
        plain.Add(v);
    TakeFrameExtents(plain);
    EXPECT_EQ(GetFrameExtents().top, 24);
    EXPECT_EQ(GetFrameExtents().left, 4);
    // The four numbers are left, right, top and bottom. This set has a top of 30, so finding 24
    // afterwards shows that one negative number rejects the whole set and leaves the earlier
    // extents in place.
    Vector<int> negative;
    for(int v : { -1, 2, 30, 2 })
        negative.Add(v);
    TakeFrameExtents(negative);
    EXPECT_EQ(GetFrameExtents().top, 24);
    GetFrameExtents() = saved;
}

// Replaces the whole state list of w, so a state that is not named is removed. The atoms are held
// as longs because Xlib reads format 32 data as an array of long, even where a long has 64 bits.
void SetNetWmState(Window w, std::initializer_list<const char*> names)
{
    std::vector<long> atoms;
    for(const char* n : names)
        atoms.push_back(long(AtomOf(n)));
    XChangeProperty(display, w, AtomOf("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
    XFlush(display);
}

TEST_F(WmPropertiesTest, StateFollowsTheWindowManagersStateAndPingIsAnswered)
{
    TopWindow w;
    w.SetRect(Rect(40, 60, 240, 160));
    w.OpenWithOwner(nullptr);
    Window win = GetHostWindow(w);
    ASSERT_TRUE(win);
    // Both directions together count as maximized. The next step keeps one of them and adds the
    // hidden state, which must win; the last leaves one direction alone, which counts as normal.
    SetNetWmState(win, { "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT" });
    EXPECT_TRUE(Pump([&] { return w.GetState() == TopWindow::STATE_MAXIMIZED; }));
    SetNetWmState(win, { "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_HIDDEN" });
    EXPECT_TRUE(Pump([&] { return w.GetState() == TopWindow::STATE_MINIMIZED; }));
    SetNetWmState(win, { "_NET_WM_STATE_MAXIMIZED_HORZ" });
    EXPECT_TRUE(Pump([&] { return w.GetState() == TopWindow::STATE_NORMAL; }));

    // A second client listens on the root window as a window manager would.
    ::Display* wm = XOpenDisplay(DisplayString(display));
    ASSERT_NE(wm, nullptr);
    // The answer to a ping is sent to the root window, and this mask lets the second connection
    // see it. The XSync makes sure the selection is in force before the ping goes out.
    XSelectInput(wm, DefaultRootWindow(wm), SubstructureNotifyMask);
    XSync(wm, false);
    XEvent ping = {};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = win;
    ping.xclient.message_type = AtomOf("WM_PROTOCOLS");
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = long(AtomOf("_NET_WM_PING"));
    ping.xclient.data.l[1] = 1234;
    ping.xclient.data.l[2] = long(win);
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this program's own connection.
    XSendEvent(display, win, false, 0, &ping);
    XFlush(display);
    Atom protocols = XInternAtom(wm, "WM_PROTOCOLS", false);
    bool answered = Pump([&] {
        XEvent e;
        // A valid answer is the same message addressed to the root window with its data unchanged,
        // so the time 1234 and the window id must both come back. Other client messages are taken
        // off the queue and passed over.
        while(XCheckTypedEvent(wm, ClientMessage, &e))
            if(e.xclient.message_type == protocols && e.xclient.window == DefaultRootWindow(wm) &&
               e.xclient.data.l[1] == 1234 && Window(e.xclient.data.l[2]) == win)
                return true;
        return false;
    });
    EXPECT_TRUE(answered);
    XCloseDisplay(wm);
    w.Close();
}

} // namespace
