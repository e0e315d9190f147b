// The watch for an input method server: XIM_SERVERS, the question of its transport, retries, taking it up.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <utility>
#include <unistd.h>

namespace Qor {
namespace InputMethodDetail {

bool awaiting_server = false;

namespace {

// A server is asked for its transport, as Xlib asks it, before its method is opened (opening it
// waits for every answer). Unless an opening waits for it, the answer is an event like any
// other; a server that gives none is asked again from a timer, less often each time.
constexpr int RETRY_FIRST_MS = 100;
int retry_ms = RETRY_FIRST_MS;
constexpr int RETRY_LAST_MS = 10000;
constexpr int RETRY_WITHOUT_SERVER_MS = 1600;
// A server that answers, but too slowly to be opened, is asked again about this often.
constexpr int RETRY_ANSWERING_MS = 1000;
// The window the answers come to, kept for the display's life: a late answer never finds it gone.
::Display* probe_display = nullptr;
Window probe_window = 0;
// The questions asked and answered (in order). One at a time is timed: when it was asked, and the
// last one timed and how long its answer took.
uint32 questions_asked = 0, questions_answered = 0, timed_question = 0, timed_at_ms = 0, last_timed = 0;
int answer_ms = 0;
// Whether the question timed times the pace of the server in use; that pace, 0 until it answered.
bool pace_timed = false;
int pace_ms = 0;
// The questions asked when an opening of the server's method last failed (0: none failed), and
// the server's pace then: the quickest of the answer that led to the opening and those since (a
// stopped one going on answers all at once, each late; the first after a failure may wait behind
// what is left of the opening). No opening is quicker than the server's round trips, and none may
// take over an event's second: it is opened again once an answer takes half that pace at most,
// or comes at once.
uint32 open_failed_at = 0;
int open_failed_pace_ms = 0;
bool paced_since_failure = false;
constexpr int AT_ONCE_MS = 20;
constexpr int PACE_KEPT_MS = 1000;

// Asks the server that owns the selection for its transport as XOpenIM asks it, into a property
// named like the target (some servers answer nothing else); false when none owns it.
bool AskServer(Atom server)
{
    if(!server || !XGetSelectionOwner(display, server))
        return false;
    if(probe_display != display || !probe_window) {
        probe_display = display;
        probe_window = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    }
    Atom transport = AtomOf("TRANSPORT");
    XConvertSelection(display, server, transport, transport, probe_window, X_CURRENT_TIME);
    XFlush(display);
    if(!timed_question) {
        timed_question = questions_asked + 1;
        timed_at_ms = MonotonicMs();
    }
    questions_asked++;
    return true;
}

// An answer to AskServer: true when it names a transport (and so the server is listening).
bool TakeServerAnswer(const XSelectionEvent& e)
{
    XDeleteProperty(display, probe_window, AtomOf("TRANSPORT"));
    // An answer to a question asked of a server before it was taken up is not counted.
    if(questions_answered != questions_asked)
        questions_answered++;
    if(timed_question && questions_answered == timed_question) {
        answer_ms = int(MonotonicMs() - timed_at_ms);
        last_timed = timed_question;
        timed_question = 0;
        // An answer later than a call may wait is a stop's (the server went on), not a pace.
        if(std::exchange(pace_timed, false) && answer_ms < CALL_LIMIT_MS)
            pace_ms = answer_ms;
    }
    if(e.property == X_NONE)
        return false;
    GetCallWatch().NoteServerAnswer();
    return true;
}

// Without a server the timer stops after a few tries: its arrival changes XIM_SERVERS (and it may
// list itself a moment before it owns its selection).
void RetryServer()
{
    if(awaiting_server && (AskServer(NamedServerAtom()) || retry_ms <= RETRY_WITHOUT_SERVER_MS))
        ScheduleServerRetry();
}

// A server awaited answered: its method replaces the stand-in, or ends the wait for one.
// False when it is still awaited.
bool TakeUpServer()
{
    if(!awaiting_server || (input_method && !stand_in))
        return true;
    if(open_failed_at && last_timed > open_failed_at) {
        if(paced_since_failure && answer_ms <= std::max(open_failed_pace_ms / 2, AT_ONCE_MS))
            open_failed_at = 0;
        open_failed_pace_ms = std::min(open_failed_pace_ms, answer_ms);
        paced_since_failure = true;
    }
    if(open_failed_at)
        return false; // asked again from the timer
    auto [im, owner] = OpenServerMethod(true);
    if(!im)
        return false; // asked again from the timer
    // A server taken up has no pace yet; the answers to questions asked before are not counted.
    questions_answered = questions_asked;
    timed_question = 0;
    pace_timed = false;
    pace_ms = 0;
    WindowMap& map = GetWindowMap();
    if(stand_in) {
        // Xlib's own method answers at once, and holds no keys: its contexts go with it.
        for(int i = 0; i < map.GetCount(); i++)
            if(map.IsLinked(i) && map[i].xic)
                XDestroyIC(map[i].xic);
        XCloseIM(input_method);
    }
    // A stand-in, or a server gone, leaves nothing to forget but its contexts; the wait ends.
    ForgetMethod(false);
    input_method = im;
    server_window = owner;
    // Each open window takes the method up, the focused one focused.
    Window focus = GetHostState().focus_window;
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].ctrl)
            EnsureInputContext(map.GetWindow(i), map.GetWindow(i) == focus);
    return true;
}

} // namespace

