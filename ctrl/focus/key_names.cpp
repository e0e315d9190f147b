// The display text of a key for menus and logs, through the key-name translations.

#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/input_host.h"
#include "ctrl/input/key_codes.h"
#include "ctrl/input/mouse_routing.h"
#include "ctrl/platform/platform.h"
#include "foundation/charset.h"
#include "foundation/values/translate.h"

#include <cstdio>

namespace Qor {

namespace {

// Searched in this order; the ids carry the "key" context before byte 11.
const struct {
    dword code;
    const char* id;
} key_names[] = {
    { K_TAB, "key\vTab" },
    { K_SPACE, "key\vSpace" },
    { K_ENTER, "key\vEnter" },
    { K_BACKSPACE, "key\vBackspace" },
    { K_CAPSLOCK, "key\vCaps Lock" },
    { K_ESCAPE, "key\vEsc" },
    { K_PAGEUP, "key\vPage Up" },
    { K_PAGEDOWN, "key\vPage Down" },
    { K_END, "key\vEnd" },
    { K_HOME, "key\vHome" },
    { K_LEFT, "key\vLeft" },
    { K_UP, "key\vUp" },
    { K_RIGHT, "key\vRight" },
    { K_DOWN, "key\vDown" },
    { K_INSERT, "key\vInsert" },
    { K_DELETE, "key\vDelete" },
    { K_BREAK, "key\vBreak" },
    { K_MULTIPLY, "key\vNum[*]" },
    { K_ADD, "key\vNum[+]" },
    { K_SUBTRACT, "key\vNum[-]" },
    { K_DIVIDE, "key\vNum[/]" },
    { K_ALT_KEY, "key\vAlt" },
    { K_SHIFT_KEY, "key\vShift" },
    { K_CTRL_KEY, "key\vCtrl" },
};

String Printf(const char* format, unsigned v)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, v);
    return text;
}

// A character key's text: the character itself, or U+ and its code for a unit that shows
// nothing alone (a control, half of a surrogate pair, a noncharacter) and for one of the
// escape range, which UTF-8 writes as the lone byte it stands for, no text at all.
String CharacterName(dword k)
{
    bool control = k >= 0x7F && k <= 0x9F;
    bool surrogate = k >= 0xD800 && k <= 0xDFFF;
    bool noncharacter = (k >= 0xFDD0 && k <= 0xFDEF) || k >= 0xFFFE;
    bool escape = (k & 0xFF00) == 0xEE00;
    return control || surrogate || noncharacter || escape ? Printf("U+%04X", k) : EncodeUtf8(int(k));
}

} // namespace

String FormatKeyName(dword key)
{
    if(key == 0)
        return String();
    String text;
    if(key & K_CTRL)
        text += Translate("key\vCtrl+");
    if(key & K_ALT)
        text += Translate("key\vAlt+");
    if(key & K_SHIFT)
        text += Translate("key\vShift+");
    dword k = key & ~(K_CTRL | K_ALT | K_SHIFT);
    if(IsCharKey(k) && k != K_SPACE)
        return text + CharacterName(k);
    if(k >= K_NUMPAD0 && k <= K_NUMPAD0 + 9)
        return text + "Num " + char('0' + (k - K_NUMPAD0));
    if(k >= K_0 && k <= K_9)
        return text + char((k - 128) & 0xFF);
    if(k >= K_A && k <= K_Z)
        return text + char(k & 0xFF);
    if(k >= K_F1 && k <= K_F12)
        return text + Printf("F%u", k - K_F1 + 1);
    for(const auto& n : key_names)
        if(n.code == k)
            return text + Translate(n.id);
    String punctuation = GetPlatform().GetPunctuationKeyName(k);
    // The named form of a sign is the sign in brackets, so that Ctrl+[+] and Ctrl+[-] read
    // apart from the prefixes.
    if(punctuation.IsEmpty() && k >= 0x10000 && IsAsciiSign(k - 0x10000))
        punctuation = String("[") + char(k - 0x10000) + "]";
    return text + (punctuation.IsEmpty() ? Printf("%04x", k) : punctuation);
}

} // namespace Qor
