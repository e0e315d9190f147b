// Keys typed through XTest arrive as the system's key codes: plain, Ctrl, Alt and Shift
// combinations, named keys with their releases, quick presses one by one and a held key's
// auto-repeat folded into a repeat count, and the modifier state in its corners.
#include "tests/support/x11/input_window.h"

#include "ctrl/input/key_codes.h"
#include "ctrl/x11/loop/x_event_loop.h"
#include "foundation/process.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

using namespace Qor;
using namespace QorTest;

using KeyInputTest = PrivateDisplayTest;

TEST_F(KeyInputTest, KeysBecomeKeyCodes)
{
    struct Case {
        const char* what;
        KeySym key;
        std::initializer_list<KeySym> modifiers;
        std::vector<dword> codes;
    } cases[] = {
        { "a", XK_a, {}, { 'a' } },
        { "Ctrl+A", XK_a, { XK_Control_L }, { 0x1FFE3, 0x30041, 0x130041, 0x11FFE3 } },
        { "Alt+a", XK_a, { XK_Alt_L }, { 0x1FFE7, 0x90041, 0x190041, 0x11FFE7 } },
        { "Shift+a", XK_a, { XK_Shift_L }, { 0x1FFE1, 'A', 0x11FFE1 } },
        { "Shift+F5", XK_F5, { XK_Shift_L }, { 0x1FFE1, 0x5FFC2, 0x15FFC2, 0x11FFE1 } },
        { "Ctrl+Shift+Home",
          XK_Home,
          { XK_Control_L, XK_Shift_L },
          { 0x1FFE3, 0x1FFE1, 0x7FF50, 0x17FF50, 0x11FFE3, 0x11FFE1 } },
        { "Return", XK_Return, {}, { 0x0D, 0x10000D } },
        { "Tab", XK_Tab, {}, { 0x09, 0x100009 } },
        { "Shift+Tab", XK_Tab, { XK_Shift_L }, { 0x1FFE1, 0x40009, 0x140009, 0x11FFE1 } },
        { "space", XK_space, {}, { 0x20, 0x100020 } },
        { "Escape", XK_Escape, {}, { 0x1B, 0x10001B } },
        { "BackSpace", XK_BackSpace, {}, { 0x08, 0x100008 } },
        { "Delete", XK_Delete, {}, { 0x1FFFF, 0x11FFFF } },
        { "Left", XK_Left, {}, { 0x1FF51, 0x11FF51 } },
        { "F1", XK_F1, {}, { 0x1FFBE, 0x11FFBE } },
        { "Shift+1", XK_1, { XK_Shift_L }, { 0x1FFE1, '!', 0x11FFE1 } },
        { "7", XK_7, {}, { '7' } },
    };
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    for(const Case& k : cases) {
        c.keys.clear();
        TypeKey(k.key, k.modifiers);
        PumpUntil([&] { return c.keys.size() >= k.codes.size(); });
        PumpFor(20);
        EXPECT_EQ(c.Keys(), k.codes) << k.what;
    }
}

// Ctrl and Alt with a digit arrive as the digit key, whatever character Xlib made of it
// (Ctrl+2 is NUL, Ctrl+3 ... Ctrl+7 the control characters 0x1B ... 0x1F, Ctrl+8 DEL), while
// Ctrl+[, Ctrl+\ and Ctrl+], whose control characters Ctrl+3 ... Ctrl+5 share, keep theirs.
TEST_F(KeyInputTest, CtrlOrAltWithADigitIsTheDigitKey)
{
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    auto first_key = [&](KeySym key, KeySym modifier) {
        c.keys.clear();
        TypeKey(key, { modifier });
        PumpUntil([&] { return c.keys.size() >= 4; });
        PumpFor(20);
        return c.keys.size() >= 2 ? c.keys[1].key : 0u;
    };
    for(int digit = 0; digit < 10; digit++) {
        EXPECT_EQ(first_key(XK_0 + digit, XK_Control_L), K_CTRL | DigitKey(digit)) << "Ctrl+" << digit;
        EXPECT_EQ(first_key(XK_0 + digit, XK_Alt_L), K_ALT | DigitKey(digit)) << "Alt+" << digit;
    }
    EXPECT_EQ(first_key(XK_bracketleft, XK_Control_L), K_CTRL | NamedKey('['));
    EXPECT_EQ(first_key(XK_backslash, XK_Control_L), K_CTRL | NamedKey('\\'));
    EXPECT_EQ(first_key(XK_bracketright, XK_Control_L), K_CTRL | NamedKey(']'));
    // Xlib gives Ctrl+/ the control character of Ctrl+_ too.
    EXPECT_EQ(first_key(XK_slash, XK_Control_L), K_CTRL | NamedKey('/'));
}

