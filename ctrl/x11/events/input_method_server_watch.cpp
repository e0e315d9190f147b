// The watch for an input method server: XIM_SERVERS, the question of its transport, retries, taking it up.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"
#include "foundation/process.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace Qor {
namespace InputMethodDetail {

namespace {

// A server is asked its transport as Xlib asks it, before the opening (which waits); one silent is asked less often.
constexpr int RETRY_FIRST_MS = 100;
int retry_ms = RETRY_FIRST_MS;
constexpr int RETRY_LAST_MS = 10000;
constexpr int RETRY_WITHOUT_SERVER_MS = 1600;
// A server that answers, but too slowly to be opened, is asked again about this often.
constexpr int RETRY_ANSWERING_MS = 1000;
// The windows the answers come to, kept for the display's life: a late answer never finds one gone.
::Display* probe_display = nullptr;
Window probe_windows[ServerState::WINDOWS] = {};
constexpr int AT_ONCE_MS = 20;
constexpr int PACE_KEPT_MS = 1000;

int ProbeIndex(Window w)
{
    auto at = std::find(std::begin(probe_windows), std::end(probe_windows), w);
    return probe_display == display && w && at != std::end(probe_windows) ? int(at - probe_windows) : -1;
}

// Asks the selection's owner its transport as XOpenIM does, in a property named as the target; false: none.
bool AskServer(Atom server, bool pace = false)
{
    if(!server || !XGetSelectionOwner(display, server))
        return false;
    if(probe_display != display) {
        probe_display = display;
        for(Window& w : probe_windows)
            w = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    }
    Atom transport = AtomOf("TRANSPORT");
    Window to = probe_windows[method.server.Ask(MonotonicMs(), pace)];
    XConvertSelection(display, server, transport, transport, to, X_CURRENT_TIME);
    XFlush(display);
    return true;
}

// An answer to AskServer: true when it names a transport (and so the server is listening).
bool TakeServerAnswer(const XSelectionEvent& e)
{
    XDeleteProperty(display, e.requestor, AtomOf("TRANSPORT"));
    method.server.Answer(ProbeIndex(e.requestor), MonotonicMs());
    if(e.property == X_NONE)
        return false;
    GetCallWatch().NoteServerAnswer();
    return true;
}

// Without a server the timer stops after a few tries: one starting changes XIM_SERVERS.
void RetryServer()
{
    if(method.awaiting_server && (AskServer(NamedServerAtom()) || retry_ms <= RETRY_WITHOUT_SERVER_MS))
        ScheduleServerRetry();
}

// A server awaited answered: its method replaces the stand-in or ends the wait; false: still awaited.
bool TakeUpServer()
{
    if(!method.awaiting_server || (input_method && !method.stand_in))
        return true;
    if(!method.server.MayOpen())
        return false; // asked again from the timer
    auto [im, owner] = OpenServerMethod(true);
    if(!im)
        return false; // asked again from the timer
    method.server.TakeUp();
    WindowMap& map = GetWindowMap();
    if(method.stand_in) {
        // Xlib's own method answers at once, and holds no keys: its contexts go with it.
        for(int i = 0; i < map.GetCount(); i++)
            if(map.IsLinked(i) && map[i].xic)
                XDestroyIC(map[i].xic);
        XCloseIM(input_method);
    }
    // A stand-in, or a server gone, leaves nothing to forget but its contexts; the wait ends.
    ForgetMethod(false);
    UseMethod(im, owner);
    Window focus = GetHostState().focus_window;
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].ctrl)
            EnsureInputContext(map.GetWindow(i), map.GetWindow(i) == focus);
    return true;
}

} // namespace

void ServerState::OpeningFailed()
{
    state = FAILED_OPENING;
    failed_at = asked;
    failed_pace_ms = answer_ms;
    paced_since_failure = false;
}

int ServerState::Ask(uint32 ms, bool pace)
{
    asked++;
    if(!timed) {
        timed = asked;
        pace_timed = pace;
    }
    last_on[asked % WINDOWS] = { asked, ms };
    if(pace)
        paced_at = ms;
    return int(asked % WINDOWS);
}

bool ServerState::PaceDue(uint32 ms) const { return AllAnswered() && (!pace_ms || int(ms - paced_at) >= PACE_KEPT_MS); }

