// Characters beyond U+FFFF on every path of the foundation that reads or writes UTF-8: each
// text written by one path reads back by another as the pair, and what goes out holds the
// standard four bytes. Stored maps keyed by such texts, from the version that wrote a pair
// as six bytes, load and find every key.
#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/cparser.h"
#include "foundation/ini.h"
#include "foundation/string_stream.h"
#include "foundation/system_text.h"
#include "foundation/values/format.h"
#include "foundation/values/jsonize.h"
#include "foundation/values/translate.h"
#include "foundation/values/translation_file.h"
#include "foundation/values/value_array.h"
#include "foundation/values/value_map.h"
#include "foundation/values/value_registry.h"
#include "foundation/values/xml_node.h"
#include "foundation/values/xmlize.h"

#include "tests/support/source_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace Qor;

namespace {

WString Units(const std::u16string& s) { return WString((const wchar16*)s.data(), (int)s.size()); }

std::string Bytes(const String& s) { return std::string(s.Begin(), s.GetLength()); }

std::string Utf8(const WString& w) { return Bytes(EncodeUtf8(w)); }

const std::u16string texts[] = {
    u"\U0001F600",
    u"a\U0001F600b",
    u"\U00010000",
    u"x\U0010FFFF",
    u"\U0001D11E clef",
    u"\U0001F600\U0001F600\U0001D11E\U00010000\U0010FFFF",
    u"\u00e9\u20ac\U0001F600\u00e9",
};

bool HoldsSurrogateBytes(const String& s)
{
    for(int i = 0; i + 1 < s.GetLength(); i++)
        if((byte)s[i] == 0xED && (byte)s[i + 1] >= 0xA0)
            return true;
    return false;
}

// Every character beyond U+FFFF of w is in s as its four bytes.
bool HoldsFourByteForms(const String& s, const WString& w)
{
    for(int i = 0; i + 1 < w.GetLength(); i++)
        if(Utf16IsHighSurrogate(w[i]) && Bytes(s).find(Utf8(w.Mid(i, 2))) == std::string::npos)
            return false;
    return true;
}

const LanguageCode XS_ZZ = MakeLanguageCode('X', 'S', 'Z', 'Z', 255);

const TranslationRecord pair_module[] = {
    { 1, "tru-text\aText" },
    { 0, nullptr },
};

void LoadTranslationOf(const std::string& text)
{
    static bool registered = false;
    if(!registered) {
        RegisterTranslationModule(pair_module, "tru");
        registered = true;
    }
    std::string block = "LANGUAGE \"XS-ZZ\";\r\n\"tru-text\\aText\",\r\n\t\"" + text + "\";\r\n";
    EXPECT_TRUE(LoadTranslationText(String(block.data(), (int)block.size()), "pairs"));
}

// The translation file the writer makes for XS-ZZ with w as the text.
String TranslationOf(const WString& w)
{
    LoadTranslationOf(Utf8(w));
    StringStream out;
    ExportTranslations(out, XS_ZZ);
    return out.GetText();
}

// The text of that file, read after the text was forgotten.
WString ReadTranslation(const String& file)
{
    LoadTranslationOf("forgotten");
    EXPECT_TRUE(LoadTranslationText(file, "pairs"));
    return DecodeUtf8(TranslateTo(XS_ZZ, "tru-text\aText"));
}

} // namespace

