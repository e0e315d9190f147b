// UTF-8 decoding with byte escapes, encoding, and the decoded-length count.
#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "foundation/string.h"
#include "foundation/values/translate.h"
#include "foundation/wstring.h"
#include "tests/support/page_example.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Qor;

namespace {

// Sends byte lists through the UTF-8 decoder and unit lists through the encoder and compares the
// whole results as integers. The two functions that only count a result are checked beside the
// conversions, so both have to agree on malformed input as well. Two random tests then require
// bytes, and text without escapes, to survive the trip both ways. The last two tests depend on the
// process-wide default charset: both first require UTF-8, and the one that switches the language
// restores language and charset.
std::vector<int> Units(const WString& w) { return std::vector<int>(w.begin(), w.end()); }

// Appends one byte at a time, so a 0 in the list becomes part of the string instead of ending it.
String Bytes(const std::vector<int>& list)
{
    String s;
    for(int b : list)
        s.AppendChar(b);
    return s;
}

struct DecodeCase {
    const char* label;
    std::vector<int> bytes;
    std::vector<int> units;
    bool cut = false; // ends inside a sequence, so text after it would change the result
    std::vector<int> encoded = {}; // what the units encode to, when not the bytes themselves
};

// A byte that cannot be decoded becomes the unit 0xEE00 plus its value, which lets encoding
// restore it. A failed two-byte or three-byte lead takes the bytes it claimed with it, ASCII
// included: C3 28 gives EEC3 EE28, and C3 C3 A9 uses up the first two and leaves A9 stray. A
// failed four-byte lead is escaped alone, so the 'a' after F0 9F 98 stays plain. EE B8 80 would
// decode to 0xEE00, the escape of byte 0, so its three bytes are escaped instead.
const DecodeCase decode_cases[] = {
    {"ascii", {'a', 'b'}, {'a', 'b'}},
    {"two bytes", {0xC3, 0xA9}, {0xE9}},
    {"lead before ascii", {0xC3, 0x28}, {0xEEC3, 0xEE28}},
    {"lead alone", {0xC3}, {0xEEC3}, true},
    {"lead before lead", {0xC3, 0xC3, 0xA9}, {0xEEC3, 0xEEC3, 0xEEA9}},
    {"euro", {0xE2, 0x82, 0xAC}, {0x20AC}},
    {"overlong three", {0xE0, 0x80, 0x80}, {0xEEE0, 0xEE80, 0xEE80}},
    {"escape range itself", {0xEE, 0xB8, 0x80}, {0xEEEE, 0xEEB8, 0xEE80}},
    {"surrogate accepted", {0xED, 0xA0, 0x80}, {0xD800}},
    {"four-byte form", {0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}},
    {"last four-byte form", {0xF4, 0x8F, 0xBF, 0xBF}, {0xDBFF, 0xDFFF}},
    {"first four-byte form", {0xF0, 0x90, 0x80, 0x80}, {0xD800, 0xDC00}},
    {"overlong four", {0xF0, 0x8F, 0xBF, 0xBF}, {0xEEF0, 0xEE8F, 0xEEBF, 0xEEBF}},
    {"four-byte form past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {0xEEF4, 0xEE90, 0xEE80, 0xEE80}},
    {"five-byte lead", {0xF8, 0x88, 0x80, 0x80, 0x80}, {0xEEF8, 0xEE88, 0xEE80, 0xEE80, 0xEE80}},
    {"four-byte lead before ascii", {0xF0, 0x9F, 0x98, 'a'}, {0xEEF0, 0xEE9F, 0xEE98, 'a'}},
    {"cut four-byte form", {0xF0, 0x9F, 0x98}, {0xEEF0, 0xEE9F, 0xEE98}, true},
    {"pair in three-byte forms", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, {0xD83D, 0xDE00}, false,
     {0xF0, 0x9F, 0x98, 0x80}},
    {"low surrogate before high", {0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}, {0xDE00, 0xD83D}},
    {"three-byte lead before ascii", {0xE4, 0x41, 0x42}, {0xEEE4, 0xEE41, 0xEE42}},
    {"cut three-byte form", {0xE2, 0x82}, {0xEEE2, 0xEE82}, true},
    {"cut three-byte lead before ascii", {0xE2, 0x41}, {0xEEE2, 0xEE41}, true},
    {"stray continuation", {0x80, 'x'}, {0xEE80, 'x'}},
    {"overlong two-byte lead", {0xC0, 0xAF}, {0xEEC0, 0xEEAF}},
    {"ff", {0xFF}, {0xEEFF}},
    {"nul", {0, 'a', 0}, {0, 'a', 0}},
    {"last two-byte before ascii in the main loop", {0xC3, 'a', 'b', 'c', 'd', 'e', 'f'}, {0xEEC3, 0xEE61, 'b', 'c', 'd', 'e', 'f'}},
    {"mixed long", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xC3, 0xA9, 'i', 0xE2, 0x82, 0xAC, 0xE2},
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xE9, 'i', 0x20AC, 0xEEE2}, true},
};

} // namespace

