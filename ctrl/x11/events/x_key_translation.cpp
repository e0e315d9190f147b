// X key events to key codes: auto-repeat folded into a count, the lookup through the input
// method, modifier bookkeeping and the rules that make a key a named key or characters.

#include "ctrl/x11/events/x_events.h"

#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/wstring.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace Qor {

namespace {

const struct {
    KeySym from;
    KeySym to;
    dword code;
} key_table[] = {
    { 0xFE20, 0xFE20, 0x40009 }, { 0xFF08, 0xFF08, 0x08 },    { 0xFF09, 0xFF09, 0x09 },    { 0xFF0D, 0xFF0D, 0x0D },
    { 0xFF8D, 0xFF8D, 0x0D },    { 0xFF1B, 0xFF1B, 0x1B },    { 0x0020, 0x0020, 0x20 },    { 0xFF80, 0xFF80, 0x20 },
    { 0xFF89, 0xFF89, 0x09 },    { 0xFF91, 0xFF94, 0x1FFBE }, { 0xFF95, 0xFF95, 0x1FF50 }, { 0xFF96, 0xFF96, 0x1FF51 },
    { 0xFF97, 0xFF97, 0x1FF52 }, { 0xFF98, 0xFF98, 0x1FF53 }, { 0xFF99, 0xFF99, 0x1FF54 }, { 0xFF9A, 0xFF9A, 0x1FF55 },
    { 0xFF9B, 0xFF9B, 0x1FF56 }, { 0xFF9C, 0xFF9C, 0x1FF57 }, { 0xFF9D, 0xFF9D, 0x1FF50 }, { 0xFF9E, 0xFF9E, 0x1FF63 },
    { 0xFF9F, 0xFF9F, 0x1FFFF },
};

// Shift with a digit key on layouts whose input method reports only the shifted keysym:
// parenright is 0, exclam 1, ... parenleft 9.
const KeySym shifted_digits[] = { 0x29, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5E, 0x26, 0x2A, 0x28 };

bool SameKey(const XEvent& a, const XKeyEvent& k) { return a.xkey.state == k.state && a.xkey.keycode == k.keycode; }

void NextSkippingNoExpose(XEvent& e)
{
    XNextEvent(display, &e);
    while(e.type == NoExpose && HasPendingEvents())
        XNextEvent(display, &e);
}

// Folds a held key's auto-repeat into a count. The back end asks the server for detectable
// auto-repeat, so a held key comes as presses without releases between them; a release
// followed by a press is a key let go and pressed again, however quickly, and each such
// press is delivered on its own, to whatever has the focus by then. (A server without
// detectable auto-repeat reports a held key as release-press pairs, which are then
// delivered one by one too: nothing is lost, only the folding.) Only presses of a real key
// fold: an input method's commits come as presses of keycode 0, each with its own text.
int FoldAutoRepeat(const XKeyEvent& k)
{
    int count = 1;
    if(k.keycode == 0)
        return count;
    while(HasPendingEvents()) {
        XEvent n;
        NextSkippingNoExpose(n);
        if(n.type == KeyPress && SameKey(n, k)) {
            // A repeat the input method takes comes back when its server hands it on, and
            // counts then: only one it lets through counts here.
            if(!OfferToInputMethod(&n))
                count++;
            continue;
        }
        XPutBackEvent(display, &n);
        break;
    }
    return count;
}

// The modifier keys of the Alt family: Meta and Alt, left and right, and ISO_Prev_Group.
// Super and Hyper are modifiers of their own (the desktop's keys), not Alt.
bool IsAltKey(KeySym key) { return IsMetaOrAltKeysym(key) || key == 0xFE0A; }

// Appends a code point as its UTF-16 units: a pair beyond U+FFFF.
void AppendCodePoint(WString& out, unsigned cp)
{
    if(cp > 0xFFFF) {
        out.AppendChar(Utf16HighSurrogate(int(cp)));
        out.AppendChar(Utf16LowSurrogate(int(cp)));
    }
    else
        out.AppendChar(int(cp));
}

// The character a keysym names by itself, as its units: Latin-1 keysyms are their own code
// points and Unicode keysyms (0x1000000 + code point) carry theirs, a pair beyond U+FFFF;
// empty for every other keysym.
WString KeysymText(KeySym key)
{
    WString out;
    if((key >= 0x20 && key <= 0x7E) || (key >= 0xA0 && key <= 0xFF))
        out.AppendChar(int(key));
    else if(key >= 0x1000020 && key <= 0x110FFFF) {
        unsigned cp = unsigned(key - 0x1000000);
        if((cp < 0x7F || cp > 0x9F) && (cp < 0xD800 || cp > 0xDFFF))
            AppendCodePoint(out, cp);
    }
    return out;
}

// The units of the first character of a text: two for a surrogate pair.
int FirstCharacterLength(const WString& s)
{
    if(s.IsEmpty())
        return 0;
    return s.GetLength() >= 2 && Utf16IsHighSurrogate(s[0]) && Utf16IsLowSurrogate(s[1]) ? 2 : 1;
}

// The text of a lookup without an input method when it is not UTF-8. Its character set is the
// one Xlib chose for the locale when it read the key map, which need not be the locale of the
// moment: decoded in the locale's set, bytes it does not decode taken as Latin-1 (the set
// Xlib falls back to).
WString DecodeLocaleText(const char* s, int n)
{
    WString out;
    std::mbstate_t state{};
    for(int i = 0; i < n;) {
        wchar_t wc = 0;
        size_t used = std::mbrtowc(&wc, s + i, size_t(n - i), &state);
        if(used == size_t(-1) || used == size_t(-2) || used == 0) {
            state = std::mbstate_t{};
            out.AppendChar(byte(s[i]));
            i++;
            continue;
        }
        AppendCodePoint(out, unsigned(wc));
        i += int(used);
    }
    return out;
}

// A lookup's bytes: UTF-8, or else the text in the locale's character set.
WString DecodeLookupText(const char* buffer, int bytes)
{
    WString decoded = DecodeUtf8(buffer, bytes);
    if(std::any_of(decoded.Begin(), decoded.End(), IsByteEscape)) // not UTF-8
        decoded = DecodeLocaleText(buffer, bytes);
    return decoded;
}

// The lookup without an input context, bytes the count it gave.
WString LookupPlainText(XKeyEvent& k, KeySym& key, int& bytes)
{
    char buffer[128];
    bytes = std::max(XLookupString(&k, buffer, sizeof(buffer), &key, nullptr), 0);
    return DecodeLookupText(buffer, bytes);
}

// The text of a keysym with the modifiers of a key event that chose it, as the lookup gives it.
WString KeysymLookupText(KeySym& key, unsigned state)
{
    char buffer[128];
    int extra = 0;
    int bytes = XkbTranslateKeySym(display, &key, state & ~(ShiftMask | LockMask), buffer, sizeof(buffer), &extra);
    return DecodeLookupText(buffer, std::max(bytes, 0));
}

// The text a keysym types by itself: its character (Latin-1 and Unicode keysyms) and the
// signs and digits of the keypad; empty for keys that type none (function, cursor keys).
WString NaturalText(KeySym key)
{
    if(key != 0xFF80 && (key < 0xFFAA || key > 0xFFB9) && key != 0xFFBD)
        return KeysymText(key);
    WString out;
    out.AppendChar(int(key & 0x7F));
    return out;
}

// A key whose lookup gave printable text other than what the key types by itself was bound to
// that text by the program (XRebindKeysym): it types the text, whatever key code the key
// would make otherwise (Space, Enter and the keypad included). With Ctrl or Alt the text is
// the key's own.
bool IsKeyBoundToText(KeySym key, const WString& text, int keyboard_state)
{
    if(text.IsEmpty() || text[0] < 0x20 || text[0] == 0x7F || (keyboard_state & (KEYBOARD_CTRL | KEYBOARD_ALT)))
        return false;
    return text != NaturalText(key);
}

// A bit of its own for each modifier key, so that letting go one of two held keys of a
// modifier leaves it down.
int ModifierKeyBit(KeySym key)
{
    switch(key) {
    case 0xFFE1:
        return 0x001;
    case 0xFFE2:
        return 0x002;
    case 0xFFE3:
        return 0x004;
    case 0xFFE4:
        return 0x008;
    case 0xFFE7:
        return 0x010;
    case 0xFFE8:
        return 0x020;
    case 0xFFE9:
        return 0x040;
    case 0xFFEA:
        return 0x080;
    case 0xFE0A:
        return 0x100;
    default:
        return 0;
    }
}

// The keyboard-state bit of a modifier key, and the key bits that hold it.
int ModifierStateBit(int key_bit, int& keys)
{
    if(key_bit & HELD_SHIFT_KEYS) {
        keys = HELD_SHIFT_KEYS;
        return KEYBOARD_SHIFT;
    }
    if(key_bit & HELD_CTRL_KEYS) {
        keys = HELD_CTRL_KEYS;
        return KEYBOARD_CTRL;
    }
    keys = HELD_ALT_KEYS;
    return KEYBOARD_ALT;
}

// Modifier keys fold to one keysym each.
KeySym FoldModifier(KeySym key)
{
    if(key == 0xFFE2)
        return 0xFFE1;
    if(key == 0xFFE4)
        return 0xFFE3;
    if(IsAltKey(key))
        return 0xFFE7;
    return key;
}

} // namespace