TEST(Utf8Paths, EveryPathGivesThePairBackAndWritesFourBytes)
{
    struct Path {
        const char* name;
        std::function<String(const WString&)> write;
        std::function<WString(const String&)> read;
        bool outside; // what it writes leaves the program: the standard four bytes
    } paths[] = {
        { "EncodeUtf8", [](const WString& w) { return EncodeUtf8(w); }, [](const String& s) { return DecodeUtf8(s); },
          true },
        { "String of a WString", [](const WString& w) { return w.ToString(); },
          [](const String& s) { return WString(s); }, true },
        { "EncodeText in UTF-8", [](const WString& w) { return EncodeText(w, CHARSET_UTF8); },
          [](const String& s) { return DecodeText(s, CHARSET_UTF8); }, true },
        // The form texts were stored in before still reads as the pair.
        { "six-byte text", [](const WString& w) { return EncodeUtf8Units(w.Begin(), w.GetLength()); },
          [](const String& s) { return DecodeUtf8(s); }, false },
        { "six-byte text written again",
          [](const WString& w) { return EncodeUtf8(DecodeUtf8(EncodeUtf8Units(w.Begin(), w.GetLength()))); },
          [](const String& s) { return DecodeUtf8(s); }, true },
        { "lower case of UTF-8", [](const WString& w) { return LowerCaseText(EncodeUtf8(w), CHARSET_UTF8); },
          [](const String& s) { return DecodeUtf8(s); }, true },
        { "capital case of six-byte text",
          [](const WString& w) { return CapitalCaseText(EncodeUtf8Units(w.Begin(), w.GetLength()), CHARSET_UTF8); },
          [](const String& s) { return DecodeUtf8(LowerCaseText(s, CHARSET_UTF8)); }, true },
        { "capitalized words", [](const WString& w) { return CapitalizeWords(EncodeUtf8(w).Begin(), CHARSET_UTF8); },
          [](const String& s) { return DecodeUtf8(LowerCaseText(s, CHARSET_UTF8)); }, true },
        { "XML form of a WString",
          [](const WString& w) {
              XmlNode node;
              XmlizeIo io(node, false);
              WString x = w;
              Xmlize(io, x);
              return node[node.FindChild(XML_TEXT)].GetText();
          },
          [](const String& s) {
              XmlNode node;
              node.SetKind(XML_ELEMENT);
              node.AddText(s);
              XmlizeIo io(node, true);
              WString x;
              Xmlize(io, x);
              return x;
          },
          true },
        { "JSON form of a WString",
          [](const WString& w) {
              JsonizeIo io;
              WString x = w;
              Jsonize(io, x);
              return io.GetResult().GetString();
          },
          [](const String& s) {
              Value json(s);
              JsonizeIo io(json);
              WString x;
              Jsonize(io, x);
              return x;
          },
          true },
        { "binary form of a WString Value", [](const WString& w) { return StoreAsString(Value(w)); },
          [](const String& s) {
              Value v;
              EXPECT_TRUE(LoadFromString(v, s));
              return v.ToWString();
          },
          false }, // 16-bit units
        { "tokenizer's \\u escapes",
          [](const WString& w) {
              std::string literal = "\"";
              char h[8];
              for(int u : w) {
                  std::snprintf(h, sizeof(h), "\\u%04X", u);
                  literal += h;
              }
              literal += "\"";
              CParser p(literal.c_str());
              p.SetUnicodeEscapes(true);
              return p.TakeString();
          },
          [](const String& s) { return DecodeUtf8(s); }, true },
        { "C string literal", [](const WString& w) { return CStringLiteral(EncodeUtf8(w)); },
          [](const String& s) { return DecodeUtf8(CParser(s.Begin()).TakeString()); }, true },
        { "translation file", TranslationOf, ReadTranslation, true },
        { "INI", [](const WString& w) { return "key=" + EncodeUtf8(w) + "\n"; },
          [](const String& s) {
              StringStream in(s);
              KeyMap<String, String> map;
              ReadIniLines(in, map, nullptr);
              return DecodeUtf8(map.Get("key", String()));
          },
          true },
        { "file names through the system charset",
          [](const WString& w) {
              bool was = IsSystemTextActive();
              SetSystemTextActive(true);
              String s = ToSystemText(EncodeUtf8(w));
              SetSystemTextActive(was);
              return s;
          },
          [](const String& s) {
              bool was = IsSystemTextActive();
              SetSystemTextActive(true);
              WString w = DecodeUtf8(FromSystemText(s));
              SetSystemTextActive(was);
              return w;
          },
          true },
        { "formatted text", [](const WString& w) { return Format("%s|", EncodeUtf8(w)); },
          [](const String& s) { return DecodeUtf8(s.Left(s.GetLength() - 1)); }, true },
    };
    for(const std::u16string& t : texts) {
        WString text = Units(t);
        for(const Path& p : paths) {
            String written = p.write(text);
            EXPECT_EQ(Utf8(p.read(written)), Utf8(text)) << p.name << ": " << Utf8(text);
            if(p.outside) {
                EXPECT_FALSE(HoldsSurrogateBytes(written)) << p.name << ": " << Utf8(text);
                EXPECT_TRUE(HoldsFourByteForms(written, text)) << p.name << ": " << Utf8(text);
            }
        }
    }
}

TEST(Utf8Paths, TokenizerJoinsOnlyAPairOfEscapes)
{
    struct Case {
        const char* literal;
        const char* bytes;
    } cases[] = {
        { "\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80" },
        { "\"\\ud834\\udd1e!\"", "\xF0\x9D\x84\x9E!" },
        { "\"\\uDBFF\\uDFFF\\uD800\\uDC00\"", "\xF4\x8F\xBF\xBF\xF0\x90\x80\x80" },
        { "\"\\uD83Dx\"", "\xED\xA0\xBDx" }, // a lone unit keeps its three bytes
        { "\"\\uD83D\\u0041\"", "\xED\xA0\xBD"
                                "A" },                        // the escape after it is read again
        { "\"\\uDE00\\uD83D\"", "\xED\xB8\x80\xED\xA0\xBD" }, // the wrong order is no pair
        { "\"\\uD83D\\n\"", "\xED\xA0\xBD\n" },
        { "\"\\uD83D\\uD83D\\uDE00\"", "\xED\xA0\xBD\xF0\x9F\x98\x80" },
    };
    for(const Case& c : cases) {
        CParser p(c.literal);
        p.SetUnicodeEscapes(true);
        EXPECT_EQ(Bytes(p.TakeString()), c.bytes) << c.literal;
    }
}

