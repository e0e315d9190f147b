// Text keys with characters beyond U+FFFF in either UTF-8 form, or both in one text: equal
// keys hash alike and are found in maps of every size, and stored maps of every hash form
// load and find their keys.
#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/key_index.h"
#include "foundation/values/value_array.h"
#include "foundation/values/value_map.h"
#include "foundation/values/value_registry.h"
#include "foundation/values/value_rep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qor;

namespace {

WString Units(const std::u16string& s) { return WString((const wchar16*)s.data(), (int)s.size()); }

std::string Bytes(const String& s) { return std::string(s.Begin(), s.GetLength()); }

String Four(const std::u16string& s) { return EncodeUtf8(Units(s)); }

String Six(const std::u16string& s)
{
    WString w = Units(s);
    return EncodeUtf8Units(w.Begin(), w.GetLength());
}

// "😀 and 𝄞" as texts joined from an older file and a newer one would give it.
const std::u16string grin = u"\U0001F600";
const std::u16string clef = u"\U0001D11E";
const String four_six = Four(grin) + " and " + Six(clef);
const String six_four = Six(grin) + " and " + Four(clef);
const WString wide = Units(grin + u" and " + clef);

struct Form {
    const char* name;
    Value key;
};

std::vector<Form> FormsOfOneText()
{
    return {
        { "WString", Value(wide) },
        { "String in four bytes", Value(EncodeUtf8(wide)) },
        { "String in six bytes", Value(EncodeUtf8Units(wide.Begin(), wide.GetLength())) },
        { "String, first pair in four bytes, second in six", Value(four_six) },
        { "String, first pair in six bytes, second in four", Value(six_four) },
    };
}

// A map of n keys: n - 1 others around key, which maps to -1.
ValueMap MapAround(const Value& key, int n)
{
    ValueMap m;
    for(int i = 0; i < n; i++)
        if(i == n / 2)
            m.Add(key, Value(-1));
        else
            m.Add(Value(String("k") + Four(grin) + String(std::to_string(i).c_str())), Value(i));
    return m;
}

} // namespace

TEST(TextKeyForms, EveryFormOfATextHashesAsItsWString)
{
    ASSERT_NE(Bytes(four_six), Bytes(EncodeUtf8(wide)));
    ASSERT_EQ(DecodeUtf8(four_six), wide);
    ASSERT_EQ(DecodeUtf8(six_four), wide);
    uint32 h = Value(wide).GetHashValue();
    // Other indexes of Values (a drop list's keys) meet equal keys in one bucket too.
    KeyIndex<Value> index;
    for(int i = 0; i < 100; i++)
        index.Add(Value(String("k") + String(std::to_string(i).c_str())));
    index.Add(Value(wide));
    for(const Form& f : FormsOfOneText()) {
        EXPECT_EQ(f.key, Value(wide)) << f.name;
        EXPECT_EQ(f.key.GetHashValue(), h) << f.name;
        EXPECT_EQ(index.Find(f.key), 100) << f.name;
        // Containers hash their items: an array of any form meets the array of the WString.
        ValueArray a;
        a.Add(f.key);
        a.Add(Value(1));
        ValueArray w;
        w.Add(Value(wide));
        w.Add(Value(1));
        EXPECT_EQ(Value(a), Value(w)) << f.name;
        EXPECT_EQ(Value(a).GetHashValue(), Value(w).GetHashValue()) << f.name;
    }
    // Texts with a 0xED lead that is no half of a pair, and the unpaired halves, hash as their
    // bytes, as their WStrings do.
    const char* const bytes[] = { "\xED\x82\xA4", "\xED\x9F\xBF x", "\xED\xA0\xBD", "a\xED\xB8\x80",
                                  "\xED\xA0\xBD\xED" };
    for(const char* b : bytes) {
        String s(b);
        EXPECT_EQ(Value(s).GetHashValue(), s.GetHashValue()) << b;
        EXPECT_EQ(Value(s).GetHashValue(), Value(DecodeUtf8(s)).GetHashValue()) << b;
    }
}

TEST(TextKeyForms, APairIsSeenAtEveryPlaceOfAText)
{
    // Texts kept in the 16 bytes are tested eight bytes at a time: a pair that starts at any
    // byte, across the words too, and in a longer text, hashes and is found as its WString.
    for(int at = 0; at <= 20; at++) {
        std::u16string units = std::u16string(at, u'x') + grin;
        WString w = Units(units);
        String four = Four(units), six = Six(units);
        EXPECT_EQ(Value(six).GetHashValue(), Value(w).GetHashValue()) << at;
        EXPECT_EQ(Value(four).GetHashValue(), Value(w).GetHashValue()) << at;
        ValueMap by_six, by_four;
        by_six.Add(Value(six), Value(1));
        by_four.Add(Value(four), Value(1));
        EXPECT_EQ(by_six.Get(Value(four)), Value(1)) << at;
        EXPECT_EQ(by_four.Get(Value(six)), Value(1)) << at;
    }
}