// Presses of a key let go in between are delivered one by one, however quickly they came:
// XTest events sent with no round trip between them all wait in the queue before the first
// is handled (and may carry one time stamp), as a quick hand's do while the program is busy.
TEST_F(KeyInputTest, QuickPressesAreNotFoldedIntoARepeatCount)
{
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    for(KeySym key : { XK_Right, XK_a }) {
        c.keys.clear();
        KeyCode code = XKeysymToKeycode(display, key);
        for(int i = 0; i < 3; i++) {
            XTestFakeKeyEvent(display, code, true, 0);
            XTestFakeKeyEvent(display, code, false, 0);
        }
        XSync(display, false);
        size_t want = key == XK_a ? 3 : 6; // a letter's release is not delivered
        PumpUntil([&] { return c.keys.size() >= want; });
        PumpFor(20);
        ASSERT_EQ(c.keys.size(), want) << std::hex << key;
        for(size_t i = 0; i < want; i++) {
            bool release = key != XK_a && i % 2;
            EXPECT_EQ(c.keys[i].key, key == XK_a ? dword('a') : release ? 0x11FF53u : 0x1FF53u) << i;
            EXPECT_EQ(c.keys[i].count, 1) << i;
        }
    }
}

// The server's own auto-repeat of a key held while the program is busy (presses with no
// release between them: the back end asks for detectable auto-repeat): every repeat that
// waited is counted in one key, and the release comes after it. (XTest drops a press of a
// key that is down, so only a key held long enough repeats.)
TEST_F(KeyInputTest, AutoRepeatWhileBusyIsCountedWhole)
{
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
    XSync(display, false);
    KeyCode code = XKeysymToKeycode(display, XK_Down);
    XTestFakeKeyEvent(display, code, true, 0);
    XSync(display, false);
    SleepMs(400); // busy: the repeats wait in the queue
    XTestFakeKeyEvent(display, code, false, 0);
    XSync(display, false);
    PumpUntil([&] { return !c.keys.empty() && c.keys.back().key == 0x11FF54; });
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 660, 40);
    ASSERT_GE(c.keys.size(), 2u);
    EXPECT_EQ(c.keys.size(), 2u) << "the repeats came as one key";
    EXPECT_EQ(c.keys[0].key, 0x1FF54u);
    EXPECT_GE(c.keys[0].count, 8) << "about 17 repeats in 350 ms";
}

// A server that reports a held key as release-press pairs (no detectable auto-repeat):
// nothing tells those from quick presses, so each is delivered on its own and none is lost.
TEST_F(KeyInputTest, WithoutDetectableAutoRepeatEveryRepeatIsDeliveredAlone)
{
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    Bool supported = 0;
    XkbSetDetectableAutoRepeat(display, 0, &supported);
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
    XSync(display, false);
    KeyCode code = XKeysymToKeycode(display, XK_Down);
    XTestFakeKeyEvent(display, code, true, 0);
    XSync(display, false);
    SleepMs(400);
    XTestFakeKeyEvent(display, code, false, 0);
    XSync(display, false);
    size_t settled = 0;
    PumpUntil([&] {
        bool same = c.keys.size() == settled;
        settled = c.keys.size();
        return same && settled > 0 && c.keys.back().key == 0x11FF54;
    });
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 660, 40);
    XkbSetDetectableAutoRepeat(display, 1, &supported);
    int presses = 0;
    for(const KeyRecord& k : c.keys) {
        EXPECT_EQ(k.count, 1);
        presses += k.key == 0x1FF54;
    }
    EXPECT_GE(presses, 8) << "about 17 repeats in 350 ms";
    EXPECT_EQ(c.keys.size(), size_t(2 * presses)) << "each press with its release";
}