// The fixture was stored with StoreAsString by the version that wrote a pair in UTF-8 as six
// bytes (and so hashed a WString key as that form): a map holding
//   WString 😀 -> 1, WString "a😀b𐀀" -> "mixed", String "𝄞 clef" in six bytes -> 2,
//   "nested" -> { WString "\U0010FFFF z" -> 3, String "😀😀𝄞" in six bytes -> 4 },
//   ValueArray { WString "𝄞 clef", 1 } -> 5, "plain" -> WString 😀.
TEST(Utf8Paths, MapStoredWhenPairsHadSixBytesLoadsAndFindsEveryKey)
{
    std::ifstream in(QorTest::SourcePath("tests/foundation/fixtures/value_tree_six_byte_pairs.bin"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 193u);
    String stored(bytes.data(), (int)bytes.size());
    Value v;
    ASSERT_TRUE(LoadFromString(v, stored));
    ValueMap map(v);
    ASSERT_EQ(map.GetCount(), 6);

    WString grin = Units(u"\U0001F600");
    WString clef = Units(u"\U0001D11E clef");
    WString run = Units(u"\U0001F600\U0001F600\U0001D11E");
    ValueArray array_key;
    array_key.Add(Value(clef));
    array_key.Add(Value(1));
    struct Case {
        const char* name;
        ValueMap map;
        Value key;
        Value value;
    } cases[] = {
        { "WString", map, Value(grin), Value(1) },
        { "String of today's form", map, Value(EncodeUtf8(grin)), Value(1) },
        { "WString in a text", map, Value(Units(u"a\U0001F600b\U00010000")), Value("mixed") },
        { "String key stored in six bytes, by today's String", map, Value(EncodeUtf8(clef)), Value(2) },
        { "String key stored in six bytes, by a WString", map, Value(clef), Value(2) },
        { "String key stored in six bytes, by the same bytes", map,
          Value(EncodeUtf8Units(clef.Begin(), clef.GetLength())), Value(2) },
        { "array holding a WString", map, Value(array_key), Value(5) },
        { "nested WString", ValueMap(map["nested"]), Value(Units(u"\U0010FFFF z")), Value(3) },
        { "nested String stored in six bytes", ValueMap(map["nested"]), Value(EncodeUtf8(run)), Value(4) },
    };
    for(const Case& c : cases) {
        EXPECT_GE(c.map.Find(c.key), 0) << c.name;
        EXPECT_EQ(c.map.Get(c.key), c.value) << c.name;
    }
    EXPECT_EQ(map["plain"].ToWString(), grin);
    EXPECT_LT(map.Find(Value(Units(u"\U0001F601"))), 0);
    EXPECT_LT(map.Find(Value(EncodeUtf8(Units(u"\U0001D11F clef")))), 0);
    // Stored again today the map has the very bytes the older version wrote, so that it
    // loads there as its own.
    EXPECT_EQ(Bytes(StoreAsString(v)), bytes);
}

TEST(Utf8Paths, MapsStoredTodayKeepTheOlderKeyHashAndLoadBothHashes)
{
    WString grin = Units(u"\U0001F600");
    ValueMap map;
    map.Add(Value(grin), Value(1));
    map.Add(Value("a"), Value(2));
    String today = StoreAsString(Value(map));
    // The key hash part: the hash of the pair in six bytes, as the older version checks it.
    uint32 older = EncodeUtf8Units(grin.Begin(), grin.GetLength()).GetHashValue() & 0x7fffffff;
    uint32 now = EncodeUtf8(grin).GetHashValue() & 0x7fffffff;
    ASSERT_NE(older, now);
    auto hash_bytes = [](uint32 h) { return std::string((const char*)&h, 4); };
    ASSERT_NE(Bytes(today).find(hash_bytes(older)), std::string::npos);
    EXPECT_EQ(Bytes(today).find(hash_bytes(now)), std::string::npos);
    // Maps stored by versions that hashed today's form load as well; a hash of neither
    // form is a damaged map.
    struct Case {
        uint32 hash;
        bool loads;
    } cases[] = { { older, true }, { now, true }, { now ^ 1, false } };
    for(const Case& c : cases) {
        std::string bytes = Bytes(today);
        bytes.replace(bytes.find(hash_bytes(older)), 4, hash_bytes(c.hash));
        Value v;
        EXPECT_EQ(LoadFromString(v, String(bytes.data(), (int)bytes.size())), c.loads) << c.hash;
        if(c.loads) {
            EXPECT_EQ(ValueMap(v).Get(Value(grin)), Value(1));
        }
    }
}