TEST(CharsetUtf8, DecodesByTheEscapeRules)
{
    for(const DecodeCase& c : decode_cases) {
        String s;
        for(int b : c.bytes)
            s.AppendChar(b);
        WString w = DecodeUtf8(s);
        EXPECT_EQ(Units(w), c.units) << c.label;
        EXPECT_EQ(Utf8DecodedLength(s.Begin(), s.GetLength()), (int)c.units.size()) << c.label;
        // An empty list means the bytes themselves are expected back. The one row that differs
        // writes a surrogate pair as two three-byte forms: six bytes decode to D83D DE00, which
        // encode to the four bytes F0 9F 98 80.
        EXPECT_EQ(EncodeUtf8(w), c.encoded.empty() ? s : Bytes(c.encoded)) << c.label;
        // The same bytes behind eight ASCII bytes run through the main loop.
        String longer = String("12345678") + s + "abcdefgh";
        std::vector<int> expected = {'1', '2', '3', '4', '5', '6', '7', '8'};
        expected.insert(expected.end(), c.units.begin(), c.units.end());
        for(char ch : std::string("abcdefgh"))
            expected.push_back(ch);
        // A final C3 gives EEC3, but with "abcdefgh" behind it the 'a' would be taken as its
        // second byte and become EE61, so these rows cannot be compared with plain text after
        // them.
        if(!c.cut) {
            EXPECT_EQ(Units(DecodeUtf8(longer)), expected) << c.label;
        }
    }
}