// The modifier state in its corners: two keys of one modifier held and one let go; Super,
// which is no Alt; a modifier's release that reaches a disabled window.
TEST_F(KeyInputTest, ModifierStateFollowsEveryModifierKey)
{
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    auto press = [](KeySym key, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, 0);
        XSync(display, false);
        PumpFor(30);
    };
    struct Pair {
        KeySym left, right;
        bool (*down)();
    } pairs[] = { { XK_Shift_L, XK_Shift_R, IsShiftDown }, { XK_Control_L, XK_Control_R, IsCtrlDown } };
    for(const Pair& p : pairs) {
        ASSERT_TRUE(XKeysymToKeycode(display, p.left) && XKeysymToKeycode(display, p.right));
        press(p.left, true);
        press(p.right, true);
        press(p.left, false);
        EXPECT_TRUE(p.down()) << std::hex << p.left << ": the right key is still held";
        press(p.left, true);
        press(p.right, false);
        EXPECT_TRUE(p.down()) << std::hex << p.right << ": the left key is held again";
        press(p.left, false);
        EXPECT_FALSE(p.down()) << std::hex << p.left;
    }

    // Super is a key of its own, not Alt, and a letter typed with it is a letter.
    ASSERT_TRUE(XKeysymToKeycode(display, XK_Super_L));
    c.keys.clear();
    press(XK_Super_L, true);
    EXPECT_FALSE(IsAltDown()) << "Super held";
    press(XK_a, true);
    press(XK_a, false);
    press(XK_Super_L, false);
    EXPECT_EQ(c.Keys(), (std::vector<dword>{ 0x1FFEB, 'a', 0x11FFEB }));

    // A disabled window takes no keys, but a modifier let go over it is up.
    press(XK_Shift_L, true);
    ASSERT_TRUE(IsShiftDown());
    c.Enable(false);
    XEvent e = {};
    e.xkey.type = KeyRelease;
    e.xkey.display = display;
    e.xkey.window = window.GetWindow();
    e.xkey.root = root;
    e.xkey.state = ShiftMask;
    e.xkey.keycode = XKeysymToKeycode(display, XK_Shift_L);
    e.xkey.same_screen = 1;
    c.keys.clear();
    DispatchXEvent(&e);
    EXPECT_FALSE(IsShiftDown());
    EXPECT_TRUE(c.keys.empty());
    c.Enable(true);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), false, 0);
    XSync(display, false);
    PumpFor(30);
}

// Alt is whichever modifier the key map gives the Alt key: here Mod3, where the event's state
// then reports it.
TEST_F(KeyInputTest, AltFollowsTheModifierTheKeyMapGivesIt)
{
    InputRecorder c;
    OpenInput window(c, Rect(Point(20, 20), Size(120, 80)));
    ASSERT_TRUE(window.IsOpen());
    KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    ASSERT_TRUE(alt);
    XModifierKeymap* before = XGetModifierMapping(display);
    ASSERT_TRUE(before);
    XModifierKeymap* moved = XGetModifierMapping(display);
    moved = XDeleteModifiermapEntry(moved, alt, Mod1MapIndex);
    moved = XInsertModifiermapEntry(moved, alt, Mod3MapIndex);
    ASSERT_EQ(XSetModifierMapping(display, moved), MappingSuccess);
    XFreeModifiermap(moved);
    XSync(display, false);
    PumpFor(50); // the MappingNotify
    c.keys.clear();
    TypeKey(XK_a, { XK_Alt_L });
    PumpUntil([&] { return c.keys.size() >= 4; });
    PumpFor(20);
    EXPECT_EQ(c.Keys(), (std::vector<dword>{ K_ALT_KEY, K_ALT | K_A, K_ALT | K_A | K_KEYUP, K_ALT_KEY | K_KEYUP }));
    EXPECT_TRUE(AltModifierMask() & Mod3Mask);
    XSetModifierMapping(display, before);
    XFreeModifiermap(before);
    XSync(display, false);
    PumpFor(50);
    EXPECT_FALSE(AltModifierMask() & Mod3Mask);
}