bool ServerState::Answer(int window, uint32 ms)
{
    if(window < 0 || window >= WINDOWS || last_on[window].number <= answered)
        return false;
    // The server answers in order: the questions before this one that it did not answer are lost.
    answered = last_on[window].number;
    if(!timed || answered < timed)
        return true;
    // The question timed, or one after it when that was lost, is timed (not a pace then).
    bool pace = std::exchange(pace_timed, false) && timed == answered;
    timed = 0;
    answer_ms = int(ms - last_on[window].ms);
    // An answer later than a call may wait is a stop's (the server went on), not a pace.
    if(pace && answer_ms < CALL_LIMIT_MS)
        pace_ms = answer_ms;
    if(state == FAILED_OPENING && answered > failed_at) {
        if(paced_since_failure && answer_ms <= std::max(failed_pace_ms / 2, AT_ONCE_MS))
            state = ABSENT;
        failed_pace_ms = std::min(failed_pace_ms, answer_ms);
        paced_since_failure = true;
    }
    return true;
}

void ServerState::TakeUp()
{
    answered = asked;
    timed = 0;
    pace_timed = false;
    pace_ms = hand_back_ms = 0;
}

int ServerState::HandBackPatienceMs() const
{
    int turns = PACE_TURNS * std::max(pace_ms, answer_ms);
    return std::clamp(std::max(turns, 2 * hand_back_ms), CALL_LIMIT_MS, PATIENCE_MOST_MS);
}

bool AskServerInUse() { return AskServer(NamedServerAtom()); }

void TimeServerPace()
{
    if(method.server.PaceDue(MonotonicMs()))
        AskServer(NamedServerAtom(), true);
}

int ServerPatienceMs() { return std::clamp(PACE_TURNS * method.server.PaceMs(), CALL_LIMIT_MS, PATIENCE_MOST_MS); }

// The X server's process ids are this program's when it names this one rightly (not another pid namespace).
uint64 ServerSwitches()
{
    static ::Display* checked = nullptr;
    static bool same_processes = false;
    if(checked != display && probe_display == display) {
        checked = display;
        same_processes = ClientProcess(probe_windows[0]) == getpid();
    }
    // Asked once for each server taken up, and again when gone: a new one may own a window with the
    // gone one's id, and its method the same memory.
    static Window asked = 0;
    static XIM asked_im = nullptr;
    static int pid = 0;
    uint64 switches = pid > 0 ? MainThreadSwitches(pid) : 0;
    if(asked != method.server_window || asked_im != input_method || (pid > 0 && !switches)) {
        asked = method.server_window;
        asked_im = input_method;
        pid = same_processes && method.server_window ? ClientProcess(method.server_window) : 0;
        switches = pid > 0 ? MainThreadSwitches(pid) : 0;
    }
    return switches;
}

// The selection of the server XMODIFIERS names; None for none, or Xlib's own ("none", "local").
Atom NamedServerAtom()
{
    const char* modifiers = getenv("XMODIFIERS");
    const char* at = modifiers ? strstr(modifiers, "@im=") : nullptr;
    if(!at)
        return X_NONE;
    std::string name(at + 4, strcspn(at + 4, "@"));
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
    auto is_answer = [](::Display*, XEvent* q, XPointer) -> Bool {
        return q->type == SelectionNotify && ProbeIndex(q->xselection.requestor) >= 0;
    };
    bool answered = WaitForEvent([&] { return XCheckIfEvent(display, &e, is_answer, nullptr); },
                                 std::min(limit_ms, ServerWaitLeftMs()));
    SpendServerWait(int(MonotonicMs() - asked_at));
    return answered && TakeServerAnswer(e.xselection);
}

// A server announces itself in XIM_SERVERS; Xlib's own watch would open it in XFilterEvent, unlimited.
void AwaitServer(bool await)
{
    static ::Display* watched = nullptr;
    method.awaiting_server = await && display;
    retry_ms = RETRY_FIRST_MS; // a wait begun or ended: the next begins with quick questions
    if(!method.awaiting_server)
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

// A server's answers, and one starting (XIM_SERVERS): asked and waited for at once, so keys typed behind go to it.
bool WatchForServer(const XEvent& e)
{
    if(e.type == SelectionNotify && ProbeIndex(e.xselection.requestor) >= 0) {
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
    if(method.awaiting_server && e.type == PropertyNotify && e.xproperty.window == root &&
       e.xproperty.atom == AtomOf("XIM_SERVERS")) {
        retry_ms = RETRY_FIRST_MS;
        method.server.ServerStarting();
        if(!ServerAnswers(NamedServerAtom(), CALL_LIMIT_MS) || !TakeUpServer())
            ScheduleServerRetry();
    }
    return false;
}

} // namespace InputMethodDetail
} // namespace Qor
