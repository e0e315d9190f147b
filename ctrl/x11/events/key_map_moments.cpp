// Keys looked up with the key map of their moment. Typing tools, on-screen keyboards and text
// expanders bind a spare keycode to the character they type, press it and give the keycode
// back a few milliseconds later. Xlib looks a key up in the map it holds, which it fetches
// from the server when it needs it (the program's first key, a change noted): a key read after
// the keycode was given back (the program busy with its first key, or with the input method's
// answer), or handed back later by the input method, would be looked up in the map of after
// it: the keycode bound to nothing, the key lost. So each change's keysyms are read as its
// notice is handled, in queue order with the keys, and every key of a changed keycode keeps
// the keysyms of the moment it was made.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/x11/display/x11_queue_internal.h"

#include <X11/XKBlib.h>

#include <algorithm>

namespace Qor {

namespace {

// The core map's first two groups, two levels each.
constexpr int KEPT_LEVELS = 4;

struct KeycodeSyms {
    bool changed = false; // a key map change touched the keycode since start-up
    bool known = false;   // its keysyms right after the last change are known
    KeySym syms[KEPT_LEVELS] = {};
};

struct KeyMoment {
    unsigned keycode = 0;
    ::Time time = 0;
    int type = 0;
    KeycodeSyms at;
};

struct KeyMapMoments {
    KeycodeSyms codes[256];
    KeyMoment keys[32]; // the last keys of changed keycodes, oldest overwritten first
    int next = 0;
};

KeyMapMoments& Moments()
{
    static KeyMapMoments m;
    return m;
}

// The keysym of a key's level: the second level is the first when it has none. Shift chooses
// the level; Caps Lock makes a letter of the first level a capital.
KeySym LevelKeysym(KeySym first, KeySym second, unsigned state)
{
    if(!second)
        second = first;
    KeySym key = state & ShiftMask ? second : first;
    if((state & LockMask) && !(state & ShiftMask)) {
        KeySym lower = 0, upper = 0;
        XConvertCase(key, &lower, &upper);
        key = upper;
    }
    return key;
}

const KeyMoment* FindMoment(const XKeyEvent& k)
{
    for(const KeyMoment& m : Moments().keys)
        if(m.type && m.keycode == k.keycode && m.time == k.time && m.type == k.type)
            return &m;
    return nullptr;
}

} // namespace

void NoteKeyMapChange(const XMappingEvent& m)
{
    if(m.request != MappingKeyboard || m.count <= 0)
        return;
    int per = 0;
    unsigned long answer = NextRequest(display);
    KeySym* syms = XGetKeyboardMapping(display, KeyCode(m.first_keycode), m.count, &per);
    // The answer came after every notice of a change the server made before it: a keycode
    // changed again by then shows its keysyms of a later moment, which this one did not have.
    // An event's serial is the number of the last request the server had handled when it sent it.
    bool later[256] = {};
    VisitQueued([&](const XEvent& e) {
        if(e.type == MappingNotify && e.xmapping.request == MappingKeyboard && e.xmapping.serial < answer)
            for(int i = 0; i < e.xmapping.count; i++)
                if(unsigned kc = unsigned(e.xmapping.first_keycode + i); kc < 256)
                    later[kc] = true;
    });
    KeyMapMoments& mm = Moments();
    for(int i = 0; i < m.count && m.first_keycode + i < 256; i++) {
        unsigned kc = unsigned(m.first_keycode + i);
        KeycodeSyms& s = mm.codes[kc];
        s.changed = true;
        s.known = syms && !later[kc];
        for(int l = 0; l < KEPT_LEVELS; l++)
            s.syms[l] = syms && l < per ? syms[i * per + l] : NoSymbol;
    }
    if(syms)
        XFree(syms);
}

void NoteKeyMoment(const XKeyEvent& k)
{
    KeyMapMoments& mm = Moments();
    // A key the input method hands back keeps the moment it was made at.
    if(k.keycode >= 256 || !mm.codes[k.keycode].changed || FindMoment(k))
        return;
    KeyMoment& m = mm.keys[mm.next];
    mm.next = (mm.next + 1) % int(std::size(mm.keys));
    m.keycode = k.keycode;
    m.time = k.time;
    m.type = k.type;
    m.at = mm.codes[k.keycode];
}

KeySym KeysymOfItsMoment(const XKeyEvent& k)
{
    const KeyMoment* m = FindMoment(k);
    if(!m || !m->at.known)
        return NoSymbol;
    // The core map holds the second group's keysyms after the first's.
    int group = XkbGroupForCoreState(k.state) == 1 ? 1 : 0;
    const KeySym* then = m->at.syms + 2 * group;
    KeySym was = LevelKeysym(then[0], then[1], k.state);
    KeySym now = LevelKeysym(XkbKeycodeToKeysym(display, KeyCode(k.keycode), group, 0),
                             XkbKeycodeToKeysym(display, KeyCode(k.keycode), group, 1), k.state);
    return was != now ? was : NoSymbol;
}

} // namespace Qor
