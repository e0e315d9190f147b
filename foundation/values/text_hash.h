// The hash of a text Value, the same for every UTF-8 form of its characters beyond U+FFFF.
#pragma once

#include "foundation/string.h"

#include <cstring>

namespace Qor {

// Whether s may hold a pair of units in the six bytes texts were once stored in: it holds a
// 0xED byte. Most text has none, and then its bytes are its only form.
inline bool MayHoldSixBytePair(const String& s)
{
    // A small text's 16 bytes at once: a 0xED past the text only sends it the longer way,
    // which looks at the text alone.
    if(s.IsSmall()) {
        uint64 w[2];
        std::memcpy(w, s.RawBytes(), 16);
        uint64 found = 0;
        for(uint64 x : w) {
            x ^= 0xEDEDEDEDEDEDEDEDull; // a byte 0xED becomes zero
            found |= (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
        }
        return found != 0;
    }
    return std::memchr(s.Begin(), 0xED, s.GetLength()) != nullptr;
}

// The hash of s when it holds 0xED: its bytes' hash, or under UTF-8 that of the text with each
// pair in six bytes written in its four, as its WString hashes.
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
    if(s.IsSmall()) { // an ASCII text answers from its 16 bytes
        uint64 w[2];
        std::memcpy(w, s.RawBytes(), 16);
        if(((w[0] | w[1]) & 0x8080808080808080ull) == 0)
            return false;
    }
    return HoldsPairInEitherForm(s.Begin(), s.GetLength());
}

} // namespace Qor
