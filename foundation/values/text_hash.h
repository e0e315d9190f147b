// The hash of a text Value, the same for every UTF-8 form of its characters beyond U+FFFF.
#pragma once

#include "foundation/string.h"

#include <cstring>

namespace Qor {

namespace text_bytes {

constexpr uint64 Every(int b) { return 0x0101010101010101ull * (uint64)b; }

// 0x80 in each byte of x that is b, and in no other.
inline uint64 Equal(uint64 x, int b)
{
    uint64 y = x ^ Every(b);
    return ~(((y & Every(0x7F)) + Every(0x7F)) | y) & Every(0x80);
}

// 0x80 in each byte of x that is 0xED and followed by a byte whose top bits under mask are
// those of next (the byte after the eighth is not in x).
inline uint64 EdFollowedBy(uint64 x, int mask, int next)
{
    return Equal(x, 0xED) & (Equal(x & Every(mask), next) >> 8);
}

// A small text's 16 bytes as two words that between them hold every two neighbours of the
// text's 14 (bytes 0-7 and 7-14). Bytes past the text only send a test the longer way, which
// looks at the text alone.
inline void SmallWords(const String& s, uint64 w[2])
{
    std::memcpy(&w[0], s.RawBytes(), 8);
    std::memcpy(&w[1], s.RawBytes() + 7, 8);
}

// Whether a small text is all ASCII, the commonest answer, from its 16 bytes (the two after
// the text, a zero and the length, are too).
inline bool IsSmallAscii(const String& s)
{
    uint64 w[2];
    std::memcpy(w, s.RawBytes(), 16);
    return ((w[0] | w[1]) & Every(0x80)) == 0;
}

} // namespace text_bytes

// Whether s may hold a pair of units in the six bytes texts were once stored in: 0xED and a
// byte from 0xA0 to 0xAF, a high unit's first two. Most text has none (Hangul's 0xED is
// followed by 0x80-0x9F), and then its bytes are its only form.
inline bool MayHoldSixBytePair(const String& s)
{
    if(s.IsSmall()) {
        if(text_bytes::IsSmallAscii(s))
            return false;
        uint64 w[2];
        text_bytes::SmallWords(s, w);
        if((text_bytes::Equal(w[0], 0xED) | text_bytes::Equal(w[1], 0xED)) == 0) // most non-ASCII text
            return false;
        return (text_bytes::EdFollowedBy(w[0], 0xF0, 0xA0) | text_bytes::EdFollowedBy(w[1], 0xF0, 0xA0)) != 0;
    }
    return std::memchr(s.Begin(), 0xED, s.GetLength()) != nullptr;
}

// The hash of s when MayHoldSixBytePair: its bytes' hash, or under UTF-8 that of the text with
// each pair in six bytes written in its four, as its WString hashes.
uint32 TextValueHashOfSixBytePairs(const String& s);

// A String Value's hash: equal to that of the WString with the same units, and to that of
// the same text with its pairs in the other form, so that equal keys meet in one bucket.
inline uint32 TextValueHash(const String& s)
{
    return MayHoldSixBytePair(s) ? TextValueHashOfSixBytePairs(s) : s.GetHashValue();
}

// The test of MayHoldPairInEitherForm on the bytes themselves.
bool HoldsPairInEitherForm(const char* p, int n);

// Whether s holds a character beyond U+FFFF in either UTF-8 form: a four-byte lead
// (0xF0-0xF4) or a three-byte surrogate (0xED 0xA0-0xBF). Only such text has another form.
inline bool MayHoldPairInEitherForm(const String& s)
{
    if(s.IsSmall()) {
        if(text_bytes::IsSmallAscii(s))
            return false;
        uint64 w[2];
        text_bytes::SmallWords(s, w);
        uint64 found = 0;
        for(uint64 x : w) // a lead from 0xF0 to 0xF7 sends the test on; 0xF5-0xF7 lead nothing
            found |= text_bytes::Equal(x & text_bytes::Every(0xF8), 0xF0) | text_bytes::EdFollowedBy(x, 0xE0, 0xA0);
        if(found == 0)
            return false;
    }
    return HoldsPairInEitherForm(s.Begin(), s.GetLength());
}

} // namespace Qor