TEST(KeyCodeRules, FromKeysymCharacterAndModifiers)
{
    const int shift = 0x01, control = 0x04, alt = 0x08;
    struct Case {
        KeySym key;
        int ch;
        int state;
        bool release;
        dword code;
    } cases[] = {
        { XK_a, 'a', 0, false, 0 },                  // a character
        { XK_a, 1, control, false, 0x30041 },        // Ctrl with a letter
        { XK_a, 'a', alt, false, 0x90041 },          // Alt: the upper-case named key
        { XK_F5, 0, shift, false, 0x5FFC2 },         // Shift+F5
        { XK_exclam, 0, shift, false, 0x500B1 },     // Shift+1 reported as a keysym only
        { XK_3, 0, alt, false, 0x900B3 },            // a digit key without a character
        { XK_Return, 13, 0, true, 0x10000D },        // the table, with the release
        { XK_KP_Space, ' ', 0, true, 0x100020 },     // keypad space
        { XK_KP_Home, 0, 0, false, 0x1FF50 },        // keypad navigation
        { XK_KP_F2, 0, 0, false, 0x1FFBF },          // keypad F2 is F2
        { XK_KP_7, '7', shift, false, 0x40037 },     // a keypad digit with its character
        { XK_KP_Add, 0, 0, false, 0x1FFAB },         // a keypad key without one
        { 0xFFE1, 0, shift, true, 0x11FFE1 },        // Shift carries no modifier flags
        { 0xFFE3, 0, control, false, 0x1FFE3 },      // nor Ctrl
        { 0xFFE7, 0, alt, true, 0x11FFE7 },          // the Alt family
        { XK_eacute, 0xE9, 0, false, 0 },            // a character beyond ASCII
        { XK_Cyrillic_a, 0x430, control, false, 0 }, // Ctrl with a non-ASCII letter
        // Ctrl with a digit, with the character XLookupString gives for it.
        { XK_0, '0', control, false, K_CTRL | K_0 },
        { XK_1, '1', control, false, K_CTRL | K_1 },
        { XK_2, 0, control, false, K_CTRL | K_2 },
        { XK_3, 0x1B, control, false, K_CTRL | K_3 },
        { XK_4, 0x1C, control, false, K_CTRL | K_4 },
        { XK_5, 0x1D, control, false, K_CTRL | K_5 },
        { XK_6, 0x1E, control, false, K_CTRL | K_6 },
        { XK_7, 0x1F, control, true, K_CTRL | K_7 | K_KEYUP },
        { XK_8, 0x7F, control, false, K_CTRL | K_8 },
        { XK_9, '9', control | alt, false, K_CTRL | K_ALT | K_9 },
        { XK_5, '5', alt, false, K_ALT | K_5 },
        { XK_5, '5', 0, false, 0 }, // a digit alone is a character
        // A sign with Ctrl or Alt is the named form of the sign, whatever character Xlib gave
        // (the control characters that Ctrl+3 ... Ctrl+7 share, NUL), and without Shift, which
        // only chose the sign.
        { XK_bracketleft, 0x1B, control, false, K_CTRL | NamedKey('[') },
        { XK_backslash, 0x1C, control, false, K_CTRL | NamedKey('\\') },
        { XK_bracketright, 0x1D, control, false, K_CTRL | NamedKey(']') },
        { XK_asciicircum, 0x1E, control | shift, false, K_CTRL | NamedKey('^') },
        { XK_underscore, 0x1F, control | shift, true, K_CTRL | NamedKey('_') | K_KEYUP },
        { XK_braceleft, 0x1B, control | shift, false, K_CTRL | NamedKey('{') },
        { XK_asciitilde, 0x1E, control | shift, false, K_CTRL | NamedKey('~') }, // not Ctrl+^
        { XK_slash, 0x1F, control, false, K_CTRL | NamedKey('/') },              // nor Ctrl+_
        { XK_at, 0, control | shift, false, K_CTRL | NamedKey('@') },            // not Ctrl+Shift+2
        { XK_grave, 0, control, false, K_CTRL | NamedKey('`') },
        { XK_exclam, '!', control | shift, false, K_CTRL | NamedKey('!') },
        { XK_parenleft, 0, shift | control, false, K_CTRL | NamedKey('(') }, // a keysym only
        { XK_question, '?', alt | shift, false, K_ALT | NamedKey('?') },
        { XK_plus, '+', control | alt | shift, false, K_CTRL | K_ALT | NamedKey('+') },
        { XK_exclam, '!', shift, false, 0 }, // a sign alone is a character
    };
    for(const Case& c : cases)
        EXPECT_EQ(MakeKeyCode(c.key, c.ch, c.state, c.release), c.code) << std::hex << c.key;
}

