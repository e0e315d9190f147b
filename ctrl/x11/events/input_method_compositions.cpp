// A server's compositions: ended as the focus moves, a late commit typed where it was composed.

#include "ctrl/x11/events/input_method_internal.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/tree/global_refs.h"
#include "foundation/charset.h"
#include "foundation/process.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace Qor {
namespace InputMethodDetail {

// A press of a key that is no modifier nor a commit: a server passes lone modifiers and releases.
bool CanEndComposition(const XEvent& e)
{
    return e.type == KeyPress && e.xkey.keycode &&
           !IsModifierKey(XkbKeycodeToKeysym(display, KeyCode(e.xkey.keycode), 0, 0));
}

bool IsWindowKey(const XKeyEvent& k)
{
    KeySym s = XkbKeycodeToKeysym(display, KeyCode(k.keycode), 0, 0);
    return (s >= XK_F1 && s <= XK_F35) || s == XK_Return || s == XK_KP_Enter || s == XK_Escape || s == XK_Tab;
}

namespace {

// A focus move waits for the commit of the composition it ends, so that the text reaches the
// control as it was. A key the server took may have left nothing to commit, and nothing tells: the
// wait is ten times the server's slowest answer, COMMIT_WAIT_LEAST_MS (load slows ibus's 3 to 20 ms)
// to COMMIT_WAIT_MS, all of it before its first answer. A later commit is still the control's.
constexpr int COMMIT_WAIT_MS = 500;
constexpr int COMMIT_WAIT_LEAST_MS = 200;
constexpr int ENDS_TO_LEARN = 2;

void NoteEndAnswer(bool text)
{
    method.end_answers.brings_text = method.end_answers.brings_text || text;
    method.end_answers.ends_without_text = text ? 0 : method.end_answers.ends_without_text + 1;
}

// Whether a key types a character (a letter, a sign) as one that composes: no space, named key, Ctrl, Alt.
bool TypesCharacter(const XKeyEvent& k)
{
    if(k.state & (ControlMask | AltModifierMask()))
        return false;
    KeySym key = XkbKeycodeToKeysym(display, KeyCode(k.keycode), 0, (k.state & ShiftMask) ? 1 : 0);
    return (key > XK_space && key < 0xFE00) || key > 0x1000020;
}

// Composed text typed into a control and its parents, as the focus gets it, without shortcuts.
void TypeComposedText(Ctrl& into, const WString& text)
{
    WeakPointer<Ctrl> alive(&into);
    for(int i = 0; i < text.GetLength() && alive; i++)
        for(Ctrl* c = alive.Get(); c && !c->ProcessKey(dword(text[i]), 1); c = c->GetParent())
            ;
}

// Waits for the server's commit to window w and types it into c; other events stay queued.
bool TakeCommit(Window w, XIC xic, Ctrl& c)
{
    auto is_commit = [w](const XEvent& q) { return IsCommit(q) && q.xkey.window == w; };
    auto is_server_message = [protocol = AtomOf("_XIM_PROTOCOL"), more = AtomOf("_XIM_MOREDATA")](const XEvent& e) {
        return e.type == ClientMessage && (e.xclient.message_type == protocol || e.xclient.message_type == more);
    };
    uint32 start = MonotonicMs();
    int& slowest = method.end_answers.slowest_commit_ms;
    int limit = slowest < 0 ? COMMIT_WAIT_MS : std::clamp(10 * slowest, COMMIT_WAIT_LEAST_MS, COMMIT_WAIT_MS);
    for(;;) {
        XEvent e;
        bool commit = false;
        uint32 waiting = MonotonicMs();
        // The event's other waits (the reset before) count against the same limit.
        int left = std::min(limit - int(waiting - start), ServerWaitLeftMs());
        bool came =
            WaitForEvent([&] { return (commit = TakeQueued(e, is_commit)) || TakeQueued(e, is_server_message); }, left);
        SpendServerWait(int(MonotonicMs() - waiting));
        if(!came) {
            // Nothing composed, or the server drops it (fcitx5): later waits need not be the longest.
            slowest = std::max(slowest, 0);
            return false;
        }
        if(commit) {
            NoteKeyAnswered(e);
            slowest = std::max(slowest, int(MonotonicMs() - start));
        }
        else
            NoteServerMessage();
        // A commit goes through Xlib's filter: until then, Xlib would let the next key pass unasked.
        bool taken = Watched([&] { return XFilterEvent(&e, X_NONE); });
        // A server gone or dropped (stuck) meanwhile took its contexts with it.
        WindowMapEntry* entry = GetWindowMap().Get(w);
        if(!entry || entry->xic != xic)
            return false;
        if(taken || !commit)
            continue;
        KeySym key = 0;
        int status = 0;
        WString text = DecodeUtf8(LookupInputText(xic, e.xkey, key, status));
        if(status == XLookupChars)
            TypeComposedText(c, text);
        return true;
    }
}

} // namespace

// A server's key k was taken or let through: either ends a hand-over (a later commit may be k's).
void NoteServerKey(const XKeyEvent& k, bool taken)
{
    WindowMapEntry* e = GetWindowMap().Get(k.window);
    if(!e)
        return; // closed: nothing of it is ended any more
    Composition& c = e->composition;
    // A server may pass a shortcut (Ctrl+A) on and keep composing (ibus's Hangul engine): the
    // composition is ended before the shortcut acts, or the next key would type it over a selection.
    if(!taken && c.open && (k.state & (ControlMask | AltModifierMask())) && c.ctrl.Get()) {
        EndInputComposition(*c.ctrl);
        return;
    }
    c.handing_over = false;
    c.open = taken && !IsWindowKey(k);
    c.typed = taken && TypesCharacter(k);
    if(taken) {
        c.ctrl = GetCtrlGlobalRefs().focus_ctrl.Get();
        c.place = TypingPlace();
    }
}

void EndCompositionAt(Window w)
{
    WindowMapEntry* e = GetWindowMap().Get(w);
    if(Ctrl* c = e && e->composition.open ? e->composition.ctrl.Get() : nullptr)
        EndInputComposition(*c);
}

} // namespace InputMethodDetail

