// The event loop on the X connection.

#include "ctrl/x11/loop/x_event_loop.h"

#include "ctrl/x11/platform/x11_platform.h"
#include "ctrl/focus/focus_routing.h"
#include "ctrl/loop/caret.h"
#include "ctrl/loop/event_loop.h"
#include "ctrl/timer/timer.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/host/window_host.h"
#include "draw/image_cache/made_image.h"
#include "foundation/process.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

namespace Qor {

WakePipe& GetWakePipe()
{
    static WakePipe pipe;
    return pipe;
}

EventLoopStats& GetEventLoopStats()
{
    static EventLoopStats stats;
    return stats;
}

namespace {

void MakeWakePipe()
{
    WakePipe& p = GetWakePipe();
    if(p.made)
        return;
    int fd[2];
    p.made = pipe(fd) == 0;
    if(!p.made)
        return;
    p.read_fd = fd[0];
    p.write_fd = fd[1];
    fcntl(p.read_fd, F_SETFL, O_NONBLOCK);
    fcntl(p.write_fd, F_SETFL, O_NONBLOCK);
}

void DrainWakePipe()
{
    WakePipe& p = GetWakePipe();
    if(!p.made)
        return;
    char c;
    while(read(p.read_fd, &c, 1) > 0) {}
}

bool LoopEnded(Ctrl* ctrl)
{
    if(ctrl)
        return !ctrl->IsInLoop() || !ctrl->IsInOpenWindow();
    return GetTopCtrls().IsEmpty();
}

// A key queued behind the event that ended a loop was typed for what comes after the loop
// (the dialog closed, the window below it): it stays queued for the loop that goes on, and so
// do the repeats of a held key that are still to come.
bool IsKeyLeftForOuterLoop(Ctrl* ctrl)
{
    if(!ctrl || !LoopEnded(ctrl))
        return false;
    if(HasKeyRepeats())
        return true;
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == KeyPress || next.type == KeyRelease;
}

// Whether an event is queued that may be dispatched now.
bool HasQueuedInput() { return XQLength(display) > 0 || HasKeyRepeats(); }

bool HasInput() { return HasKeyRepeats() || XPending(display); }

// The repeats of held keys still to come are the head of the input, ahead of X's queue.
// False when nothing could be dispatched.
bool DispatchNextInput()
{
    if(DispatchKeyRepeats())
        return true;
    if(!XPending(display))
        return false;
    XEvent e;
    XNextEvent(display, &e);
    // Read in the queue's order (the dispatch may take later events ahead): no event still to
    // come is addressed to a window destroyed before this one was sent. A key an input method
    // server hands back carries a serial of the server's making (fcitx5 repeats the low half as
    // the high one), past every request the server reported: it tells no place in the queue.
    if(e.xany.serial <= LastKnownRequestProcessed(display))
        GetHostState().closed_windows.ForgetBefore(e.xany.serial);
    DispatchXEvent(&e);
    return true;
}

// A long burst of inputs (a slowed input method server handing keys back one by one, a handler
// slow over each key) keeps the queue from running dry: the windows are painted once a frame while
// it is dispatched, so the user sees it come. A short burst ends before its frame does.
class BurstFrame {
public:
    void PaintIfFrameEnded()
    {
        if(MonotonicMs() - start < FRAME_MS)
            return;
        if(PaintInvalidWindows())
            XFlush(display);
        start = MonotonicMs();
    }

private:
    static constexpr uint32 FRAME_MS = 20;
    uint32 start = MonotonicMs();
};

} // namespace

int WaitForEvents(int ms)
{
    XFlush(display);
    WakePipe& p = GetWakePipe();
    fd_set set;
    FD_ZERO(&set);
    int fd = ConnectionNumber(display);
    FD_SET(fd, &set);
    int top = fd;
    if(p.made) {
        FD_SET(p.read_fd, &set);
        top = std::max(top, p.read_fd);
    }
    // Flushing may have read events while the connection was blocked for writing: then the
    // socket need not wake the wait, so it does not wait at all.
    if(HasQueuedInput())
        ms = 0;
    timeval tv;
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    int result = select(top + 1, &set, nullptr, nullptr, ms < 0 ? nullptr : &tv);
    if(result > 0)
        GetEventLoopStats().wakeups++;
    DrainWakePipe();
    return result;
}

namespace {

// What the loop's turn owes: the state of the moment, asked once before the first event that
// reaches the program without its own, and the round trip of a turn whose handling sent requests.
// The input method's traffic (its messages, the keys it takes) reaches neither: a key typed
// through a server costs a turn for each of its messages.
struct Turn {
    bool pointer_owed = false;
    bool reached = false;
    bool sent = false; // requests, in the program's handling of an event
};
Turn turn;

// A key, button or motion event brings the modifiers and the pointer position it was made
// with, and they replace the moment's.
bool CarriesOwnState(const XEvent& e)
{
    return e.type == KeyPress || e.type == KeyRelease || e.type == ButtonPress || e.type == ButtonRelease ||
           e.type == MotionNotify;
}

} // namespace

ProgramEvent::ProgramEvent(const XEvent& e)
{
    turn.reached = true;
    if(turn.pointer_owed && !CarriesOwnState(e)) {
        turn.pointer_owed = false;
        QueryPointerState();
    }
    first_request = NextRequest(display);
}

ProgramEvent::~ProgramEvent() { turn.sent = turn.sent || NextRequest(display) != first_request; }

// The modifiers of the moment stand only until an event brings its own: every key, button
// and motion event of the turn takes those it was made with, so a key that waited in the
// queue keeps them. The moment's state still counts after a turn without such events, as
// when a modifier was let go while another program had the focus.
void QueryPointerState()
{
    HostState& s = GetHostState();
    s.pointer_screen_pos = Point(INT_NULL, INT_NULL);
    Window root_return, child;
    int rx, ry, wx, wy;
    unsigned mask;
    if(XQueryPointer(display, root, &root_return, &child, &rx, &ry, &wx, &wy, &mask)) {
        s.pointer_screen_pos = Point(rx, ry);
        TakeKeyboardState(mask);
    }
}

bool PaintInvalidWindows()
{
    bool painted = false;
    WindowMap& map = GetWindowMap();
    // By index, the count read again at every step: painting may open or close windows.
    for(int i = 0; i < map.GetCount(); i++) {
        if(!map.IsLinked(i))
            continue;
        WindowMapEntry& e = map[i];
        Ctrl* c = e.ctrl;
        if(!c) {
            map.Unlink(i);
            continue;
        }
        // Moves made outside an event (in a timer, say) are repainted here.
        c->RefreshMovedChildren();
        if(!e.exposed || e.invalid.IsEmpty())
            continue;
        c->ApplyPendingScrolls();
        Vector<Rect> invalid = std::move(map[i].invalid);
        map[i].invalid.Clear();
        PaintHostWindow(*c, invalid);
        painted = true;
    }
    return painted;
}

namespace {

bool HasInvalidWindows()
{
    WindowMap& map = GetWindowMap();
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].ctrl && map[i].exposed && !map[i].invalid.IsEmpty())
            return true;
    return false;
}

