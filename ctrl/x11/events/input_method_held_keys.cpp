// The keys in flight, each recorded until delivered; a server silent over them is asked, a stuck one dropped.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

#include <algorithm>
#include <set>

namespace Qor {
namespace InputMethodDetail {

namespace {

// Nothing in Xlib waits for a key handed on asynchronously (ibus): a server silent this long over a
// key is asked its transport, and one that gives no answer within its patience is dropped.
constexpr int KEY_ANSWER_MS = 400;
// A server may sit on what it read until something new comes (uim-xim): it is asked again this often.
constexpr int ASK_AGAIN_MS = 1000;
// ibus hands a release back at once, a press that commits after the commit: the release waits for it.
constexpr int RELEASE_WAIT_MS = 300;
// The overtaken presses remembered at most (NoteKeyAnswered).
constexpr int OVERTAKEN_KEPT = 8;

// Where a key in flight stands.
enum KeyState {
    HELD = 1,      // the server has it
    WAITING = 2,   // a release handed back before its press
    PUT_BACK = 4,  // put back on the queue, to be read again (without the server, unless offer)
    OVERTAKEN = 8, // a press the server still has, its release handed back while it held a later key
    DEFERRED = 16, // typed after a key the server has not answered, not offered yet
    BEHIND = 32,   // an input waiting for those before it (WAIT)
};
struct KeyInFlight {
    XEvent event;
    KeyState state;
    uint32 ms = 0;       // when it was offered
    uint32 seq = 0;      // the order it was offered in
    bool offer = false;  // a focused context's key behind: offered once let go, if still focused
    bool window = false; // held, a key that may open or close a window (IsWindowKey)
};

// One of a and b is a key; the other may be any event (the types are compared first).
bool SameKey(const XEvent& a, const XEvent& b)
{
    return a.type == b.type && a.xkey.window == b.xkey.window && a.xkey.keycode == b.xkey.keycode &&
           a.xkey.state == b.xkey.state;
}

bool SameEvent(const XEvent& a, const XEvent& b) { return IdentityOf(a) == IdentityOf(b); }

bool IsPressOf(const XEvent& press, const XEvent& k)
{
    return press.type == KeyPress && press.xkey.window == k.xkey.window && press.xkey.keycode == k.xkey.keycode;
}
bool Any(const XEvent&, const XEvent&) { return true; }

// The records and the question to the server: one object, so that one place resets them (Reset).
class KeysInFlight {
    Vector<KeyInFlight> keys; // in the order the keys were read
    uint32 answered_ms = 0;   // the server's last message: not its keys', so Reset leaves it
    // The last key held; the question asked at asked_ms (0: none) for the keys up to asked_seq;
    // those up to vouched_seq the server is known to hold.
    uint32 held_seq = 0, asked_ms = 0, asked_seq = 0, vouched_seq = 0;
    // When the server's patience last began, and its main thread's switches then (ServerSwitches).
    uint32 patient_since_ms = 0;
    uint64 switches = 0;
    // Xlib sends a synchronous server (uim-xim) a key once it answered the one before: the keys typed
    // after one whose wait was cut short (owed_time) wait until it answers, or they come out of order.
    bool answer_owed = false;
    uint32 owed_time = 0;
    // Xlib lets the first key its filter sees after a hand-back it queued pass unasked: a key of an
    // unfocused context reaches no filter and leaves that mark to the next (HOLD_PAST_MARK).
    bool mark_left = false;
    // Timer identities, cancelled by Reset; acted_timer's runs while the program acts on a key (Acting).
    char check_timer, release_timer, deferred_timer, behind_timer, acted_timer;