bool AskServerInUse() { return AskServer(NamedServerAtom()); }

void TimeServerPace()
{
    // Nothing asked before delays its answer, and so it is the question timed. Keys typed at a
    // person's pace each begin a burst: the pace is timed again only once it is PACE_KEPT_MS old.
    static uint32 timed_ms = 0;
    if(questions_answered == questions_asked && (!pace_ms || int(MonotonicMs() - timed_ms) >= PACE_KEPT_MS) &&
       AskServerInUse()) {
        pace_timed = true;
        timed_ms = MonotonicMs();
    }
}

void NoteOpening(bool opened)
{
    open_failed_at = opened ? 0 : questions_asked;
    open_failed_pace_ms = answer_ms;
    paced_since_failure = false;
}

int ServerPatienceMs() { return std::clamp(PACE_TURNS * pace_ms, CALL_LIMIT_MS, PATIENCE_MOST_MS); }

// The X server names processes as this program sees them when it names this one rightly (it
// may not, from another pid namespace).
uint64 ServerSwitches()
{
    static ::Display* checked = nullptr;
    static bool same_processes = false;
    if(checked != display && probe_display == display && probe_window) {
        checked = display;
        same_processes = probe_window && ClientProcess(probe_window) == getpid();
    }
    // Its process is asked once for each server taken up, and again when gone: a server started
    // after another went may own a window with the gone one's id, and its method the same memory.
    static Window asked = 0;
    static XIM asked_im = nullptr;
    static int pid = 0;
    uint64 switches = pid > 0 ? MainThreadSwitches(pid) : 0;
    if(asked != server_window || asked_im != input_method || (pid > 0 && !switches)) {
        asked = server_window;
        asked_im = input_method;
        pid = same_processes && server_window ? ClientProcess(server_window) : 0;
        switches = pid > 0 ? MainThreadSwitches(pid) : 0;
    }
    return switches;
}

// The selection a server of the method that XMODIFIERS names owns; None when it names none
// (or Xlib's own, "none" and "local").
Atom NamedServerAtom()
{
    const char* modifiers = getenv("XMODIFIERS");
    const char* at = modifiers ? strstr(modifiers, "@im=") : nullptr;
    if(!at)
        return X_NONE;
    at += 4;
    std::string name(at, strcspn(at, "@"));
    if(name.empty() || name == "none" || name == "local")
        return X_NONE;
    return AtomOf(("@server=" + name).c_str());
}

// Whether the server answers within limit_ms, spent from the event's waits for the server.
bool ServerAnswers(Atom server, int limit_ms)
{
    if(!AskServer(server))
        return false;
    uint32 asked_at = MonotonicMs();
    XEvent e;
    bool answered = WaitForEvent([&] { return XCheckTypedWindowEvent(display, probe_window, SelectionNotify, &e); },
                                 std::min(limit_ms, ServerWaitLeftMs()));
    SpendServerWait(int(MonotonicMs() - asked_at));
    return answered && TakeServerAnswer(e.xselection);
}

// The program watches for a server itself (Xlib's watch opens a method inside XFilterEvent,
// waiting without a limit): a server announces itself in the root window's XIM_SERVERS.
void AwaitServer(bool await)
{
    static ::Display* watched = nullptr;
    awaiting_server = await && display;
    retry_ms = RETRY_FIRST_MS; // a wait begun or ended: the next begins with quick questions
    if(!awaiting_server)
        CancelTimers(&retry_ms);
    else if(std::exchange(watched, display) != display)
        SelectMore(root, PropertyChangeMask); // never taken away again
}

void ScheduleServerRetry()
{
    CancelTimers(&retry_ms);
    ScheduleTimer(retry_ms, MakeCallback(RetryServer), &retry_ms);
    retry_ms = std::min(retry_ms * 2, RETRY_LAST_MS);
}

// The events of the watch for a server: its answers (taken), and changes of the root window's
// list of servers, which a server starting makes. It is asked at once, and waited for the
// event's second (a loaded machine slows its first answer): the keys typed behind the change
// then go through it, not through Xlib's own method.
bool WatchForServer(const XEvent& e)
{
    if(e.type == SelectionNotify && probe_window && e.xselection.requestor == probe_window &&
       probe_display == display) {
        if(!TakeServerAnswer(e.xselection))
            return true;
        if(TakeUpServer())
            NoteServerMessage(); // of the server in use: the keys it holds it composes
        else if(retry_ms > 2 * RETRY_ANSWERING_MS) {
            // The timer set while it was silent (at half retry_ms) would ask it again past a second.
            retry_ms = RETRY_ANSWERING_MS;
            ScheduleServerRetry();
        }
        return true;
    }
    if(awaiting_server && e.type == PropertyNotify && e.xproperty.window == root &&
       e.xproperty.atom == AtomOf("XIM_SERVERS")) {
        retry_ms = RETRY_FIRST_MS;
        open_failed_at = 0; // a server starting: an opening that failed tells nothing of it
        if(!ServerAnswers(NamedServerAtom(), CALL_LIMIT_MS) || !TakeUpServer())
            ScheduleServerRetry();
    }
    return false;
}

} // namespace InputMethodDetail
} // namespace Qor
