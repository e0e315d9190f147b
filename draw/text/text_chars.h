// The characters a 16-bit text shows: the rule every measuring, drawing and hit-testing
// walk over a text follows, so that they agree on each unit's width.
#pragma once

#include "draw/font/font.h"
#include "foundation/types.h"

namespace Qor {

// The second unit of a surrogate pair: no glyph and no width of its own.
constexpr int TEXT_NO_CHAR = -1;
constexpr int TEXT_WHITE_SQUARE = 0x25A1;

// The character unit i of text[0..n) shows:
// - a surrogate pair is one character, shown and measured at its first unit; the second unit
//   gives TEXT_NO_CHAR (a lone surrogate stays itself and shows as a box);
// - an escaped byte (U+EE00 + b, what the UTF-8 decoder keeps of a byte that is no part of a
//   valid sequence) shows as the byte's own character when b is ASCII, else as one white
//   square: the text keeps the byte, only its picture changes;
// - every other unit is itself.
inline int TextCharAt(const wchar16* text, int i, int n)
{
    int u = text[i];
    if(u < 0xD800) // almost every text stays here
        return u;
    if((u & 0xFC00) == 0xD800)
        return i + 1 < n && (text[i + 1] & 0xFC00) == 0xDC00 ? 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00)
                                                             : u;
    if((u & 0xFC00) == 0xDC00)
        return i > 0 && (text[i - 1] & 0xFC00) == 0xD800 ? TEXT_NO_CHAR : u;
    if((u & 0xFF00) == 0xEE00)
        return u < 0xEE80 ? u & 0x7F : TEXT_WHITE_SQUARE;
    return u;
}

// Whether unit i starts a surrogate pair of text[0..n).
inline bool IsTextPairAt(const wchar16* text, int i, int n)
{
    return (text[i] & 0xFC00) == 0xD800 && i + 1 < n && (text[i + 1] & 0xFC00) == 0xDC00;
}

// Whether unit i is the second unit of a pair: a caret or a cut never stands before it.
inline bool IsTextPairTail(const wchar16* text, int i)
{
    return i > 0 && (text[i] & 0xFC00) == 0xDC00 && (text[i - 1] & 0xFC00) == 0xD800;
}

// The units of a character into units[0..2): itself, or its pair beyond U+FFFF. Returns the
// count.
inline int TextCharUnits(int ch, wchar16* units)
{
    if(ch <= 0xFFFF) {
        units[0] = wchar16(ch);
        return 1;
    }
    units[0] = wchar16(0xD800 + ((ch - 0x10000) >> 10));
    units[1] = wchar16(0xDC00 + ((ch - 0x10000) & 0x3FF));
    return 2;
}

// The width unit i of text[0..n) takes when the text is drawn in the font.
inline int TextCharWidth(Font font, const wchar16* text, int i, int n)
{
    int ch = TextCharAt(text, i, n);
    return ch == TEXT_NO_CHAR ? 0 : font.GetCharWidth(ch);
}

} // namespace Qor