    bool Defer(const XEvent& e)
    {
        // The server's answers (a commit, the hand-back of a key typed before) are never deferred.
        bool typed_after = int32(uint32(e.xkey.time) - owed_time) > 0 && !IsCommit(e);
        if(!typed_after || !(answer_owed || Has(DEFERRED)))
            return false;
        keys.Add({ e, DEFERRED });
        return true;
    }
    bool WaitBehind(const XEvent& e, bool key, bool filtered)
    {
        // The server's commit, and its hand-back of a key it holds, are no input of their own.
        if(key && (IsCommit(e) || IsHandBack(e)))
            return false;
        auto other = [](const XEvent& h, const XEvent& k) { return h.xkey.window != k.xkey.window; };
        int before = HELD | WAITING | DEFERRED | PUT_BACK;
        bool first = !Has(BEHIND);
        // Nor does any go before the program acted on a key that may open or close a window.
        auto held_window_key = [](const KeyInFlight& k) { return k.state == HELD && k.window; };
        if(first && (filtered ? Find(before, e, other) < 0 : e.type == MotionNotify || Find(before, {}, Any) < 0) &&
           !HasTimers(&acted_timer) && std::none_of(keys.begin(), keys.end(), held_window_key))
            return false;
        keys.Add({ e, BEHIND, 0, 0, filtered });
        if(first) // behind one that waits, it goes no sooner than that one
            LetBehindGo();
        return true;
    }
    // k's own record first: a copy of the key whose hand-back never came must not take k's.
    int FindHandedBack(const XEvent& k) const
    {
        int i = Find(HELD, k, SameEvent);
        return i >= 0 ? i : Find(HELD, k, SameKey);
    }
    // The X server stamps every key with its time: a key of time 0 is one the input method server
    // made anew for a key it passes on (ibus's Hangul engine: F5, Return), the first such key held.
    bool IsHandBack(const XEvent& k) const
    {
        return Find(HELD, k, SameEvent) >= 0 || (k.xkey.time == 0 && Find(HELD, k, SameKey) >= 0);
    }

public:
    // The first record from `from` on in one of states whose event passes test against e, or -1.
    int Find(int states, const XEvent& e, bool (*test)(const XEvent&, const XEvent&), int from = 0) const
    {
        for(int i = from; i < keys.GetCount(); i++)
            if((keys[i].state & states) && test(keys[i].event, e))
                return i;
        return -1;
    }
    bool Has(KeyState state) const { return Find(state, {}, Any) >= 0; }
    // Whether a commit, or the hand-back of a key held among the first upto records, is queued.
    bool IsServerKeyQueued(int upto) const
    {
        std::set<decltype(IdentityOf(XEvent()))> held;
        for(int i = 0; i < std::min(upto, keys.GetCount()); i++)
            if(keys[i].state == HELD)
                held.insert(IdentityOf(keys[i].event));
        return IsQueued([&](const XEvent& e) { return IsCommit(e) || held.count(IdentityOf(e)); });
    }
    // The records in a state of states, taken out, in order.
    Vector<KeyInFlight> TakeOut(int states)
    {
        Vector<KeyInFlight> taken;
        Vector<int> at;
        for(int i = 0; i < keys.GetCount(); i++)
            if(keys[i].state & states) {
                taken.Add(keys[i]);
                at.Add(i);
            }
        keys.Remove(at);
        return taken;
    }
    // To be read again, in order, without the server.
    void PutBack(Vector<KeyInFlight> records)
    {
        for(int i = records.GetCount() - 1; i >= 0; i--) {
            if(UsesInputMethodServer())
                keys.Add({ records[i].event, PUT_BACK });
            XPutBackEvent(display, &records[i].event);
        }
    }

    // The keys the server was asked about are its own; the deferred keys go to it.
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
        if(answers_owed && std::exchange(answer_owed, false) && Has(DEFERRED))
            ScheduleTimer(1, MakeCallback(this, &KeysInFlight::OfferDeferred), &deferred_timer);
        LetBehindGo();
    }