TEST(CharsetUtf8, EncodesUnitsByRange)
{
    struct Case {
        std::vector<int> units;
        std::vector<int> bytes;
    };
    // 0x7FF is the last unit that takes two bytes and 0x800 the first that takes three; 0xEDFF
    // lies just below the escapes and is encoded as an ordinary character. D83D DE00 stands for
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, hence four bytes. In D83D D83D DE00 the first unit
    // has no partner and takes three bytes alone.
    const Case cases[] = {
        {{'A'}, {'A'}},
        {{0xE9}, {0xC3, 0xA9}},
        {{0x7FF}, {0xDF, 0xBF}},
        {{0x800}, {0xE0, 0xA0, 0x80}},
        {{0x20AC}, {0xE2, 0x82, 0xAC}},
        {{0xEE00, 0xEEFF}, {0x00, 0xFF}},
        {{0xEDFF}, {0xEE, 0xB7, 0xBF}},
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{'a', 0xD83D, 0xDE00, 'b', 'c', 'd', 'e', 0xDBFF, 0xDFFF}, {'a', 0xF0, 0x9F, 0x98, 0x80, 'b', 'c', 'd', 'e', 0xF4, 0x8F, 0xBF, 0xBF}},
        {{0xD83D}, {0xED, 0xA0, 0xBD}},
        {{0xD83D, 'a', 0xDE00}, {0xED, 0xA0, 0xBD, 'a', 0xED, 0xB8, 0x80}},
        {{0xDE00, 0xD83D}, {0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}},
        {{0xD83D, 0xD83D, 0xDE00}, {0xED, 0xA0, 0xBD, 0xF0, 0x9F, 0x98, 0x80}},
        {{0xFFFF}, {0xEF, 0xBF, 0xBF}},
    };
    for(const Case& c : cases) {
        std::u16string units(c.units.begin(), c.units.end());
        String s = EncodeUtf8(units.data(), (int)units.size());
        std::vector<int> got;
        for(int i = 0; i < s.GetLength(); i++)
            got.push_back(s[i]);
        EXPECT_EQ(got, c.bytes);
        EXPECT_EQ(Utf8EncodedLength(units.data(), (int)units.size()), (int)c.bytes.size());
        // Decoding gives the units back (surrogate pairs and lone surrogates included),
        // except escapes of bytes that decode by themselves.
        if(c.units[0] != 0xEE00) {
            // The row 0xEE00 0xEEFF is left out because it encodes to the bytes 00 FF, and 00
            // decodes to the unit 0, not to 0xEE00.
            EXPECT_EQ(Units(DecodeUtf8(s)), c.units);
        }
    }
    EXPECT_EQ(EncodeUtf8(0x20AC), Bytes({0xE2, 0x82, 0xAC}));
    // An escape unit encodes to the single byte it holds, 0xEE41 - 0xEE00 = 0x41, even when that
    // byte is ASCII.
    EXPECT_EQ(EncodeUtf8(0xEE41), "A");
    EXPECT_TRUE(EncodeUtf8(nullptr, 0).IsEmpty());
    EXPECT_EQ(DecodeUtf8("").GetLength(), 0);
    EXPECT_EQ(DecodeUtf8((const char*)nullptr).GetLength(), 0);
}

TEST(CharsetUtf8, RandomBytesSurviveARoundTrip)
{
    // The fixed seed draws the same strings on each run, so the round number in a failure is
    // enough to find the input again.
    std::mt19937 rng(12345);
    for(int round = 0; round < 2000; round++) {
        // The first 1000 rounds step through lengths 0 to 39, 25 times each, so the empty string
        // and short ends are covered; later rounds reach 699 bytes.
        int len = round < 1000 ? round % 40 : int(rng() % 700);
        String s;
        // Bias towards bytes that form (or nearly form) sequences.
        static const int pool[] = {0, 'a', 0x7F, 0x80, 0xBF, 0xC2, 0xC3, 0xDF, 0xE0, 0xE2, 0xED, 0xEE, 0xEF, 0xF0, 0xFF};
        for(int i = 0; i < len; i++)
            s.AppendChar(rng() % 2 ? int(rng() % 256) : pool[rng() % (sizeof(pool) / sizeof(pool[0]))]);
        WString w = DecodeUtf8(s);
        ASSERT_EQ(w.GetLength(), Utf8DecodedLength(s.Begin(), s.GetLength()));
        ASSERT_EQ(EncodeUtf8(w), s) << "round " << round;
    }
}

