// Key codes and key flags: the numbers a control's key handler receives, named once.
//
// A character arrives as its own code, without modifier flags. A named key arrives as its
// X keysym plus 0x10000, with K_CTRL, K_SHIFT and K_ALT added for the modifiers held and
// K_KEYUP on its release. A letter or digit arrives as a named key only with Ctrl or Alt held
// (alone it is a character), so K_CTRL | K_SHIFT | K_S is the code of Ctrl+Shift+S and
// K_ALT | K_F4 that of Alt+F4. Backspace, Tab, Enter, Escape and Space keep their character
// codes and take the flags in the same way: K_CTRL | K_ENTER is Ctrl+Enter. A digit with Ctrl
// or Alt is K_0 ... K_9 (K_CTRL | K_4 is Ctrl+4), while a sign (IsAsciiSign) with Ctrl or Alt
// is the named form of the sign, without K_SHIFT even when Shift typed it: K_CTRL | NamedKey('[')
// is Ctrl+[, K_CTRL | NamedKey('^') Ctrl+^ (Ctrl+Shift+6 on a US map).
#pragma once

#include "foundation/types.h"

namespace Qor {

// One enumeration, so that flags and keys combine with | into a dword.
enum : dword {
    // Flags of keys and mouse events.
    K_CTRL = 0x20000,
    K_SHIFT = 0x40000,
    K_ALT = 0x80000,
    K_KEYUP = 0x100000,
    K_MOUSEMIDDLE = 0x200000,
    K_MOUSERIGHT = 0x400000,
    K_MOUSELEFT = 0x800000,
    K_MOUSEDOUBLE = 0x1000000,
    K_MOUSETRIPLE = 0x2000000,

    // Keys delivered with their character codes.
    K_BACKSPACE = 0x08,
    K_TAB = 0x09,
    K_ENTER = 0x0D,
    K_ESCAPE = 0x1B,
    K_SPACE = 0x20,

    // Named keys: the X keysym plus 0x10000.
    K_BREAK = 0x1FF13,
    K_HOME = 0x1FF50,
    K_LEFT = 0x1FF51,
    K_UP = 0x1FF52,
    K_RIGHT = 0x1FF53,
    K_DOWN = 0x1FF54,
    K_PAGEUP = 0x1FF55,
    K_PAGEDOWN = 0x1FF56,
    K_END = 0x1FF57,
    K_INSERT = 0x1FF63,
    K_DELETE = 0x1FFFF,
    K_MULTIPLY = 0x1FFAA,
    K_ADD = 0x1FFAB,
    K_SUBTRACT = 0x1FFAD,
    K_DIVIDE = 0x1FFAF,
    K_NUMPAD0 = 0x1FFB0,
    K_F1 = 0x1FFBE,
    K_F2 = 0x1FFBF,
    K_F3 = 0x1FFC0,
    K_F4 = 0x1FFC1,
    K_F5 = 0x1FFC2,
    K_F6 = 0x1FFC3,
    K_F7 = 0x1FFC4,
    K_F8 = 0x1FFC5,
    K_F9 = 0x1FFC6,
    K_F10 = 0x1FFC7,
    K_F11 = 0x1FFC8,
    K_F12 = 0x1FFC9,
    K_CAPSLOCK = 0x1FFE5,

    // The modifier keys themselves, pressed or released alone (Meta arrives as Alt; Super and
    // Hyper are keys of their own, their keysym plus 0x10000).
    K_SHIFT_KEY = 0x1FFE1,
    K_CTRL_KEY = 0x1FFE3,
    K_ALT_KEY = 0x1FFE7,

    // Letters with Ctrl or Alt: the upper-case letter plus 0x10000, whether Shift is held or not.
    K_A = 0x10041,
    K_B = 0x10042,
    K_C = 0x10043,
    K_D = 0x10044,
    K_E = 0x10045,
    K_F = 0x10046,
    K_G = 0x10047,
    K_H = 0x10048,
    K_I = 0x10049,
    K_J = 0x1004A,
    K_K = 0x1004B,
    K_L = 0x1004C,
    K_M = 0x1004D,
    K_N = 0x1004E,
    K_O = 0x1004F,
    K_P = 0x10050,
    K_Q = 0x10051,
    K_R = 0x10052,
    K_S = 0x10053,
    K_T = 0x10054,
    K_U = 0x10055,
    K_V = 0x10056,
    K_W = 0x10057,
    K_X = 0x10058,
    K_Y = 0x10059,
    K_Z = 0x1005A,

    // Digit keys with Ctrl or Alt, and digit keys that come without a character (Shift alone
    // on layouts that report only the shifted sign, or no text from the input method): the
    // digit's code plus 0x10080, whatever control character Ctrl made of it.
    K_0 = 0x100B0,
    K_1 = 0x100B1,
    K_2 = 0x100B2,
    K_3 = 0x100B3,
    K_4 = 0x100B4,
    K_5 = 0x100B5,
    K_6 = 0x100B6,
    K_7 = 0x100B7,
    K_8 = 0x100B8,
    K_9 = 0x100B9,
};

// The named-key form of a character key held with Ctrl or Alt: the character plus 0x10000, a
// letter given as its capital. For keys worked out at run time, such as access keys:
// K_ALT | NamedKey('S') == K_ALT | K_S.
constexpr dword NamedKey(int ch) { return 0x10000 + dword(ch); }

// A sign of ASCII: a printable character that is no letter or digit, from ! to ~. With Ctrl or
// Alt it arrives as its named form, K_CTRL | NamedKey('^'), without K_SHIFT.
constexpr bool IsAsciiSign(dword ch)
{
    bool letter = (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z';
    bool digit = ch >= '0' && ch <= '9';
    return ch > 0x20 && ch <= 0x7E && !letter && !digit;
}

// The code of a digit key (0 to 9) with Ctrl or Alt: K_0 ... K_9.
constexpr dword DigitKey(int digit) { return K_0 + dword(digit); }

// A key that carries a character: a character code from space up, without flags. (Backspace,
// Tab, Enter and Escape arrive with their control codes, named keys from 0x10000.)
constexpr bool IsCharKey(dword key) { return key >= K_SPACE && key <= 0xFFFF; }

// A character key of the Latin-1 range (space to U+00FF), the range whose letters and digits
// the lists and menus match by their capitals.
constexpr bool IsLatin1CharKey(dword key) { return key >= K_SPACE && key <= 0xFF; }

// A character key that also reports its release (with K_KEYUP): Tab, Enter and Space. A button
// acts on the release of Enter and Space (the press only pushes it in); nothing acts on the
// release of Tab, which moves the focus on its press.
constexpr bool ReportsKeyRelease(dword key) { return key == K_TAB || key == K_ENTER || key == K_SPACE; }

} // namespace Qor