    Route Read(const XEvent& e, bool filtered, bool bypass)
    {
        int again = Find(PUT_BACK, e, SameEvent);
        if(again >= 0 && !(keys[again].offer && filtered)) {
            keys.Remove(again);
            Acting(e);
            LetBehindGo();
            return PASS;
        }
        bool key = e.type == KeyPress || e.type == KeyRelease;
        if(again < 0 && ((key && Defer(e)) || WaitBehind(e, key, filtered)))
            return WAIT;
        if(!key)
            return GO;
        // A closed or disabled window's key goes on without the server (its retired context may keep it).
        if(bypass && FindHandedBack(e) < 0) {
            Acting(e);
            return PASS;
        }
        // The first key of a burst times the server's pace: how long it may be silent over keys.
        if(e.type == KeyPress && !Has(HELD))
            TimeServerPace();
        bool past_mark = std::exchange(mark_left, !filtered) && filtered;
        // The server's hand-back of a key held is held once.
        if(IsHandBack(e))
            return GO;
        if(!Has(HELD))
            ScheduleCheck(KEY_ANSWER_MS);
        KeyInFlight held = { e, HELD, MonotonicMs(), ++held_seq, false, IsWindowKey(e.xkey) };
        // A key let go from behind keeps its place: the inputs still behind it wait on for it.
        if(again >= 0)
            keys[again] = held;
        else
            keys.Add(held);
        return past_mark ? HOLD_PAST_MARK : HOLD;
    }

    bool Redirect(XEvent& e, Window to)
    {
        if(IsCommit(e) || FindHandedBack(e) >= 0 || Find(OVERTAKEN, e, SameEvent) >= 0)
            return false;
        // One put back keeps its record, which now goes to the server with it.
        int again = Find(PUT_BACK, e, SameEvent);
        e.xkey.window = to;
        if(again >= 0) {
            keys[again].event = e;
            keys[again].offer = true;
        }
        return true;
    }

    bool Offered(const XEvent& k, bool taken, bool held_now, bool answered)
    {
        // A server that answered the key within its offer (uim-xim) handed it back first, queued now, or keeps it
        // for good (Shift+space, a letter it composes): no input behind it waits for a hand-back that never comes.
        if(taken && held_now && answered && !GetCallWatch().WasReleased() &&
           !IsQueued([&](const XEvent& q) { return SameEvent(q, k); })) {
            if(int i = Find(HELD, k, SameEvent); i >= 0)
                keys.Remove(i);
            LetBehindGo();
        }
        if(taken && held_now && GetCallWatch().WasReleased()) {
            answer_owed = true;
            owed_time = uint32(k.xkey.time);
        }
        if(taken)
            return false;
        if(held_now) {
            for(int i = keys.GetCount() - 1; i >= 0; i--)
                if(keys[i].state == HELD) {
                    keys.Remove(i);
                    break;
                }
            LetBehindGo();
        }
        // A release whose press, offered before it, is not handed back yet.
        int at = k.type == KeyRelease ? FindHandedBack(k) : -1;
        if(int press = at > 0 ? Find(HELD, k, IsPressOf) : -1; press >= 0 && press < at) {
            keys.Add({ k, WAITING });
            CancelTimers(&release_timer);
            ScheduleTimer(RELEASE_WAIT_MS, MakeCallback(this, &KeysInFlight::ReleaseWaiting), &release_timer);
            return true;
        }
        // None waits, or k is a commit, which comes before the key that made it.
        if(!Has(WAITING) || IsCommit(k))
            return false;
        // The press of a release waiting: the release comes right after it.
        auto released = [](const XEvent& w, const XEvent& k) { return IsPressOf(k, w); };
        if(int i = k.type == KeyPress ? Find(WAITING, k, released) : -1; i >= 0) {
            PutBack({ keys[i] });
            keys.Remove(i);
            return false;
        }
        // A later key: the server kept the presses of the releases waiting (the timer finds none then).
        Vector<KeyInFlight> after = TakeOut(WAITING);
        after.Add({ k, WAITING });
        PutBack(std::move(after));
        return true;
    }

