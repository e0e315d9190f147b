// What the input method's files share: its state, the watch over calls, the steps between jobs.
#pragma once

#include "ctrl/x11/display/x11_queue_internal.h"
#include "ctrl/x11/display/x11_windows_internal.h"
#include "ctrl/x11/events/x_events.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace Qor {
namespace InputMethodDetail {

// What the server in use did when asked to end a composition: one that drops it (fcitx5) is waited
// for no more once ENDS_TO_LEARN ends in a row brought nothing and none ever brought text.
struct EndAnswers {
    int slowest_commit_ms = -1; // of the commits that answered an end
    int ends_without_text = 0;  // in a row, before the first that brought text
    bool brings_text = false;
};

// Xlib waits for a server's answers without a limit (XIfEvent). Under this watch, a thread on its own
// connection fails the wait at the limit or when the server's window goes, and again while it waits:
// - an XIM transport message naming a property no window has;
// - while the method opens, to each window Xlib made for it, LOCALES naming no locale and TRANSPORT
//   the X transport with a selection answer, so that the connection's wait fails on the above. Never
//   "no conversion" to the transport question (Xlib frees the locale's name twice): one is held back.
// A server silent for CALL_LIMIT_MS is dropped (DropStuckServer); until it answers, its calls are
// released at once. Nothing connects or starts before the first call to a server.
class CallWatch {
public:
    ~CallWatch();

    void Begin(bool opening, Window server);
    bool End();             // whether the call was released
    bool LeftStuck() const; // released, the server silent and its main thread still (ServerSwitches)
    bool WasReleased() const { return last_released; }
    void NoteServerAnswer(); // the server answered: its calls may wait for it again
    // The calls answered, or that did not wait for the server.
    uint32 CallsAnswered() const { return calls_answered; }
    // The connection and the thread end (no server in use). Not while a call is watched.
    void Stop();
    bool IsWatching() const { return armed; }
    // Whether e is a refusal of the opening watched, held back: the opening is released. Any thread.
    bool HoldBackRefusal(const XEvent& e);

private:
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool armed = false, released = false, opening = false, quit = false;
    bool last_released = false; // of the caller's thread only
    uint32 calls_answered = 0;
    uint64 switches_before = 0;
    std::chrono::steady_clock::time_point deadline, began, answered;
    uint32 made_from = 0;
    Window server = 0, watched = 0; // the server's window; the one whose destruction is heard
    uint16_t watched_from = 0;      // the request after which its notices count
    ::Display* connected_to = nullptr;
    xcb_connection_t* c = nullptr;
    Window release_window = 0;
    Atom protocol = X_NONE, connect = X_NONE, nowhere = X_NONE, locales = X_NONE, transport = X_NONE;

    bool IsOpeningWindow(Window w) const { return w >= made_from && w - made_from < 0x10000; }
    bool Connect();
    void Watch();
    bool ServerWindowGone(std::unique_lock<std::mutex>& hold);
    void Release();
    void AnswerOpeningWindows();
};

// What the event's waits may still take (InputMethodWaits); outside an event each has CALL_LIMIT_MS.
constexpr int CALL_LIMIT_MS = InputMethodWaits::LIMIT_MS;
int ServerWaitLeftMs();
// Keys read from here on carry serials of their own (a hand-back is told from a key typed anew).
void TakeKeysApart();
// The answers read that end Xlib's wait over a key sent synchronously (uim-xim), so far: counted from the first
// call to a server on.
uint32 SyncRepliesRead();
void SpendServerWait(int ms);
CallWatch& GetCallWatch();

// input_method.cpp: the method, opened, forgotten with its server, closed; the windows' contexts.
std::pair<XIM, Window> OpenServerMethod(bool answered = false);
// The method im becomes the program's, of the server whose window owner is (0: Xlib's own).
void UseMethod(XIM im, Window owner);
void ForgetMethod(bool await_server);
void DropStuckServer();
// Window w's input context, once a gone server is forgotten (no round trip for a window without).
XIC LiveContextOf(Window w);

// input_method_server_watch.cpp: finding a server and asking it.

// Where the server the environment names stands, and what the questions of its transport tell
// (its pace, when to open it again after an opening failed). Numbers and times only: no X.
//   ABSENT          none in use: none named, none owns its selection, or it went
//   OPENING         its method is being opened
//   IN_USE          its method is open: calls to it wait for its answers
//   SILENT          in use, silent since a call waited past the limit: its calls are released at once
//   DROPPED         it was stuck (stopped, hung): it is taken up again once it answers a question
//                   asked after the drop
//   FAILED_OPENING  an opening failed, or it was dropped before it answered a call: it is opened again
//                   once it answers clearly faster than then, or a server starts
// Each question goes to one of WINDOWS windows in turn and an answer counts for the last question
// its window was asked: answers lost with a killed server leave the later ones matched.
class ServerState {
public:
    enum State { ABSENT, OPENING, IN_USE, SILENT, DROPPED, FAILED_OPENING };
    State Get() const { return state; }
    bool InUse() const { return state == IN_USE || state == SILENT; }
    // A dropped server opens again only on an answer to a question asked after the drop, not a late one.
    bool MayOpen() const { return state != FAILED_OPENING && (state != DROPPED || answered > dropped_at); }

