// Operations of the payloads kept in shared representations: String (the error message),
// WString and Complex.

#include "foundation/values/value_rep.h"

#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/stream.h"
#include "foundation/values/number_text.h"

#include <utility>

namespace Qor {

void ValueSerialize(Stream& s, String& x)
{
    s.Serialize(x);
}

void ValueSerialize(Stream& s, WString& x)
{
    s.Serialize(x);
}

namespace {

bool hash_pairs_as_units = false; // set while ValueHashAsStoredBefore runs

} // namespace

uint32 ValueHash(const WString& s)
{
    if(hash_pairs_as_units && ResolveCharset(CHARSET_DEFAULT) == CHARSET_UTF8)
        return EncodeUtf8Units(s.Begin(), s.GetLength()).GetHashValue();
    return s.ToString().GetHashValue();
}

uint32 ValueHashAsStoredBefore(const Value& v)
{
    // The flag reaches the WStrings inside containers through their own hash slots.
    struct Scope {
        bool was = std::exchange(hash_pairs_as_units, true);
        ~Scope() { hash_pairs_as_units = was; }
    } scope;
    return v.GetHashValue();
}

bool ValueEqualsOtherType(const WString& s, const Value& other)
{
    return other.IsStringForm() && other.ToWString() == s;
}

uint32 ValueHash(const Complex& c)
{
    return CombineHash(HashDouble(c.re), HashDouble(c.im));
}

void ValueSerialize(Stream& s, Complex& c)
{
    s.Serialize(c.re);
    s.Serialize(c.im);
}

String ValueText(const Complex& c)
{
    return "(" + DoubleToText(c.re) + "," + DoubleToText(c.im) + ")";
}

String ValueErrorCls::ToText() const
{
    return "<error: '" + v + "'>";
}

} // namespace Qor