    // The server has dealt with every key held up to k's copy; a commit, with every key held.
    bool NoteKeyAnswered(const XEvent& e)
    {
        int i = FindHandedBack(e);
        NoteServerMessage(IsCommit(e) || i >= 0);
        struct Go {
            KeysInFlight* self;
            ~Go() { self->LetBehindGo(); }
        } go{ this };
        if(IsCommit(e)) { // which comes before the held key that may open or close a window
            for(int j = keys.GetCount() - 1; j >= 0; j--)
                if(keys[j].state == HELD && !keys[j].window)
                    keys.Remove(j);
            return false;
        }
        if(i >= 0) {
            method.server.HandedBack(int(MonotonicMs() - keys[i].ms));
            Acting(e);
            auto may_compose = [](const XEvent& h, const XEvent& k) {
                return h.xkey.window == k.xkey.window && CanEndComposition(h);
            };
            bool later = Find(HELD, e, may_compose, i + 1) >= 0;
            // ibus hands a release back before its press, which then finds nothing held.
            for(int j = i; j >= 0; j--)
                if(keys[j].state == HELD) {
                    if(j < i && later && e.type == KeyRelease && IsPressOf(keys[j].event, e))
                        keys[j].state = OVERTAKEN;
                    else
                        keys.Remove(j);
                }
            for(int n = 0, j = keys.GetCount() - 1; j >= 0; j--)
                if(keys[j].state == OVERTAKEN && ++n > OVERTAKEN_KEPT)
                    keys.Remove(j);
            return later;
        }
        if(int o = Find(OVERTAKEN, e, SameKey); o >= 0) {
            keys.Remove(o);
            return true;
        }
        return false;
    }

    void Reset()
    {
        CancelTimersInRecord(this, sizeof(*this));
        keys.Clear();
        switches = held_seq = asked_ms = asked_seq = vouched_seq = patient_since_ms = owed_time = 0;
        answer_owed = mark_left = false;
    }

    void ScheduleCheck(int ms)
    {
        CancelTimers(&check_timer);
        ScheduleTimer(std::max(ms, 1), MakeCallback(this, &KeysInFlight::CheckHeldKeys), &check_timer);
    }
    // The oldest key held that the server has not vouched for.
    const KeyInFlight* FirstUnvouched() const
    {
        auto k =
            std::find_if(keys.begin(), keys.end(), [&](auto& k) { return k.state == HELD && k.seq > vouched_seq; });
        return k != keys.end() ? k : nullptr;
    }