using namespace InputMethodDetail;

void EndInputComposition(Ctrl& from)
{
    if(!UsesInputMethodServer())
        return;
    WindowMap& map = GetWindowMap();
    Window w = 0;
    for(int i = 0; i < map.GetCount(); i++)
        if(map.IsLinked(i) && map[i].composition.open && map[i].composition.ctrl.Get() == &from)
            w = map.GetWindow(i);
    WindowMapEntry* e = map.Get(w);
    if(!e)
        return;
    e->composition.open = false;
    bool typed = e->composition.typed;
    XIC xic = LiveContextOf(w);
    if(!xic)
        return;
    e->composition.handing_over = true;
    // Taken before the focus is gone: a field forgets its cursor then.
    auto* places = dynamic_cast<TypesAtPlace*>(&from);
    e->composition.place = places ? places->GetTypingPlace() : TypingPlace();
    // A server may give the text back at once; ibus commits it after, as its answer.
    WeakPointer<Ctrl> alive(&from);
    char* text = Watched([&] { return Xutf8ResetIC(xic); });
    if(!UsesInputMethodServer())
        return; // dropped: it was stuck
    if(text) {
        WString composed = DecodeUtf8(text);
        XFree(text);
        TypeComposedText(from, composed);
        if(!composed.IsEmpty()) {
            NoteEndAnswer(true);
            return; // the whole composition
        }
    }
    if(!alive || (!method.end_answers.brings_text && method.end_answers.ends_without_text >= ENDS_TO_LEARN))
        return;
    bool committed = TakeCommit(w, xic, from);
    if(committed || typed)
        NoteEndAnswer(committed);
    if(committed && (e = map.Get(w)))
        e->composition.handing_over = false;
}

bool GiveCommitToComposer(const XKeyEvent& k, const WString& text)
{
    WindowMapEntry* e = k.keycode == 0 ? GetWindowMap().Get(k.window) : nullptr;
    if(!e || !e->composition.handing_over)
        return false;
    Composition& c = e->composition;
    c.handing_over = false;
    NoteEndAnswer(true); // late, but the server does give the text up
    // A composer gone took the text with it: the commit is not typed into another control.
    Ctrl* composer = c.ctrl;
    if(!composer)
        return true;
    // Where it was composed, not at the cursor, also when the user clicked back in meanwhile.
    auto* places = dynamic_cast<TypesAtPlace*>(composer);
    if(places && c.place.pos >= 0) {
        places->TypeAt(c.place, text);
        return true;
    }
    if(composer == GetCtrlGlobalRefs().focus_ctrl.Get())
        return false;
    TypeComposedText(*composer, text);
    return true;
}

} // namespace Qor
