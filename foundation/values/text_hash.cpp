// Hashes of text Values: one for every UTF-8 form of a text, and the hashes maps were stored
// with while a character beyond U+FFFF had other forms.

#include "foundation/values/text_hash.h"

#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/values/value.h"
#include "foundation/values/value_rep.h"

#include <utility>

namespace Qor {

namespace {

enum class HashForm {
    NOW,
    // Before a pair had its four bytes: a WString hashed as its text with each pair in six
    // bytes, a String as its bytes. Maps are still stored with it.
    PAIRS_IN_SIX_BYTES,
    // Once a pair had its four bytes and before a String hashed as its WString: a WString
    // hashed as its text with each pair in four bytes, a String as its bytes.
    TEXT_AS_ITS_BYTES,
};

HashForm hash_form = HashForm::NOW; // another only while ValueHashAsStored... runs

bool HoldsSixByteHighUnit(const byte* p, int n)
{
    for(int i = 0; i + 1 < n; i++)
        if(p[i] == 0xED && p[i + 1] >= 0xA0 && p[i + 1] <= 0xAF)
            return true;
    return false;
}

// The hash of v in form; the form reaches the texts inside containers through their own
// hash slots.
uint32 HashInForm(const Value& v, HashForm form)
{
    struct Scope {
        HashForm was;
        ~Scope() { hash_form = was; }
    } scope{ std::exchange(hash_form, form) };
    return v.GetHashValue();
}

bool UnderUtf8() { return ResolveCharset(CHARSET_DEFAULT) == CHARSET_UTF8; }

} // namespace

uint32 TextValueHashOfSixBytePairs(const String& s)
{
    // Decoding joins a pair's six bytes and encoding writes its four; any other text comes
    // back as it was, so only a text with a high unit in three bytes needs the trip.
    if(hash_form == HashForm::NOW && HoldsSixByteHighUnit((const byte*)s.Begin(), s.GetLength()) && UnderUtf8())
        return EncodeUtf8(DecodeUtf8(s)).GetHashValue();
    return s.GetHashValue();
}

bool HoldsPairInEitherForm(const char* text, int n)
{
    const byte* p = (const byte*)text;
    for(int i = 0; i < n; i++)
        if((p[i] >= 0xF0 && p[i] <= 0xF4) || (p[i] == 0xED && i + 1 < n && p[i + 1] >= 0xA0 && p[i + 1] <= 0xBF))
            return true;
    return false;
}

uint32 ValueHash(const WString& s)
{
    if(hash_form == HashForm::PAIRS_IN_SIX_BYTES && UnderUtf8())
        return EncodeUtf8Units(s.Begin(), s.GetLength()).GetHashValue();
    return s.ToString().GetHashValue();
}

uint32 ValueHashAsStoredBefore(const Value& v) { return HashInForm(v, HashForm::PAIRS_IN_SIX_BYTES); }

uint32 ValueHashAsStoredBetween(const Value& v) { return HashInForm(v, HashForm::TEXT_AS_ITS_BYTES); }

} // namespace Qor