void TakeKeyEventState(const XKeyEvent& k)
{
    // The modifiers the key was made with, not those of when the loop came to it.
    TakeKeyboardState(k.state);
    // The key's first-level keysym names it: with Shift, Alt_L looks up as Meta_L, and its
    // press and release must count as one key.
    int own = ModifierKeyBit(XkbKeycodeToKeysym(display, KeyCode(k.keycode), 0, 0));
    if(!own)
        return;
    // X reports the state from before the event, so a modifier's own press sets its bit and
    // its release clears it, unless another key of the modifier is still held.
    HostState& host = GetHostState();
    int keys = 0;
    int bit = ModifierStateBit(own, keys);
    if(k.type == KeyPress) {
        host.held_modifier_keys |= own;
        host.keyboard_state |= bit;
    }
    else {
        host.held_modifier_keys &= ~own;
        if(!(host.held_modifier_keys & keys))
            host.keyboard_state &= ~bit;
    }
}

dword LookupKeyTable(KeySym key)
{
    for(const auto& t : key_table)
        if(key >= t.from && key <= t.to)
            return t.code + dword(key - t.from);
    return 0;
}

dword MakeKeyCode(KeySym key, int ch, int keyboard_state, bool release)
{
    dword c = keyboard_state & KEYBOARD_CTRL ? dword(K_CTRL) : 0;
    dword a = keyboard_state & KEYBOARD_ALT ? dword(K_ALT) : 0;
    dword s = keyboard_state & KEYBOARD_SHIFT ? dword(K_SHIFT) : 0;
    dword u = release ? dword(K_KEYUP) : 0;
    if(dword code = LookupKeyTable(key))
        return code | c | a | s | u;
    // A sign with Ctrl or Alt is the named form of the sign the key typed, whatever Xlib made
    // of it (NUL for Ctrl+@ and Ctrl+`, a control character for Ctrl+[ ... Ctrl+_, Ctrl+{ ...
    // Ctrl+~ and Ctrl+/), and without Shift: Shift only chose the sign, on whichever key the
    // map puts it, so Ctrl+^ is K_CTRL | NamedKey('^') and Ctrl+Shift+1 on a US map Ctrl+!.
    if((c || a) && key <= 0x7E && IsAsciiSign(dword(key)))
        return NamedKey(int(key)) | c | a | u;
    if(s && !ch)
        for(int digit = 0; digit < 10; digit++)
            if(key == shifted_digits[digit])
                return DigitKey(digit) | c | a | s | u;
    // A digit with Ctrl or Alt is its digit key, whatever Xlib made of it: Ctrl+2 gives NUL,
    // Ctrl+3 ... Ctrl+7 the control characters of Ctrl+[ ... Ctrl+_, Ctrl+8 DEL, the others
    // the digit itself.
    if(key >= '0' && key <= '9' && (!ch || c || a))
        return DigitKey(int(key - '0')) | c | a | s | u;
    // Ctrl+A comes as 1.
    if(ch >= 1 && ch <= 31)
        return K_CTRL | NamedKey('@' + ch) | a | s | u;
    bool named = false;
    if(key >= 0xFF80 && key <= 0xFFB9) {
        if(ch)
            return dword(ch) | c | a | s | u;
        named = true;
    }
    else if(key > 0xFEFF && ch <= 0x7F)
        named = true;
    else if((c || a) && key >= 0x20 && key <= 0x7E)
        named = true;
    if(!named)
        return 0;
    if(key >= 'a' && key <= 'z')
        key -= 0x20;
    if(key == 0xFFE1 || key == 0xFFE3)
        return (0x10000 | dword(key)) | u;
    if(key == 0xFFE7)
        return K_ALT_KEY | u;
    return (0x10000 | dword(key)) | c | a | s | u;
}

