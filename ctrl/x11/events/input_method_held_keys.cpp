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
// a question that it must answer (under the call watch, so a second at most): a server
// composing the key answers at once, a stuck one is dropped.
constexpr int KEY_ANSWER_MS = 400;

struct HeldKey {
    XEvent event;
    uint32 ms; // when it was offered
};
Vector<HeldKey> held;
uint32 answered_ms = 0; // the server's last message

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

// The oldest key held has waited past the limit with the server silent: a question it must
// answer tells whether it is still there. One that answers keeps its keys (they compose).
void CheckHeldKeys()
{
    if(held.IsEmpty() || !UsesInputMethodServer())
        return;
    uint32 now = MonotonicMs();
    int quiet = std::min(int(now - held[0].ms), int(now - answered_ms));
    if(quiet < KEY_ANSWER_MS) {
        ScheduleCheck(KEY_ANSWER_MS - quiet);
        return;
    }
    // A gone server is forgotten, and its keys are the program's again (ForgetServer).
    ForgetInputMethodServerIfGone();
    if(!UsesInputMethodServer() || held.IsEmpty())
        return;
    Window w = held[0].event.xkey.window;
    WindowMapEntry* e = GetWindowMap().Get(w);
    XIC xic = e ? e->xic : nullptr;
    WindowMap& map = GetWindowMap();
    for(int i = 0; !xic && i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].xic) {
            xic = map[i].xic;
            w = map.GetWindow(i);
        }
    if(!xic)
        return;
    // Setting the context's focus window (to the one it has) waits for the server's reply.
    Watched([&] { return XSetICValues(xic, XNFocusWindow, w, nullptr); });
    if(UsesInputMethodServer())
        held.Clear(); // it answered: what it holds it composes
}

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

void HoldKey(const XEvent& e)
{
    if(held.IsEmpty())
        ScheduleCheck(KEY_ANSWER_MS);
    held.Add({ e, MonotonicMs() });
}

// The key offered last was not taken after all.
void DropLastHeldKey()
{
    if(!held.IsEmpty())
        held.Drop();
}

void NoteServerMessage() { answered_ms = MonotonicMs(); }

// A key came back from the server (or passed it): the server has dealt with every key held
// up to its copy. A commit answers a key that composes, and with it those composed before it.
bool NoteKeyAnswered(const XKeyEvent& k)
{
    answered_ms = MonotonicMs();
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

// The server was dropped, or went: the keys it held go back to the head of the queue, in the
// order typed, to be read again without it.
void ReturnHeldKeys()
{
    CancelTimers(&held);
    Vector<XEvent> keys;
    for(const HeldKey& h : held)
        keys.Add(h.event);
    held.Clear();
    // The releases that waited for their presses come after them.
    keys.Append(deferred);
    deferred.Clear();
    CancelTimers(&deferred);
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
}

} // namespace InputMethodDetail
} // namespace Qor
