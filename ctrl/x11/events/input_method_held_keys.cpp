// The keys in flight, a record each from its offer to a server until it is delivered: a server
// silent over keys it holds is asked whether it is still there, and a stuck one dropped.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Qor {
namespace InputMethodDetail {

namespace {

// A key offered to a server is handed on asynchronously (ibus): nothing in Xlib waits for it, so
// a stuck server would keep every key typed. A key the server has not answered in any way for
// this long has it asked its transport, a question that waits for nothing: a server that answers
// composes the keys it held then. One that gives no answer within its patience is dropped.
constexpr int KEY_ANSWER_MS = 400;
// A server may leave what it has read unanswered until something new comes (uim-xim with its
// loop late sat on a key and the question for twelve seconds): it is asked again this often.
constexpr int ASK_AGAIN_MS = 1000;

// ibus hands a key's release back at once, but a press that commits a composition after the commit.
// Such a release waits for its press (or a later key, when the server kept the press), so that a
// button pushed by Return is let go after it is pushed.
constexpr int RELEASE_WAIT_MS = 300;
// The overtaken presses remembered at most (NoteKeyAnswered).
constexpr int OVERTAKEN_KEPT = 8;

// The records, in the order the keys were read.
struct KeyInFlight {
    enum State {
        HELD = 1,      // the server has it
        WAITING = 2,   // a release handed back before its press
        PUT_BACK = 4,  // put back on the queue, to be read again without the server
        OVERTAKEN = 8, // a press the server still has, its release handed back while it held a later key
        DEFERRED = 16, // typed after a key the server has not answered, not offered yet
        BEHIND = 32,   // a click (or a move after it), or a key of an unfocused context, read while
                       // keys typed before it were in flight
    };
    XEvent event;
    State state;
    uint32 ms = 0;  // when it was offered
    uint32 seq = 0; // the order it was offered in
};
Vector<KeyInFlight> keys;
uint32 held_seq = 0;
uint32 answered_ms = 0; // the server's last message
// The question to the server: asked at asked_ms for the keys up to asked_seq (0: not asked);
// those up to vouched_seq the server is known to hold.
uint32 asked_ms = 0, asked_seq = 0, vouched_seq = 0;
// When the server's patience last began, and its main thread's switches then (ServerSwitches).
uint32 patient_since_ms = 0;
uint64 switches = 0;
char release_timer, deferred_timer, behind_timer; // the identities of the releases', deferred and behind timers
// Xlib sends a server that answers synchronously (uim-xim) a key only once it answered the key
// before. A wait cut short at the event's bound breaks that, and a slow server sent the keys
// typed meanwhile answers them out of order (a space ahead of the commit of the syllable before
// it). So the keys typed after such a key (owed_time) wait, in order, until the server answers.
bool answer_owed = false;
uint32 owed_time = 0;

// One of a and b is a key; the other may be any event (the types are compared first).
bool SameKey(const XEvent& a, const XEvent& b)
{
    return a.type == b.type && a.xkey.window == b.xkey.window && a.xkey.keycode == b.xkey.keycode &&
           a.xkey.state == b.xkey.state;
}

// A server's hand-back carries the serial's low 16 bits, as the wire does, and may fill the
// rest with its own (fcitx5 does).
bool SameEvent(const XEvent& a, const XEvent& b)
{
    return SameKey(a, b) && uint16(a.xkey.serial) == uint16(b.xkey.serial) && a.xkey.time == b.xkey.time;
}

// The first record in a state of states from `from` on whose event passes test against e, or -1.
int Find(int states, const XEvent& e, bool (*test)(const XEvent&, const XEvent&), int from = 0)
{
    for(int i = from; i < keys.GetCount(); i++)
        if((keys[i].state & states) && test(keys[i].event, e))
            return i;
    return -1;
}

bool IsPressOf(const XEvent& press, const XEvent& k)
{
    return press.type == KeyPress && press.xkey.window == k.xkey.window && press.xkey.keycode == k.xkey.keycode;
}
bool Any(const XEvent&, const XEvent&) { return true; }
bool Has(KeyInFlight::State state) { return Find(state, {}, Any) >= 0; }

// The events of the records in a state of states, taken out, in order.
Vector<XEvent> TakeOut(int states)
{
    Vector<XEvent> taken;
    Vector<int> at;
    for(int i = 0; i < keys.GetCount(); i++)
        if(keys[i].state & states) {
            taken.Add(keys[i].event);
            at.Add(i);
        }
    keys.Remove(at);
    return taken;
}

void CheckHeldKeys();

void ScheduleCheck(int ms)
{
    CancelTimers(&keys);
    ScheduleTimer(std::max(ms, 1), MakeCallback(CheckHeldKeys), &keys);
}

// The oldest key held that the server has not vouched for.
const KeyInFlight* FirstUnvouched()
{
    auto k = std::find_if(keys.begin(), keys.end(),
                          [](auto& k) { return k.state == KeyInFlight::HELD && k.seq > vouched_seq; });
    return k != keys.end() ? k : nullptr;
}

// A key unvouched for has waited past the limit with the server silent: the server is asked,
// and dropped when it gives no answer within the bound.
void CheckHeldKeys()
{
    const KeyInFlight* first = FirstUnvouched();
    if(!first || !UsesInputMethodServer())
        return;
    uint32 now = MonotonicMs();
    if(!asked_ms) {
        // A click waiting behind the keys has the server asked at once.
        int quiet = Has(KeyInFlight::BEHIND) ? KEY_ANSWER_MS : std::min(int(now - first->ms), int(now - answered_ms));
        if(quiet < KEY_ANSWER_MS) {
            ScheduleCheck(KEY_ANSWER_MS - quiet);
            return;
        }
        // A gone server is forgotten, and its keys are the program's again (ForgetServer).
        ForgetInputMethodServerIfGone();
        if(!UsesInputMethodServer())
            return;
        asked_ms = patient_since_ms = now;
        asked_seq = held_seq;
        switches = ServerSwitches();
    }
    else if(int(now - patient_since_ms) >= ServerPatienceMs()) {
        // A server whose loop ran meanwhile works through what came before the question: it is
        // given its patience again, up to the most. A stopped or hung one did not run.
        uint64 now_switches = ServerSwitches();
        if(!switches || now_switches == switches || int(now - asked_ms) + ServerPatienceMs() > PATIENCE_MOST_MS) {
            DropStuckServer();
            return;
        }
        switches = now_switches;
        patient_since_ms = now;
    }
    AskServerInUse();
    ScheduleCheck(std::min(ServerPatienceMs() - int(now - patient_since_ms), ASK_AGAIN_MS));
}

// Puts keys back at the head of the queue, in order, to be read again without the server
// (a server dropped is asked nothing anyway).
void PutBack(const Vector<XEvent>& events)
{
    for(int i = events.GetCount() - 1; i >= 0; i--) {
        if(UsesInputMethodServer())
            keys.Add({ events[i], KeyInFlight::PUT_BACK });
        XPutBackEvent(display, const_cast<XEvent*>(&events[i]));
    }
}

// The clicks and keys behind that no key typed before them still waits for go back to the head of
// the queue, to be read again past the server. A key the server composes is given up by the hand-back of its
// release; one that never comes back (a press held through the click) is waited for until the
// server, having answered a question asked after it, was silent for its hand-back patience.
void LetBehindGo()
{
    // A hand-back queued of a key typed before them is read first, and lets them go when it is
    // the last they wait for (those of keys typed after them come after them).
    int first = Find(KeyInFlight::BEHIND, {}, Any);
    auto before = [first](const XEvent& e) {
        int i = Find(KeyInFlight::HELD, e, SameEvent);
        return (i >= 0 && i < first) || IsCommit(e);
    };
    if(first < 0 || IsQueued(before))
        return;
    CancelTimers(&behind_timer);
    uint32 now = MonotonicMs();
    int quiet = GetServerState().HandBackPatienceMs(), wait = 0;
    bool unvouched = false;
    Vector<XEvent> go;
    for(int i = 0; i < keys.GetCount() && !wait && !unvouched;)
        if(keys[i].state == KeyInFlight::HELD && keys[i].seq > vouched_seq)
            unvouched = true;
        else if(keys[i].state == KeyInFlight::HELD && quiet > int(now - std::max(keys[i].ms, answered_ms)))
            wait = quiet - int(now - std::max(keys[i].ms, answered_ms));
        else if(keys[i].state & (KeyInFlight::WAITING | KeyInFlight::DEFERRED))
            break;
        else if(keys[i].state == KeyInFlight::PUT_BACK &&
                IsQueued([&](const XEvent& q) { return SameEvent(q, keys[i].event); }))
            break;
        // A move put back and merged into a later one is read no more.
        else if(keys[i].state == KeyInFlight::BEHIND ||
                (keys[i].state == KeyInFlight::PUT_BACK && keys[i].event.type == MotionNotify)) {
            if(keys[i].state == KeyInFlight::BEHIND)
                go.Add(keys[i].event);
            keys.Remove(i);
        }
        else
            i++;
    PutBack(go);
    if(wait && Has(KeyInFlight::BEHIND))
        ScheduleTimer(wait, MakeCallback(LetBehindGo), &behind_timer);
    if(unvouched && !asked_ms)
        CheckHeldKeys();
}

// The timer's: the releases waited long enough (a one-shot timer is gone once it fires).
void ReleaseWaiting()
{
    PutBack(TakeOut(KeyInFlight::WAITING));
    LetBehindGo();
}

// The timer's, once the queue is read (the server's hand-backs that Xlib put back come first):
// the deferred keys are offered again, in order, with the clicks among them, which wait anew.
void OfferDeferred()
{
    Vector<XEvent> deferred = TakeOut(KeyInFlight::DEFERRED | KeyInFlight::BEHIND);
    for(int i = deferred.GetCount() - 1; i >= 0; i--)
        XPutBackEvent(display, &deferred[i]);
}

} // namespace

// The keys the server was asked about are its own. An answer to the key whose wait was cut short
// (a key that passed the server by is none) lets the deferred keys go to it.
void NoteServerMessage(bool answers_owed)
{
    GetCallWatch().NoteServerAnswer();
    answered_ms = MonotonicMs();
    if(asked_ms) {
        vouched_seq = asked_seq;
        asked_ms = 0;
        if(FirstUnvouched())
            ScheduleCheck(KEY_ANSWER_MS);
    }
    if(answers_owed && std::exchange(answer_owed, false) && Has(KeyInFlight::DEFERRED))
        ScheduleTimer(1, MakeCallback(OfferDeferred), &deferred_timer);
    LetBehindGo();
}

bool IsPassingKey(const XEvent& e)
{
    int i = Find(KeyInFlight::PUT_BACK, e, SameEvent);
    if(i >= 0) {
        keys.Remove(i);
        LetBehindGo();
    }
    return i >= 0;
}

bool WaitBehindHeldKeys(const XEvent& e, bool filtered)
{
    // The server's commit, and its hand-back of a key it holds, are no input of their own.
    bool key = e.type == KeyPress || e.type == KeyRelease;
    if(key && (IsCommit(e) || Find(KeyInFlight::HELD, e, SameEvent) >= 0))
        return false;
    auto other = [](const XEvent& h, const XEvent& k) { return h.xkey.window != k.xkey.window; };
    int before = KeyInFlight::HELD | KeyInFlight::WAITING | KeyInFlight::DEFERRED | KeyInFlight::PUT_BACK;
    if(filtered ? Find(before | KeyInFlight::BEHIND, e, other) < 0
                : !Has(KeyInFlight::BEHIND) && (e.type == MotionNotify || Find(before, {}, Any) < 0))
        return false;
    keys.Add({ e, KeyInFlight::BEHIND });
    LetBehindGo();
    return true;
}

// A key the server handed back (k, not taken): true when it waits, or was put back to come
// after the releases that wait.
bool OrderHandedBackKey(const XEvent& k)
{
    // A release whose press, offered before it, is not handed back yet.
    int at = k.type == KeyRelease ? Find(KeyInFlight::HELD, k, SameKey) : -1;
    if(int press = at > 0 ? Find(KeyInFlight::HELD, k, IsPressOf) : -1; press >= 0 && press < at) {
        keys.Add({ k, KeyInFlight::WAITING });
        CancelTimers(&release_timer);
        ScheduleTimer(RELEASE_WAIT_MS, MakeCallback(ReleaseWaiting), &release_timer);
        return true;
    }
    // None waits, or k is a commit, which comes before the key that made it.
    if(!Has(KeyInFlight::WAITING) || IsCommit(k))
        return false;
    // The press of a release waiting: the release comes right after it.
    auto released = [](const XEvent& w, const XEvent& k) { return IsPressOf(k, w); };
    if(int i = k.type == KeyPress ? Find(KeyInFlight::WAITING, k, released) : -1; i >= 0) {
        PutBack({ keys[i].event });
        keys.Remove(i);
        return false;
    }
    // A later key: the server kept the presses of the releases waiting (the timer then finds
    // none waiting).
    Vector<XEvent> after = TakeOut(KeyInFlight::WAITING);
    after.Add(k);
    PutBack(after);
    return true;
}

bool HoldsKeys() { return Has(KeyInFlight::HELD); }

void NoteAnswerOwed(const XEvent& k)
{
    answer_owed = true;
    owed_time = uint32(k.xkey.time);
}

bool DeferKey(const XEvent& e)
{
    // The server's answers (a commit, the hand-back of a key typed before) are never deferred.
    bool typed_after = int32(uint32(e.xkey.time) - owed_time) > 0 && !IsCommit(e);
    if(!typed_after || !(answer_owed || Has(KeyInFlight::DEFERRED)))
        return false;
    keys.Add({ e, KeyInFlight::DEFERRED });
    return true;
}

// False when e is a copy of a key held already: the server's hand-back of it.
bool HoldKey(const XEvent& e)
{
    if(Find(KeyInFlight::HELD, e, SameEvent) >= 0)
        return false;
    if(!Has(KeyInFlight::HELD))
        ScheduleCheck(KEY_ANSWER_MS);
    keys.Add({ e, KeyInFlight::HELD, MonotonicMs(), ++held_seq });
    return true;
}

// The key offered last was not taken after all.
void DropLastHeldKey()
{
    for(int i = keys.GetCount() - 1; i >= 0; i--)
        if(keys[i].state == KeyInFlight::HELD) {
            keys.Remove(i);
            break;
        }
    LetBehindGo();
}

// A key came back from the server (or passed it): the server has dealt with every key held
// up to its copy. A commit answers a key that composes, and with it those composed before it.
bool NoteKeyAnswered(const XEvent& e)
{
    int i = Find(KeyInFlight::HELD, e, SameKey);
    NoteServerMessage(IsCommit(e) || i >= 0);
    struct Go {
        ~Go() { LetBehindGo(); }
    } go;
    if(IsCommit(e)) {
        TakeOut(KeyInFlight::HELD);
        return false;
    }
    if(i >= 0) {
        GetServerState().HandedBack(int(MonotonicMs() - keys[i].ms));
        auto may_compose = [](const XEvent& h, const XEvent& k) {
            return h.xkey.window == k.xkey.window && CanEndComposition(h);
        };
        bool later = Find(KeyInFlight::HELD, e, may_compose, i + 1) >= 0;
        // ibus hands a release back before its press, which then finds nothing held.
        for(int j = i; j >= 0; j--)
            if(keys[j].state == KeyInFlight::HELD) {
                if(j < i && later && e.type == KeyRelease && IsPressOf(keys[j].event, e))
                    keys[j].state = KeyInFlight::OVERTAKEN;
                else
                    keys.Remove(j);
            }
        for(int n = 0, j = keys.GetCount() - 1; j >= 0; j--)
            if(keys[j].state == KeyInFlight::OVERTAKEN && ++n > OVERTAKEN_KEPT)
                keys.Remove(j);
        return later;
    }
    if(int o = Find(KeyInFlight::OVERTAKEN, e, SameKey); o >= 0) {
        keys.Remove(o);
        return true;
    }
    return false;
}

bool IsServerKeyQueued()
{
    return IsQueued([](const XEvent& e) { return Find(KeyInFlight::HELD, e, SameEvent) >= 0 || IsCommit(e); });
}

// The server was dropped, or went: the keys it held, waiting or deferred go back to the head of
// the queue, in the order typed, to be read again without it; a hand-back of one that Xlib
// queued in a call's wait is taken out, so that the key comes once. The queue is read through
// once (a burst of keys may fill it with thousands).
void ReturnHeldKeys()
{
    Vector<XEvent> back =
        TakeOut(KeyInFlight::HELD | KeyInFlight::WAITING | KeyInFlight::DEFERRED | KeyInFlight::BEHIND);
    ForgetHeldKeys();
    auto identity = [](const XEvent& k) {
        return std::tuple(k.type, k.xkey.window, k.xkey.keycode, k.xkey.state, uint16(k.xkey.serial), k.xkey.time);
    };
    std::multiset<decltype(identity(XEvent()))> twins;
    for(const XEvent& k : back)
        twins.insert(identity(k));
    Vector<XEvent> queued;
    for(XEvent e; XQLength(display) > 0;) {
        XNextEvent(display, &e);
        auto twin = e.type == KeyPress || e.type == KeyRelease ? twins.find(identity(e)) : twins.end();
        if(twin != twins.end())
            twins.erase(twin);
        else
            queued.Add(e);
    }
    for(int i = queued.GetCount() - 1; i >= 0; i--)
        XPutBackEvent(display, &queued[i]);
    PutBack(back);
}

void ForgetHeldKeys()
{
    CancelTimers(&keys);
    CancelTimers(&release_timer);
    CancelTimers(&deferred_timer);
    CancelTimers(&behind_timer);
    keys.Clear();
    asked_ms = 0;
    answer_owed = false;
}

} // namespace InputMethodDetail
} // namespace Qor