    void BeginOpening() { state = OPENING; }
    // Also a server dropped before it answered a call. One that opened is in use by Use (false: Xlib's).
    void OpeningFailed();
    void Use(bool server) { state = server ? IN_USE : ABSENT; }
    // A call to the server in use was released (silent: it said nothing for the limit).
    void CallReleased(bool silent) { state = InUse() ? (silent ? SILENT : IN_USE) : state; }
    void Answered() { state = state == SILENT ? IN_USE : state; }
    // Its method forgotten (gone). Drop: it was stuck (its method may be forgotten); a failed opening stays.
    void Forget() { state = InUse() ? ABSENT : state; }
    void Drop()
    {
        state = InUse() || state == ABSENT ? DROPPED : state;
        dropped_at = asked;
    }
    // A server starting: an opening that failed tells nothing of it.
    void ServerStarting() { state = state == FAILED_OPENING ? ABSENT : state; }

    static constexpr int WINDOWS = 8;
    // A question asked at ms; the window it goes to. One at a time is timed (pace: nothing before it).
    int Ask(uint32 ms, bool pace = false);
    // An answer that came to window at ms; false for one asked before the take-up or counted already.
    bool Answer(int window, uint32 ms);
    bool AllAnswered() const { return answered == asked; }
    // A server taken up has no pace yet; the answers to questions asked before are not counted.
    void TakeUp();
    // The pace of the server in use, 0 until timed; the last answer timed, in ms.
    int PaceMs() const { return pace_ms; }
    int AnswerMs() const { return answer_ms; }
    // Whether a burst's first key at ms times the pace: all answered, the pace unknown or a second old.
    bool PaceDue(uint32 ms) const;
    // A key of the server in use handed back ms after it was offered.
    void HandedBack(int ms) { hand_back_ms = std::max(ms, hand_back_ms / 2); }
    // How long the server may keep keys typed before a click before the click goes ahead (a press it composes never
    // comes back): PACE_TURNS of its pace or last answer, or twice its slowest recent hand-back, from CALL_LIMIT_MS to
    // PATIENCE_MOST_MS. Neither alone tells: a server over CALL_LIMIT_MS a turn has no pace; one answer may be quick.
    int HandBackPatienceMs() const;

private:
    struct Question {
        uint32 number = 0, ms = 0;
    };
    State state = ABSENT;
    Question last_on[WINDOWS];
    uint32 asked = 0, answered = 0, timed = 0, dropped_at = 0;
    bool pace_timed = false;
    int answer_ms = 0, pace_ms = 0;
    uint32 paced_at = 0;  // when the pace was last asked
    int hand_back_ms = 0; // the slowest recent hand-back, halved by each one since
    // The questions asked when an opening last failed, and the quickest answer since (a stopped server
    // going on answers all at once, late): it is opened again once one takes half that, or comes at once.
    uint32 failed_at = 0;
    int failed_pace_ms = 0;
    bool paced_since_failure = false;
};

// The method's state (Xlib's is input_method): ForgetMethod resets the server's, ForgetHeldKeys the keys in flight.
struct MethodState {
    // The first key press opens the method: parsing the locale's compose table is slow.
    bool requested = false;
    // The server named is watched for: the one in use went, or was missing.
    bool awaiting_server = false;
    // Xlib's own method, composing while the named server is missing (not started yet).
    bool stand_in = false;
    // The window owning the selection of the server in use: once it is destroyed, a call that
    // waits for the server would wait for good.
    Window server_window = 0;
    Atom server_atom = X_NONE;
    Window focused_context = 0;
    // The calls answered when the server's method opened: one dropped before another was not opened.
    uint32 answered_at_opening = 0;
    std::pair<XID, XID> windows, opened; // ids around the windows Xlib made opening the method in use, the last one
    EndAnswers end_answers;
    ServerState server;
    // What the event's waits may still take (-1 outside one), the least a call waits (InputMethodWaits).
    int wait_left_ms = -1;
    int wait_least_ms = InputMethodWaits::LEAST_MS;
};
inline MethodState method;

Atom NamedServerAtom();
// How long the first key's opening waits for the server (one that just announced itself: a call's limit).
constexpr int SERVER_ANSWER_MS = 200;
bool ServerAnswers(Atom server, int limit_ms);
// Asks the server in use its transport; its answer is an event (NoteServerMessage).
bool AskServerInUse();
// Times the turn of the server's loop (slow under load) ahead of a burst's first key: a key costs many.
void TimeServerPace();
// How long the server in use may be silent over keys it holds before it is taken for stuck.
constexpr int PACE_TURNS = 30;
constexpr int PATIENCE_MOST_MS = 12000;
int ServerPatienceMs();
// The switches of the server's main thread (a local one; 0: unknown): a stopped or hung one's stay.
uint64 ServerSwitches();
void AwaitServer(bool await);
void ScheduleServerRetry();
bool WatchForServer(const XEvent& e);

// input_method_held_keys.cpp: the inputs in flight, a record each from when it is read until it
// is delivered. Where an input read while a server is in use goes is decided once, when it is read:
//   PASS            put back by the program, read again without the server
//   WAIT            behind inputs typed before it: a key after one whose wait was cut short; a click,
//                   a move or a key of an unfocused context (no filter) behind any key; a key of a
//                   focused context behind another window's (the server orders each context's keys
//                   alone) or a click, offered to the server once let go if it still has the keyboard
//   GO              a click or a move that waits for nothing, or the server's hand-back of a key held
//   HOLD            a key held from here on, offered to the server
//   HOLD_PAST_MARK  the same, offered twice if the first is not taken (an unfocused context's key left
//                   Xlib's mark that lets the next key pass unasked)
enum Route { PASS, WAIT, GO, HOLD, HOLD_PAST_MARK };
Route ReadInput(const XEvent& e, bool filtered, bool bypass = false);
// The offer of key k is over (held_now: k was held by it; answered: the server answered it within the
// offer, having handed it back already or kept it for good). True when k comes again, in order.
bool NoteOffered(const XEvent& k, bool taken, bool held_now, bool answered);
bool HoldsKeys(); // whether the server holds a key
// Key k, typed anew (not the server's), goes to window to: false for a key of the server's.
bool RedirectKey(XEvent& k, Window to);
// The server answered (answers_owed: the key whose wait was cut short, or a later one).
void NoteServerMessage(bool answers_owed = true);
// True when k comes back overtaken (the server holds a later press of its window): it tells nothing of compositions.
bool NoteKeyAnswered(const XEvent& k);
// Whether Xlib queued a commit or a held key's hand-back in a call's wait.
bool IsServerKeyQueued();
void ReturnHeldKeys();
void ForgetHeldKeys();

// Xlib gives an input method's commit as a press with no key.
inline bool IsCommit(const XEvent& e) { return e.type == KeyPress && e.xkey.keycode == 0; }

// input_method_compositions.cpp: what the server composes (each window's Composition).
bool CanEndComposition(const XEvent& e);
bool IsWindowKey(const XKeyEvent& k); // F1-F35, Return, KP_Enter, Escape, Tab: a key that may open or close a window
void NoteServerKey(const XKeyEvent& k, bool taken);
// A click into window w ends the composition open in it, as a focus move does.
void EndCompositionAt(Window w);

// Runs a call that may wait for the server under the watch; a call released drops a stuck server with every context:
// callers look theirs up again. A queued ping goes first: a slow server (uim-xim) answers each key a turn late.
template <class Call>
auto Watched(Call call)
{
    AnswerQueuedPings();
    GetCallWatch().Begin(false, method.server_window);
    struct End {
        ~End()
        {
            if(GetCallWatch().End() && GetCallWatch().LeftStuck() && !IsServerKeyQueued())
                DropStuckServer();
            if(!UsesInputMethodServer())
                GetCallWatch().Stop(); // the server went meanwhile
        }
    } end;
    return call();
}

} // namespace InputMethodDetail
} // namespace Qor