// How long the next turn may wait: nothing when events are queued or windows wait for
// paint, one tick when the timer step is owed, else until the next timer or caret phase is
// due; -1, no limit, when nothing is due: then only the X server ends the wait (a pointer
// leaving a window is an event), as nothing writes to the wake-up pipe.
int IdleWaitMs(bool step_owed)
{
    if(HasQueuedInput() || HasInvalidWindows())
        return 0;
    int wait = step_owed ? 1 : -1;
    for(int due : { GetTimerWaitMs(), GetCaretWaitMs(MonotonicMs()) })
        if(due >= 0 && (wait < 0 || due < wait))
            wait = due;
    return wait;
}

// The idle step; the round trip of XSync only when the turn sent requests of its own (the input
// method's messages are its own affair). Answers whether the timer step is owed: it runs once a
// tick, so a turn that did something in the tick it already ran for has its pointer-left check
// in the next tick.
bool RunIdleStep(bool active, bool sent)
{
    bool stepped = RunDueTimers(int(MonotonicMs()));
    bool painted = PaintInvalidWindows();
    SyncCaret();
    UpdateCaretBlink(MonotonicMs());
    if(sent || painted)
        XSync(display, false);
    return active && !stepped;
}

} // namespace

void RunIdleWork() { RunIdleStep(true, true); }

bool ProcessPendingEvents()
{
    bool any = false;
    if(DispatchNextInput()) {
        any = true;
        for(BurstFrame frame; DispatchNextInput(); frame.PaintIfFrameEnded()) {
            Ctrl* loop = LoopCtrl();
            if(loop && !loop->IsInLoop())
                break;
        }
    }
    RunIdleWork();
    StartImageCachePhase();
    return any;
}

bool SyncAndProcessEvents()
{
    XSync(display, false);
    return ProcessPendingEvents();
}

void RunEventLoop(Ctrl* ctrl)
{
    if(!display)
        return;
    Ctrl* previous = LoopCtrl();
    if(ctrl) {
        LoopCtrl() = ctrl;
        ctrl->SetInLoop(true);
    }
    bool step_owed = false;
    // A loop run by an event keeps its turns' debts to itself.
    Turn outer = turn;
    while(!LoopEnded(ctrl)) {
        GetEventLoopStats().turns++;
        // A turn waits only as long as nothing is due, so a resting program sleeps; a wait
        // that ended with nothing to read leaves the pointer where the last event put it.
        int woke = WaitForEvents(IdleWaitMs(step_owed));
        turn = Turn{ woke != 0 || HasInput(), false, false };
        for(BurstFrame frame; HasInput() && !IsKeyLeftForOuterLoop(ctrl) && DispatchNextInput();)
            frame.PaintIfFrameEnded();
        step_owed = RunIdleStep(turn.reached, turn.sent);
        StartImageCachePhase();
    }
    turn = outer;
    if(ctrl)
        LoopCtrl() = previous;
}

void X11Platform::WaitForEvents(int ms) { Qor::WaitForEvents(ms); }
void X11Platform::RunEventLoop(Ctrl* owner) { Qor::RunEventLoop(owner); }
bool X11Platform::ProcessPendingEvents() { return Qor::ProcessPendingEvents(); }
bool X11Platform::IsPaintingWindow() { return GetHostState().painting_window; }

void RegisterEventLoop() { MakeWakePipe(); }

} // namespace Qor