TEST(TextKeyForms, UnderAnotherCharsetATextHashesAsItsBytes)
{
    // In Latin-2 the six bytes of a pair are six characters, and the WString of them encodes
    // back to the same bytes.
    String six = EncodeUtf8Units(wide.Begin(), wide.GetLength());
    SetDefaultCharset(FindCharset("iso8859-2"));
    uint32 value_hash = Value(six).GetHashValue();
    uint32 wide_hash = Value(Value(six).ToWString()).GetHashValue();
    ValueMap m;
    m.Add(Value(six), Value(1));
    int found_by_four = m.Find(Value(EncodeUtf8(wide)));
    SetDefaultCharset(CHARSET_UTF8);
    EXPECT_EQ(value_hash, six.GetHashValue());
    EXPECT_EQ(wide_hash, six.GetHashValue());
    EXPECT_LT(found_by_four, 0);
}

TEST(TextKeyForms, EqualKeysAreFoundInMapsOfEverySize)
{
    std::vector<Form> forms = FormsOfOneText();
    const Value other_pair(Four(u"\U0001F601 and ") + Four(clef));
    const Value other_six(Six(u"\U0001F601 and ") + Six(clef));
    for(int n : { 1, 2, 11, 101, 1001 })
        for(const Form& stored : forms) {
            ValueMap m = MapAround(stored.key, n);
            ASSERT_EQ(m.GetCount(), n);
            for(const Form& looked : forms) {
                EXPECT_EQ(m.Get(looked.key), Value(-1))
                    << n << " keys, stored " << stored.name << ", looked up by " << looked.name;
                int i = m.Find(looked.key);
                EXPECT_TRUE(i >= 0 && m.GetKey(i) == stored.key)
                    << n << " keys, " << stored.name << ", " << looked.name;
            }
            EXPECT_LT(m.Find(other_pair), 0) << n << " keys, stored " << stored.name;
            EXPECT_LT(m.Find(other_six), 0) << n << " keys, stored " << stored.name;
            EXPECT_LT(m.Find(Value(Units(u"\U0001F601 and ") + Units(clef))), 0) << n << " keys, " << stored.name;
        }
}

TEST(TextKeyForms, MapsStoredWithEveryEarlierHashLoadAndFindTheirKeys)
{
    // Keys whose hash differed between the forms: a WString, a String in six bytes, and an
    // array holding one of each. Each map is stored today and its key hash swapped for the
    // one a version of each form wrote.
    String clef_six = Six(clef + u" clef");
    ValueArray array_key;
    array_key.Add(Value(Units(grin)));
    array_key.Add(Value(clef_six));
    // The versions that hashed a String as its bytes and a WString as its four bytes hashed
    // the array as they hash the array of the Strings of those bytes.
    ValueArray array_as_four_bytes;
    array_as_four_bytes.Add(Value(Four(grin)));
    array_as_four_bytes.Add(Value(clef_six));
    struct Case {
        const char* name;
        Value key;
        uint32 pairs_in_six;  // a WString's pairs in six bytes, a String as its bytes
        uint32 pairs_in_four; // a WString's pairs in four bytes, a String as its bytes
        Value found_by;
    } cases[] = {
        { "WString", Value(Units(grin)), Six(grin).GetHashValue(), Four(grin).GetHashValue(), Value(Four(grin)) },
        { "String in six bytes", Value(clef_six), clef_six.GetHashValue(), clef_six.GetHashValue(),
          Value(Units(clef + u" clef")) },
        { "array of both", Value(array_key), ValueHashAsStoredBefore(Value(array_key)),
          ValueHashAsStoredBefore(Value(array_as_four_bytes)), Value(array_as_four_bytes) },
    };
    auto hash_bytes = [](uint32 h) { return std::string((const char*)&h, 4); };
    for(const Case& c : cases) {
        ValueMap map;
        map.Add(Value("a"), Value(2));
        map.Add(c.key, Value(1));
        std::string today = Bytes(StoreAsString(Value(map)));
        // Today's maps keep the hash the oldest form checks.
        size_t at = today.find(hash_bytes(c.pairs_in_six & 0x7fffffff));
        ASSERT_NE(at, std::string::npos) << c.name;
        const uint32 forms[] = { c.pairs_in_six, c.pairs_in_four, c.key.GetHashValue() };
        for(uint32 h : forms) {
            std::string bytes = today;
            bytes.replace(at, 4, hash_bytes(h & 0x7fffffff));
            Value v;
            ASSERT_TRUE(LoadFromString(v, String(bytes.data(), (int)bytes.size()))) << c.name << " " << h;
            ValueMap loaded(v);
            EXPECT_EQ(loaded.Get(c.key), Value(1)) << c.name << " " << h;
            EXPECT_EQ(loaded.Get(c.found_by), Value(1)) << c.name << " " << h;
            EXPECT_EQ(loaded.Get(Value("a")), Value(2)) << c.name << " " << h;
        }
        std::string damaged = today;
        damaged.replace(at, 4, hash_bytes((c.pairs_in_six ^ 1) & 0x7fffffff));
        Value v;
        EXPECT_FALSE(LoadFromString(v, String(damaged.data(), (int)damaged.size()))) << c.name;
    }
}