String LookupInputText(XIC xic, XKeyPressedEvent& event, KeySym& key, int& status, Utf8Lookup lookup)
{
    char buffer[128];
    Status st = 0;
    key = 0;
    int n = lookup(xic, &event, buffer, sizeof(buffer), &key, &st);
    if(st == XBufferOverflow && n > 0) {
        // The committed text did not fit: asked again with room for all of it.
        std::vector<char> big(size_t(n) + 1);
        n = lookup(xic, &event, big.data(), n + 1, &key, &st);
        status = st;
        return st == XBufferOverflow || n <= 0 ? String() : String(big.data(), n);
    }
    status = st;
    return n > 0 ? String(buffer, n) : String();
}

void TranslateKeyEvent(Ctrl&, WindowMapEntry* entry, XEvent& event)
{
    XKeyEvent& k = event.xkey;
    bool press = event.type == KeyPress;
    int count = press ? FoldAutoRepeat(k) : 1;
    HostState& host = GetHostState();
    host.pointer_screen_pos = Point(k.x_root, k.y_root);
    KeySym key = 0;
    WString decoded;        // the characters the key delivers, when it is no key code
    bool committed = false; // the input method gave text of its own
    if(press && entry && entry->xic) {
        // The input context gives UTF-8 in every locale.
        int status = 0;
        decoded = DecodeUtf8(LookupInputText(entry->xic, k, key, status));
        committed = status == XLookupChars;
        if(committed)
            key = 0;
        else if(status == XLookupBoth) {
            // A key the method let through. A text bound to it (XRebindKeysym) is given in the
            // locale's character set, which the context reads as Latin-1: the plain lookup
            // reads it as the path without a context does.
            KeySym plain_key = 0;
            int bytes = 0;
            WString plain = LookupPlainText(k, plain_key, bytes);
            if(k.keycode && bytes > 1 && plain_key == key)
                decoded = plain;
        }
        else {
            decoded.Clear();
            if(status != XLookupKeySym)
                key = 0;
        }
    }
    else {
        int bytes = 0;
        decoded = LookupPlainText(k, key, bytes);
    }
    // The map changed since the key was made (a typing tool gave back the keycode it had bound
    // for it): the key is what it was then.
    if(KeySym then = committed ? NoSymbol : KeysymOfItsMoment(k)) {
        key = then;
        decoded = KeysymLookupText(key, k.state);
    }
    if(press && !decoded.IsEmpty() && GiveCommitToComposer(k, decoded))
        return;
    int ch = decoded.IsEmpty() ? 0 : decoded[0];
    // A keysym that names a character beyond ASCII is that character, whichever form it came
    // in and whatever the locale made of it (Unicode keysyms of Latin-1 come back from the
    // lookup as Latin-1 bytes, and a locale without the character gives nothing). Text that a
    // key was bound to, and the control characters of Ctrl, stay as the lookup gave them.
    if(WString named = KeysymText(key); !named.IsEmpty() && named[0] >= 0x80 &&
                                        decoded.GetLength() <= FirstCharacterLength(decoded) &&
                                        (ch == 0 || ch >= 0x20)) {
        decoded = named;
        ch = decoded[0];
    }
    // The dispatcher took the keyboard state from this event (TakeKeyEventState).
    key = FoldModifier(key);
    bool bound = press && IsKeyBoundToText(key, decoded, host.keyboard_state);
    if(dword code = bound ? 0 : MakeKeyCode(key, ch, host.keyboard_state, !press)) {
        DispatchKey(code, count);
        return;
    }
    // Characters carry no modifier flags; only Tab, Enter and space report their release.
    if(!press) {
        if(ReportsKeyRelease(dword(ch)))
            DispatchKey(dword(ch) | K_KEYUP, count);
        return;
    }
    if(!ch)
        return;
    if(decoded.GetLength() == 1) {
        DispatchKey(dword(ch), count);
        return;
    }
    // Several units (a text bound to the key, a character beyond U+FFFF) are delivered whole
    // and in order, once for each press and each folded repeat.
    for(int i = 0; i < count; i++)
        for(int j = 0; j < decoded.GetLength(); j++)
            DispatchKey(dword(decoded[j]), 1);
}

} // namespace Qor