// Text without escapes comes back unit for unit: characters beyond U+FFFF as their pairs,
// surrogates that form no pair as themselves.
TEST(CharsetUtf8, RandomTextSurvivesARoundTrip)
{
    std::mt19937 rng(54321);
    // Half of the units come from this list of range edges and surrogates, because even draws from
    // 65536 values would seldom put a high surrogate right before a low one.
    static const int pool[] = {'a', 0x7F, 0xE9, 0x7FF, 0x800, 0x20AC, 0xD800, 0xD83D, 0xDBFF, 0xDC00, 0xDE00, 0xDFFF, 0xFFFF};
    for(int round = 0; round < 2000; round++) {
        int len = round < 1000 ? round % 40 : int(rng() % 700);
        std::u16string units;
        for(int i = 0; i < len; i++) {
            int u = rng() % 2 ? int(rng() % 0x10000) : pool[rng() % (sizeof(pool) / sizeof(pool[0]))];
            // Escape units are replaced because they would not come back: 0xEE41 encodes to the
            // byte 'A', which decodes to 0x41.
            units.push_back(char16_t(IsByteEscape(u) ? 'x' : u));
        }
        String s = EncodeUtf8(units.data(), len);
        ASSERT_EQ(s.GetLength(), Utf8EncodedLength(units.data(), len)) << "round " << round;
        WString w = DecodeUtf8(s);
        ASSERT_EQ(std::u16string(w.begin(), w.end()), units) << "round " << round;
    }
}

TEST(CharsetUtf8, DecodeTextAndEncodeTextFollowTheDefault)
{
    ASSERT_EQ(DefaultCharset(), CHARSET_UTF8);
    String s = Bytes({'x', 0xC3, 0xA9, 0xFF});
    EXPECT_EQ(Units(DecodeText(s)), (std::vector<int>{'x', 0xE9, 0xEEFF}));
    EXPECT_EQ(EncodeText(DecodeText(s)), s);
    // In UTF-8 the substitute plays no part.
    std::u16string units = u"\u4E2D\u001F";
    EXPECT_EQ(EncodeText(units.data(), 2, CHARSET_UTF8, '?'), Bytes({0xE4, 0xB8, 0xAD, 0x1F}));
}

// The conversions of docs/foundation.md: UTF-8 both ways whatever the language, while the
// constructors follow the default charset, which a language with a charset of its own changes.
TEST(CharsetUtf8, ConvertsAsTheFoundationPageShows)
{
    ASSERT_EQ(DefaultCharset(), CHARSET_UTF8);
    // clang-format off
    QOR_PAGE_EXAMPLE(utf8_example,
        WString name = DecodeUtf8("Ünal 王伟 😀"); // UTF-8 bytes in, UTF-16 units out
        String utf8 = EncodeUtf8(name);           // the same 17 bytes back
        int units = name.GetLength();             // 10: the 😀 takes two units
    )
    // clang-format on
    EXPECT_TRUE(QorTest::PageShowsCode("foundation.md", utf8_example));
    EXPECT_EQ(std::string(utf8.Begin(), utf8.GetLength()), "Ünal 王伟 😀");
    EXPECT_EQ(utf8.GetLength(), 17);
    EXPECT_EQ(units, 10);
    EXPECT_EQ(Units(name.Mid(8)), (std::vector<int>{ 0xD83D, 0xDE00 }));
    EXPECT_EQ(String(name), utf8) << "the default charset is UTF-8 at first";

    LanguageCode before = GetCurrentLanguage();
    SetLanguage(LanguageOfLangValue("de_DE.ISO-8859-1"));
    String latin1(name);
    WString back(utf8);
    // Read while the other language is still set and checked only after both settings are
    // restored, so a failed expectation cannot leave them changed.
    int charset = DefaultCharset();
    SetLanguage(before);
    SetDefaultCharset(CHARSET_UTF8);
    EXPECT_NE(charset, CHARSET_UTF8);
    // Each unit gives one byte, so the last character, being two units, leaves two bytes 31, and
    // ten units make ten bytes.
    EXPECT_EQ(latin1, Bytes({ 0xDC, 'n', 'a', 'l', ' ', 0x1F, 0x1F, ' ', 0x1F, 0x1F }))
        << "what Latin-1 lacks becomes byte 31";
    EXPECT_NE(back, name) << "UTF-8 bytes read as Latin-1 are other characters";
    EXPECT_EQ(DecodeUtf8(utf8), name);
}
