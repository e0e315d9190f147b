// The keys a server holds: a server that neither hands them back nor answers anything for a
// while is asked whether it is still there, and a stuck one is dropped; the keys it held are
// then the program's own again, in the order typed.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/host/window_host.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"

#include <algorithm>
#include <utility>

namespace Qor {
namespace InputMethodDetail {

namespace {

// A key offered to a server is handed on asynchronously (ibus): nothing in Xlib waits for it,
// so a stopped or hung server would keep every key typed for as long as it is stuck. A key the
// server has neither handed back nor answered in any way for this long has the server asked
// its transport, a question that waits for nothing: a server composing the key answers it at
// once, and the keys it held then are its own (it composes them). One that gives no answer in
// a second is stuck, and is dropped.
constexpr int KEY_ANSWER_MS = 400;

struct HeldKey {
    XEvent event;
    uint32 ms;  // when it was offered
    uint32 seq; // the order it was offered in
};
Vector<HeldKey> held;
uint32 held_seq = 0;
uint32 answered_ms = 0; // the server's last message
// The question to the server: asked at asked_ms for the keys up to asked_seq (0: not asked);
// those up to vouched_seq the server is known to hold.
uint32 asked_ms = 0, asked_seq = 0, vouched_seq = 0;

// A server may hand a key's release back before its press: ibus lets a release through at
// once while the press, which commits a composition, comes after the commit. Such a release
// waits here for its press (or for a later key, when the server kept the press), so that a
// button pushed by Return is let go after it is pushed. A key put back to be read again
// passes the server by (passing).
constexpr int RELEASE_WAIT_MS = 300;
Vector<XEvent> deferred;
Vector<XEvent> passing;
// Presses whose release the server handed back first while it held a later key that may
// compose: when the press comes back, it is overtaken too (NoteKeyAnswered). A few at most.
constexpr int OVERTAKEN_KEPT = 8;
Vector<XEvent> overtaken;

bool SameKey(const XKeyEvent& a, const XKeyEvent& b)
{
    return a.type == b.type && a.window == b.window && a.keycode == b.keycode && a.state == b.state;
}

void CheckHeldKeys();

void ScheduleCheck(int ms)
{
    CancelTimers(&held);
    ScheduleTimer(std::max(ms, 1), MakeCallback(CheckHeldKeys), &held);
}

// The oldest key held that the server has not vouched for.
const HeldKey* FirstUnvouched()
{
    for(const HeldKey& h : held)
        if(h.seq > vouched_seq)
            return &h;
    return nullptr;
}

// A key unvouched for has waited past the limit with the server silent: the server is asked,
// and dropped when it gives no answer within the bound.
void CheckHeldKeys()
{
    const HeldKey* first = FirstUnvouched();
    if(!first || !UsesInputMethodServer())
        return;
    uint32 now = MonotonicMs();
    if(!asked_ms) {
        int quiet = std::min(int(now - first->ms), int(now - answered_ms));
        if(quiet < KEY_ANSWER_MS) {
            ScheduleCheck(KEY_ANSWER_MS - quiet);
            return;
        }
        // A gone server is forgotten, and its keys are the program's again (ForgetServer).
        ForgetInputMethodServerIfGone();
        if(!UsesInputMethodServer())
            return;
        asked_ms = now;
        asked_seq = held.Top().seq;
        AskServerInUse();
        ScheduleCheck(ServerPatienceMs());
        return;
    }
    if(int waited = int(now - asked_ms); waited < ServerPatienceMs()) {
        ScheduleCheck(ServerPatienceMs() - waited);
        return;
    }
    DropStuckServer();
}

// b is a key; a may be any event (the types are compared first).
bool SameEvent(const XEvent& a, const XEvent& b)
{
    return SameKey(a.xkey, b.xkey) && a.xkey.serial == b.xkey.serial && a.xkey.time == b.xkey.time;
}

// Puts keys back at the head of the queue, in order, to be read again without the server
// (a server dropped is asked nothing anyway).
void PutBack(const Vector<XEvent>& keys)
{
    for(int i = keys.GetCount() - 1; i >= 0; i--) {
        if(UsesInputMethodServer())
            passing.Add(keys[i]);
        XPutBackEvent(display, const_cast<XEvent*>(&keys[i]));
    }
}

void ReleaseDeferred()
{
    CancelTimers(&deferred);
    Vector<XEvent> keys = std::move(deferred);
    deferred.Clear();
    PutBack(keys);
}

} // namespace

bool IsPassingKey(const XEvent& e)
{
    for(int i = 0; i < passing.GetCount(); i++)
        if(SameEvent(passing[i], e)) {
            passing.Remove(i);
            return true;
        }
    return false;
}

// A key the server handed back (k, not taken): true when it waits, or was put back to come
// after the releases that wait.
bool OrderHandedBackKey(const XEvent& k)
{
    if(k.type == KeyRelease) {
        // Its press offered before it and not handed back yet?
        int at = -1;
        for(int i = 0; i < held.GetCount() && at < 0; i++)
            if(SameKey(held[i].event.xkey, k.xkey))
                at = i;
        bool press_held = false;
        for(int i = 0; i < at; i++) {
            const XKeyEvent& h = held[i].event.xkey;
            press_held = press_held || (h.type == KeyPress && h.window == k.xkey.window && h.keycode == k.xkey.keycode);
        }
        if(press_held) {
            deferred.Add(k);
            CancelTimers(&deferred);
            ScheduleTimer(RELEASE_WAIT_MS, MakeCallback(ReleaseDeferred), &deferred);
            return true;
        }
    }
    if(deferred.IsEmpty())
        return false;
    if(k.type == KeyPress && k.xkey.keycode == 0)
        return false; // a commit comes before the key that made it
    // The press of a release waiting: the release comes right after it.
    if(k.type == KeyPress)
        for(int i = 0; i < deferred.GetCount(); i++)
            if(deferred[i].xkey.window == k.xkey.window && deferred[i].xkey.keycode == k.xkey.keycode) {
                Vector<XEvent> after;
                after.Add(deferred[i]);
                deferred.Remove(i);
                if(deferred.IsEmpty())
                    CancelTimers(&deferred);
                PutBack(after);
                return false;
            }
    // A later key: the server kept the presses of the releases waiting.
    Vector<XEvent> keys = std::move(deferred);
    deferred.Clear();
    CancelTimers(&deferred);
    keys.Add(k);
    PutBack(keys);
    return true;
}

bool HoldsKeys() { return !held.IsEmpty(); }

// False when e is a copy of a key held already: the server's hand-back of it.
bool HoldKey(const XEvent& e)
{
    for(const HeldKey& h : held)
        if(SameEvent(h.event, e))
            return false;
    if(held.IsEmpty())
        ScheduleCheck(KEY_ANSWER_MS);
    held.Add({ e, MonotonicMs(), ++held_seq });
    return true;
}

// The key offered last was not taken after all.
void DropLastHeldKey()
{
    if(!held.IsEmpty())
        held.Drop();
}

// The server answered: the keys it was asked about are its own.
void NoteServerMessage()
{
    GetCallWatch().NoteServerAnswer();
    answered_ms = MonotonicMs();
    if(asked_ms) {
        vouched_seq = asked_seq;
        asked_ms = 0;
        if(FirstUnvouched())
            ScheduleCheck(KEY_ANSWER_MS);
    }
}

// A key came back from the server (or passed it): the server has dealt with every key held
// up to its copy. A commit answers a key that composes, and with it those composed before it.
bool NoteKeyAnswered(const XKeyEvent& k)
{
    NoteServerMessage();
    if(k.type == KeyPress && k.keycode == 0) {
        held.Clear();
        return false;
    }
    for(int i = 0; i < held.GetCount(); i++)
        if(SameKey(held[i].event.xkey, k)) {
            bool later = false;
            for(int j = i + 1; j < held.GetCount() && !later; j++)
                later = held[j].event.xkey.window == k.window && CanEndComposition(held[j].event);
            // ibus hands a release back before its press, which then finds nothing held.
            for(int j = 0; j < i && later && k.type == KeyRelease; j++) {
                const XKeyEvent& h = held[j].event.xkey;
                if(h.type == KeyPress && h.window == k.window && h.keycode == k.keycode) {
                    if(overtaken.GetCount() >= OVERTAKEN_KEPT)
                        overtaken.Remove(0);
                    overtaken.Add(held[j].event);
                }
            }
            held.Remove(0, i + 1);
            return later;
        }
    for(int i = 0; i < overtaken.GetCount(); i++)
        if(SameKey(overtaken[i].xkey, k)) {
            overtaken.Remove(i);
            return true;
        }
    return false;
}

bool IsServerKeyQueued()
{
    bool seen = false;
    XEvent e;
    XCheckIfEvent(
        display, &e,
        [](::Display*, XEvent* e, XPointer seen) -> int {
            bool& s = *reinterpret_cast<bool*>(seen);
            for(const HeldKey& h : held)
                s = s || SameEvent(*e, h.event);
            s = s || (e->type == KeyPress && e->xkey.keycode == 0);
            return 0;
        },
        reinterpret_cast<XPointer>(&seen));
    return seen;
}

// The server was dropped, or went: the keys it held go back to the head of the queue, in the
// order typed, to be read again without it. A server's hand-back of one that Xlib queued while
// a call waited is the same key: it is taken out, so that the key comes once.
void ReturnHeldKeys()
{
    CancelTimers(&held);
    Vector<XEvent> keys;
    for(const HeldKey& h : held)
        keys.Add(h.event);
    // The releases that waited for their presses come after them.
    keys.Append(deferred);
    ForgetHeldKeys();
    for(XEvent& k : keys) {
        XEvent twin;
        XCheckIfEvent(
            display, &twin,
            [](::Display*, XEvent* e, XPointer k) -> int { return SameEvent(*e, *reinterpret_cast<XEvent*>(k)); },
            reinterpret_cast<XPointer>(&k));
    }
    PutBack(keys);
}

void ForgetHeldKeys()
{
    CancelTimers(&held);
    CancelTimers(&deferred);
    held.Clear();
    deferred.Clear();
    passing.Clear();
    overtaken.Clear();
    asked_ms = 0;
}

} // namespace InputMethodDetail
} // namespace Qor