// The names a program binds keys with are the codes the translation delivers.
TEST(KeyCodeNames, AreTheTranslatedCodes)
{
    const int shift = 0x01, control = 0x04, alt = 0x08;
    struct Case {
        const char* what;
        KeySym key;
        int ch;
        int state;
        bool release;
        dword name;
    } cases[] = {
        { "Ctrl+Shift+S", XK_S, 0x13, control | shift, false, K_CTRL | K_SHIFT | K_S },
        { "Alt+s", XK_s, 's', alt, false, K_ALT | K_S },
        { "Alt+Shift+S", XK_S, 'S', alt | shift, false, K_ALT | K_SHIFT | K_S },
        { "Ctrl+Enter", XK_Return, 13, control, false, K_CTRL | K_ENTER },
        { "Shift+Tab", XK_ISO_Left_Tab, 0, shift, false, K_SHIFT | K_TAB },
        { "Escape", XK_Escape, 27, 0, false, K_ESCAPE },
        { "Backspace", XK_BackSpace, 8, 0, false, K_BACKSPACE },
        { "Space released", XK_KP_Space, ' ', 0, true, K_SPACE | K_KEYUP },
        { "Home", XK_Home, 0, 0, false, K_HOME },
        { "End", XK_End, 0, 0, false, K_END },
        { "Left", XK_Left, 0, 0, false, K_LEFT },
        { "Up", XK_Up, 0, 0, false, K_UP },
        { "Right", XK_Right, 0, 0, false, K_RIGHT },
        { "Down", XK_Down, 0, 0, false, K_DOWN },
        { "Page Up", XK_Page_Up, 0, 0, false, K_PAGEUP },
        { "Page Down", XK_Page_Down, 0, 0, false, K_PAGEDOWN },
        { "Shift+Insert", XK_Insert, 0, shift, false, K_SHIFT | K_INSERT },
        { "Delete", XK_Delete, 0, 0, false, K_DELETE },
        { "Alt+F4", XK_F4, 0, alt, false, K_ALT | K_F4 },
        { "Shift+1 as a keysym only", XK_exclam, 0, shift, false, K_SHIFT | K_1 },
        { "Ctrl key", XK_Control_L, 0, control, false, K_CTRL_KEY },
        { "Shift key released", XK_Shift_L, 0, shift, true, K_SHIFT_KEY | K_KEYUP },
        { "Alt key, as the modifiers fold", XK_Meta_L, 0, alt, false, K_ALT_KEY },
    };
    for(const Case& c : cases)
        EXPECT_EQ(MakeKeyCode(c.key, c.ch, c.state, c.release), c.name) << c.what;

    const dword f_keys[] = { K_F1, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10, K_F11, K_F12 };
    for(int i = 0; i < 12; i++)
        EXPECT_EQ(MakeKeyCode(XK_F1 + i, 0, 0, false), f_keys[i]) << "F" << i + 1;
    const dword letters[] = { K_A, K_B, K_C, K_D, K_E, K_F, K_G, K_H, K_I, K_J, K_K, K_L, K_M,
                              K_N, K_O, K_P, K_Q, K_R, K_S, K_T, K_U, K_V, K_W, K_X, K_Y, K_Z };
    for(int i = 0; i < 26; i++) {
        EXPECT_EQ(MakeKeyCode(XK_a + i, i + 1, control, false), K_CTRL | letters[i]) << char('A' + i);
        EXPECT_EQ(K_ALT | NamedKey('A' + i), K_ALT | letters[i]) << char('A' + i);
    }
    const dword digits[] = { K_0, K_1, K_2, K_3, K_4, K_5, K_6, K_7, K_8, K_9 };
    for(int i = 0; i < 10; i++)
        EXPECT_EQ(MakeKeyCode(XK_0 + i, 0, alt, false), K_ALT | digits[i]) << i;
}

// A lookup that commits text longer than any first buffer: the first call reports the
// overflow with the length needed, as Xlib does.
std::string committed;
int overflow_calls = 0;

int LongCommit(XIC, XKeyPressedEvent*, char* buffer, int size, KeySym* key, Status* status)
{
    overflow_calls++;
    *key = 0;
    if(size < int(committed.size())) {
        *status = XBufferOverflow;
        return int(committed.size());
    }
    memcpy(buffer, committed.data(), committed.size());
    *status = XLookupChars;
    return int(committed.size());
}

TEST(InputMethodText, LongCommitIsReadInFull)
{
    for(size_t length : { size_t(5), size_t(127), size_t(128), size_t(129), size_t(1000) }) {
        committed.clear();
        for(size_t i = 0; i < length; i++)
            committed += char('a' + i % 26);
        overflow_calls = 0;
        XKeyPressedEvent e = {};
        KeySym key = 1;
        int status = 0;
        String text = LookupInputText(nullptr, e, key, status, LongCommit);
        EXPECT_EQ(std::string(text.Begin(), size_t(text.GetLength())), committed) << length;
        EXPECT_EQ(status, XLookupChars);
        EXPECT_EQ(overflow_calls, length > 128 ? 2 : 1);
    }
}

} // namespace