    void CheckHeldKeys()
    {
        const KeyInFlight* first = FirstUnvouched();
        if(!first || !UsesInputMethodServer())
            return;
        uint32 now = MonotonicMs();
        if(!asked_ms) {
            // A click waiting behind the keys has the server asked at once.
            int quiet = Has(BEHIND) ? KEY_ANSWER_MS : std::min(int(now - first->ms), int(now - answered_ms));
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
            // One whose loop ran is slow, not stuck: it is given its patience again, up to the most.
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

    // The inputs behind that wait for no key are read again; a press held through a click (it may never
    // come back) is waited for its hand-back patience once vouched for. Queued hand-backs go first.
    void LetBehindGo()
    {
        int first = Find(BEHIND, {}, Any);
        if(first < 0 || HasTimers(&acted_timer))
            return;
        uint32 now = MonotonicMs();
        int quiet = method.server.HandBackPatienceMs(), wait = 0;
        bool unvouched = false;
        Vector<int> go; // put back where they waited: what still waits behind them stays behind
        auto queued = [](const XEvent& k) { return IsQueued([&](const XEvent& q) { return SameEvent(q, k); }); };
        for(int i = 0; i < keys.GetCount() && !wait && !unvouched;)
            if(keys[i].state == HELD && keys[i].seq > vouched_seq)
                unvouched = true;
            else if(keys[i].state == HELD && quiet > int(now - std::max(keys[i].ms, answered_ms)))
                wait = quiet - int(now - std::max(keys[i].ms, answered_ms));
            else if(keys[i].state & (WAITING | DEFERRED))
                break;
            // A key or click put back is read again (Read), a move may be merged into a later one.
            else if(keys[i].state == PUT_BACK && (keys[i].event.type != MotionNotify || queued(keys[i].event)))
                break;
            else if(keys[i].state == BEHIND && go.GetCount() && keys[go.Top()].offer && !keys[i].offer)
                break; // behind keys that go to the server: it waits for them
            else if(keys[i].state == BEHIND) {
                go.Add(i++); // what is behind a key that may open or close a window waits (Acting)
                if(keys[i - 1].event.type == KeyPress && IsWindowKey(keys[i - 1].event.xkey))
                    break;
            }
            else if(keys[i].state == PUT_BACK)
                keys.Remove(i);
            else
                i++;
        if(go.GetCount() && IsServerKeyQueued(first))
            return;
        CancelTimers(&behind_timer);
        for(int i = go.GetCount() - 1; i >= 0; i--) {
            keys[go[i]].state = PUT_BACK;
            XPutBackEvent(display, &keys[go[i]].event);
        }
        if(wait && Has(BEHIND))
            ScheduleTimer(wait, MakeCallback(this, &KeysInFlight::LetBehindGo), &behind_timer);
        if(unvouched && !asked_ms)
            CheckHeldKeys();
    }

    // What waits behind a key that may open or close a window goes once the program acted on it.
    void Acting(const XEvent& e)
    {
        if(e.type == KeyPress && IsWindowKey(e.xkey) && !HasTimers(&acted_timer))
            ScheduleTimer(1, MakeCallback(this, &KeysInFlight::LetBehindGo), &acted_timer);
    }
    // The releases waited long enough.
    void ReleaseWaiting()
    {
        PutBack(TakeOut(WAITING));
        LetBehindGo();
    }
    // Once the queue is read (Xlib's hand-backs first), the deferred keys and clicks are read again.
    void OfferDeferred()
    {
        Vector<KeyInFlight> deferred = TakeOut(DEFERRED | BEHIND);
        for(int i = deferred.GetCount() - 1; i >= 0; i--)
            XPutBackEvent(display, &deferred[i].event);
    }
};
KeysInFlight in_flight;

} // namespace

void NoteServerMessage(bool answers_owed) { in_flight.NoteServerMessage(answers_owed); }
Route ReadInput(const XEvent& e, bool filtered, bool bypass) { return in_flight.Read(e, filtered, bypass); }
bool NoteOffered(const XEvent& k, bool taken, bool held_now, bool answered)
{
    return in_flight.Offered(k, taken, held_now, answered);
}
bool HoldsKeys() { return in_flight.Has(HELD); }
bool RedirectKey(XEvent& k, Window to) { return in_flight.Redirect(k, to); }
bool NoteKeyAnswered(const XEvent& e) { return in_flight.NoteKeyAnswered(e); }
bool IsServerKeyQueued() { return in_flight.IsServerKeyQueued(INT_MAX); }

// The server went: its keys are read again without it, in order, less their hand-backs queued (read once). The
// inputs put back to be read again are queued still: they are taken up too, or the rest would go ahead of them.
void ReturnHeldKeys()
{
    Vector<KeyInFlight> back = in_flight.TakeOut(HELD | WAITING | DEFERRED | BEHIND | PUT_BACK);
    ForgetHeldKeys();
    std::multiset<decltype(IdentityOf(XEvent()))> twins;
    for(const KeyInFlight& k : back)
        twins.insert(IdentityOf(k.event));
    Vector<XEvent> queued;
    for(XEvent e; XQLength(display) > 0;) {
        XNextEvent(display, &e);
        if(auto twin = twins.find(IdentityOf(e)); twin != twins.end())
            twins.erase(twin);
        else
            queued.Add(e);
    }
    for(int i = queued.GetCount() - 1; i >= 0; i--)
        XPutBackEvent(display, &queued[i]);
    // One put back and read since (a move merged into a later one) is not read twice.
    for(int i = back.GetCount() - 1; i >= 0; i--)
        if(auto twin = twins.find(IdentityOf(back[i].event)); back[i].state == PUT_BACK && twin != twins.end()) {
            twins.erase(twin);
            back.Remove(i);
        }
    in_flight.PutBack(std::move(back));
}
void ForgetHeldKeys() { in_flight.Reset(); }

} // namespace InputMethodDetail

bool InputMethodHoldsInputOf(Window w)
{
    XEvent of = {};
    of.xany.window = w;
    auto same_window = [](const XEvent& e, const XEvent& of) { return e.xany.window == of.xany.window; };
    return InputMethodDetail::in_flight.Find(~0, of, same_window) >= 0;
}

} // namespace Qor
