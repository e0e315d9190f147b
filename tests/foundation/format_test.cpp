// Format engine: positions, widths, '*', null texts, id shortening, errors and
// hostile format texts; the standard formatters; the pattern formatter;
// TruncateToCharacters and PrintfToString.
#include "foundation/values/format.h"

#include "foundation/charset.h"
#include "foundation/values/date_text.h"
#include "foundation/wstring.h"
#include "tests/support/page_example.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <initializer_list>
#include <string>

using namespace Qor;

namespace {

// Copies by length rather than up to a zero byte, so an unexpected zero inside a result still
// shows up in the comparison.
std::string S(const String& s) { return std::string(s.Begin(), s.GetLength()); }

// The engine in English with the given arguments.
std::string F(const char* format, std::initializer_list<Value> args)
{
    // The engine takes an array of pointers to Values. They point into the caller's initializer
    // list, which outlives this call. Nothing checks the index, so a case may pass at most eight
    // arguments; enlarge the array before adding a longer one.
    const Value* list[8];
    int n = 0;
    for(const Value& v : args)
        list[n++] = &v;
    return S(FormatValues(LANGUAGE_EN_US, format, list, n));
}

// The argument list does not own its Values, it only refers to a temporary array. Cases are
// therefore written inside the Check call that uses them and must not be kept after it.
struct Case {
    const char* format;
    std::initializer_list<Value> args;
    const char* expected;
};

// Widths and text precisions count characters, so results depend on the default charset. The
// fixture sets UTF-8 for each test and puts the former charset back, even where a test has changed
// it again.
class FormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_charset = DefaultCharset();
        SetDefaultCharset(CHARSET_UTF8);
    }
    void TearDown() override { SetDefaultCharset(saved_charset); }

    // A mismatch is reported with its format text and the loop goes on, so one run shows all
    // failing rows of a table.
    void Check(const std::initializer_list<Case>& cases)
    {
        for(const Case& c : cases)
            EXPECT_EQ(F(c.format, c.args), c.expected) << "format: " << c.format;
    }

    int saved_charset = 0;
};

Value NullInt() { return Value(INT_NULL); }

TEST_F(FormatTest, EngineSyntax)
{
    // The engine looks for the longest known id and gives the remaining letters back as text:
    // "dth" is cut to "d" and "th" is printed, while "q" is cut to the empty id and printed whole.
    // A backtick ends the id and is swallowed. An explicit position also moves the running one, so
    // "%2$d %d" prints arguments 2 and 3. With '~' the bracketed text becomes the text for Null.
    Check({
        {"plain text", {}, "plain text"},
        {"100%%", {}, "100%"},
        {"abc%", {7}, "abc7"},
        {"%d and %d", {1, 2}, "1 and 2"},
        {"%2:d %1:d", {1, 2}, "2 1"},
        {"%2$d %d", {1, 2, 3}, "2 3"},
        {"%*:d", {2, 10, 20}, "10"},
        {"%dth", {5}, "5th"},
        {"%q", {"abc"}, "abcq"},
        {"%d`x", {3}, "3x"},
        {"%d``", {3}, "3`"},
        {"%[abc]x", {255}, "ff"},
        {"%[a]5d", {3}, "35d"},
        {"%[unclosed", {4}, "4"},
        {"%[none]~d", {NullInt()}, "none"},
        {"%[none]~d", {5}, "5"},
        {"%~d|", {NullInt()}, "|"},
        {"%[-]~5>d|", {NullInt()}, "    -|"},
    });
}

TEST_F(FormatTest, WidthsAndAlignment)
{
    // A width followed by '>', '<' or '=' pads the finished text, and also cuts it: 1234567 in
    // "%5<d" leaves 12345. Centering puts the odd space on the right, so 42 in five columns has
    // one space before and two after. A missing width counts as zero and leaves nothing. A width
    // that is out of range keeps the text and appends the error.
    Check({
        {"%*d", {5, 42}, "   42"},
        {"%*<d|", {5, 42}, "42   |"},
        {"%5>d", {42}, "   42"},
        {"%5=d", {42}, " 42  "},
        {"%5<d", {1234567}, "12345"},
        {"%5<s", {"abcdefgh"}, "abcde"},
        {"%<d", {42}, ""},
        {"%1001>d", {1}, "1<invalid padding>"},
        {"%*>d", {-1, 7}, "7<invalid padding>"},
        {"%3>s", {"\xC3\xB1" "b"}, " \xC3\xB1" "b"}, // widths count characters, not bytes
        {"%2<s", {"\xC3\xB1\xC3\xB1\xC3\xB1"}, "\xC3\xB1\xC3\xB1"},
    });
    // 1000 is the largest width this padding accepts; 1001 in the table above already gives the
    // error.
    EXPECT_EQ(F("%1000>d", {1}), std::string(999, ' ') + "1");
}

// The Null text comes before the width: the page's table of the two orders, run as shown.
TEST_F(FormatTest, TheNullTextComesBeforeTheWidth)
{
    // In "%[-]~5d" the 5 belongs to the int formatter, which a Null does not reach, so "-" stays
    // unpadded. In "%[-]~5>d" the 5 belongs to the padding step, which runs on both texts.
    struct Row {
        const char* format;
        const char* of_42;
        const char* of_null;
    } rows[] = {
        { "%[-]~5d", "   42", "-" },
        { "%[-]~5>d", "   42", "    -" },
        { "%5[-]~d", "42", "5-" }, // the width has become part of the Null text
    };
    for(const Row& r : rows) {
        SCOPED_TRACE(r.format);
        EXPECT_EQ(F(r.format, { 42 }), r.of_42);
        EXPECT_EQ(F(r.format, { NullInt() }), r.of_null);
        // The Markdown row is built from the same three texts that were just tested, so a change
        // to this table needs the same change in foundation.md.
        std::string line = std::string("| `") + r.format + "` | `" + r.of_42 + "` | `" + r.of_null + "` |";
        EXPECT_TRUE(QorTest::PageShows("foundation.md", line));
    }
}

TEST_F(FormatTest, MissingArgumentsGiveThePositionError)
{
    // Positions are written from 1 but reported from 0, so "%3:d" with two arguments gives pos=2.
    // A failed item does not advance the position, which is why the following "%d" reports 2
    // again. A '*' uses up an argument itself: "%*d" with only {5} takes 5 as the width and then
    // misses position 1. Large numbers stop at 1000000000 before the 1 is subtracted, giving
    // 999999999, and at -1000000000 on the negative side, giving -1000000001.
    Check({
        {"%d", {}, "<invalid pos=0>"},
        {"%3:d", {1, 2}, "<invalid pos=2>"},
        {"%3:d %d", {1, 2}, "<invalid pos=2> <invalid pos=2>"},
        {"%3:d`x", {1}, "<invalid pos=2>x"},
        {"%0:d", {5}, "<invalid pos=-1>"},
        {"%*d", {}, "<invalid pos=0>"},
        {"%*d", {5}, "<invalid pos=1>"},
        {"%2:*d", {5}, "<invalid pos=1>"},
        {"%*:d", {-3}, "<invalid pos=-4>"},
        {"%d %d %d", {1, 2}, "1 2 <invalid pos=2>"},
        {"%99999999999999999999:d", {1}, "<invalid pos=999999999>"},
        // positions taken by '*' saturate like digit runs; a Null int is the lowest int
        {"%*:d", {Value(INT_NULL), 5}, "<invalid pos=-1000000001>"},
        {"%*:d", {INT_MAX, 5}, "<invalid pos=999999999>"},
        {"%*$d", {INT_MIN + 1, 5}, "<invalid pos=-1000000001>"},
    });
}

// Format texts may come from translation files; none of these may reach the
// C library as a format or read past the arguments.
TEST_F(FormatTest, HostileFormatTexts)
{
    // An "n" here is the number formatter and prints 5, unlike the printf conversion that writes
    // through a pointer. "hn" is no known id, so it falls back to the empty id and is printed as
    // text. Bracketed text is ignored by the numeric conversions. A "%s" for an int is a choice
    // formatter, so without choices it gives an empty text.
    Check({
        {"%n", {5}, "5"},
        {"%hn", {5}, "5hn"},
        {"%[%n%s%p]d", {5}, "5"},
        {"%[%s%s%s]e", {1.5}, "1.500000e+00"},
        {"%[%n]lld", {(int64)7}, "7"},
        {"%'5d", {5}, "    5"},
        {"%5-3d|", {5}, "    5|"},
        {"%1.2.3f", {1.0}, "1.00"},
        {"%s", {42}, ""},
        {"%5s", {42}, ""},
        {"%s %s", {1.5, "x"}, " x"},
        {"%99999999999>d", {1}, "1<invalid padding>"},
    });
    // Widths and precisions are capped, and long conversions are written in full.
    EXPECT_EQ(F("%99999999999d", {1}).size(), 65536u);
    // The precision is capped at 65536 digits; the "1" and the point before them make 65538.
    EXPECT_EQ(F("%.99999999f", {1.5}).size(), 65538u);
    std::string wide = F("%2000d", {42});
    EXPECT_EQ(wide, std::string(1998, ' ') + "42");
    EXPECT_EQ(F("%2000lld", {(int64)42}).size(), 2000u);
    // The two digits count toward the width, so 1498 spaces follow "ff" to make 1500.
    EXPECT_EQ(F("%-1500x|", {255}), "ff" + std::string(1498, ' ') + "|");
    // 1e300 has 301 digits before the point, followed by the point and the 400 decimals asked for.
    EXPECT_EQ(F("%.400f", {1e300}).size(), 301u + 1 + 400);
}

TEST_F(FormatTest, IntegerConversions)
{
    // A Null int gives an empty text only when the conversion has no options; with a width it is
    // formatted as the plain number -2147483648. The "l" forms work on 32 bits and "%ld" is
    // unsigned, so -1 becomes 4294967295. Doubles passed to "%d" are truncated: 3.7 gives 3.
    Check({
        {"%d", {-1}, "-1"},
        {"%5d", {-1}, "   -1"},
        {"%d", {NullInt()}, ""},
        {"%5d", {NullInt()}, "-2147483648"},
        {"%", {42}, "42"},
        {"%", {NullInt()}, ""},
        {"%i", {7}, "7"},
        {"%ld", {-1}, "4294967295"},
        {"%li", {5}, "5"},
        {"%lo", {8}, "10"},
        {"%lx", {-1}, "ffffffff"},
        {"%lX", {255}, "FF"},
        {"%x", {255}, "ff"},
        {"%X", {255}, "FF"},
        {"%o", {8}, "10"},
        {"%c", {65}, "A"},
        {"%05d", {42}, "00042"},
        {"%-5d|", {42}, "42   |"},
        {"%+d", {3}, "+3"},
        {"%#x", {255}, "0xff"},
        {"%d", {true}, "1"},
        {"%d", {3.7}, "3"},
        {"%d", {(int64)9}, "9"},
        {"%lld", {(int64)-5000000000LL}, "-5000000000"},
        {"%lli", {3}, "3"},
        {"%llo", {(int64)8}, "10"},
        {"%llx", {(int64)255}, "ff"},
        {"%llX", {(int64)255}, "FF"},
    });
}

TEST_F(FormatTest, DoubleConversions)
{
    // An int argument is accepted by the double conversions, and "%.*f" takes its precision from
    // the argument before the number.
    Check({
        {"%.2f", {3.14159}, "3.14"},
        {"%f", {2}, "2.000000"},
        {"%e", {1.5}, "1.500000e+00"},
        {"%E", {1.5}, "1.500000E+00"},
        {"%g", {0.5}, "0.5"},
        {"%G", {1e20}, "1E+20"},
        {"%.*f", {2, 3.14159}, "3.14"},
        {"%8.3f|", {2.5}, "   2.500|"},
    });
}

// Short double conversions take a faster path than printf; its text must not differ.
TEST_F(FormatTest, DoubleConversionsMatchPrintf)
{
    // The values sit where rounding is delicate. 0.125 is an exact tie and becomes 0.12 with two
    // decimals, while 2.675 and 1.005 are stored slightly below the tie they appear to be. -0.0
    // must keep its sign, 5e-324 is the smallest positive double, and 1e300 gives a long text.
    static const double values[] = {2.675, 0.125, 1.005, -0.0, 5e-324, 0.5, 1e16, 123456.789, -9.995, 1e300};
    static const char* formats[] = {"%f", "%.0f", "%.2f", "%.15f", "%e", "%.0e", "%.3E", "%.20e", "%g", "%.3G"};
    for(double x : values)
        for(const char* format : formats) {
            // The longest text here is 1e300 with "%.15f": 301 digits, the point and 15 decimals,
            // 317 characters, so the buffer does not cut the reference text.
            char expected[512];
            std::snprintf(expected, sizeof expected, format, x);
            EXPECT_EQ(F(format, {x}), expected) << format << " of " << x;
        }
}

TEST_F(FormatTest, NamesAndTwelveHourClock)
{
    // The letter case of the id sets the case of the name. Months run from 1 to 12 and days from
    // 0, Sunday, to 6; other numbers and Null give an empty text, made visible by the '|'. The
    // "tw" hour maps 0, 12 and 24 to 12, and 23 to 11; a leading 0 pads it to two digits.
    Check({
        {"%Month", {1}, "January"},
        {"%Mon", {2}, "Feb"},
        {"%month", {3}, "march"},
        {"%MONTH", {4}, "APRIL"},
        {"%mon", {5}, "may"},
        {"%MON", {12}, "DEC"},
        {"%Month|", {13}, "|"},
        {"%Month|", {0}, "|"},
        {"%Month|", {NullInt()}, "|"},
        {"%Day", {0}, "Sunday"},
        {"%Dy", {1}, "Mo"},
        {"%day", {2}, "tuesday"},
        {"%DAY", {6}, "SATURDAY"},
        {"%dy", {3}, "we"},
        {"%DY", {4}, "TH"},
        {"%Day|", {7}, "|"},
        {"%tw", {0}, "12"},
        {"%tw", {12}, "12"},
        {"%tw", {13}, "1"},
        {"%tw", {24}, "12"},
        {"%0tw", {9}, "09"},
        {"%0tw", {23}, "11"},
    });
}

TEST_F(FormatTest, ChoiceTexts)
{
    // Entries are tried against the number, and a last entry without a key is the fallback; with
    // no match and no fallback the text is empty. "10%" before the keys applies a remainder first:
    // 22 gives 2 and so "nd", and 13 gives 3 and so "rd". The argument is passed twice because
    // "%d" and the choice each take one.
    Check({
        {"%[1:one;other]s", {1}, "one"},
        {"%[1:one;other]s", {2}, "other"},
        {"%[1:one;other]s", {0}, "other"},
        {"%[1:one]s|", {2}, "|"},
        {"%[1:file;files]s", {1}, "file"},
        {"%[1:file;files]s", {7}, "files"},
        {"%[0:none;1,21:one;many]s", {0}, "none"},
        {"%[0:none;1,21:one;many]s", {1}, "one"},
        {"%[0:none;1,21:one;many]s", {21}, "one"},
        {"%[0:none;1,21:one;many]s", {5}, "many"},
        {"%d%[10%1:st;2:nd;3:rd;th]s", {1, 1}, "1st"},
        {"%d%[10%1:st;2:nd;3:rd;th]s", {22, 22}, "22nd"},
        {"%d%[10%1:st;2:nd;3:rd;th]s", {13, 13}, "13rd"},
        {"%d%[10%1:st;2:nd;3:rd;th]s", {4, 4}, "4th"},
        {"%[1,2]s|", {1}, "|"},
    });
}

TEST_F(FormatTest, TextFormatter)
{
    // The precision cuts first and the width then pads: "abc" in "%5.1s" becomes "a" after four
    // spaces. A point without digits sets no limit, where printf would take it as zero. The same
    // options may stand in brackets, with spaces between them.
    Check({
        {"%s", {"abc"}, "abc"},
        {"%-5s|", {"ab"}, "ab   |"},
        {"%5.1s", {"abc"}, "    a"},
        {"%.2s", {"abcdef"}, "ab"},
        {"%2s", {"abcd"}, "abcd"},
        {"%.s|", {"abc"}, "abc|"},
        {"%[ - 6 . 2 ]s|", {"abcd"}, "ab    |"},
        {"%4s", {"\xC3\xA1" "b"}, "  \xC3\xA1" "b"},
        {"%s|", {Value()}, "|"},
        {"%s", {Value(WString("hi"))}, "hi"},
        {"%s|", {ErrorValue("oops")}, "|"},
    });
    EXPECT_EQ(F("%99999999s", {"x"}).size(), 65536u);
}

TEST_F(FormatTest, NumberTexts)
{
    // The digits before "nf" are the most decimals shown, and '!' keeps the trailing zeros. For
    // "v" they are significant digits, so 1234 becomes 1200. The letter form writes the number
    // minus one in base 26 with "a" as zero: 27 gives 26, digits 1 and 0, hence "ba".
    Check({
        {"%3nf", {2.5}, "2.5"},
        {"%3!nf", {2.5}, "2.500"},
        {"%2v", {1234}, "1200"},
        {"%ne", {1234}, "1.234e3"},
        {"%+n", {1}, "+1"},
        {"%n|", {NullInt()}, "|"},
        {"%n|", {Value()}, "|"},
        {"%2,nf", {2.5}, "2,5"},
        {"%3nlf", {2.5}, "2.5"},
        {"%a", {1}, "a"},
        {"%a", {27}, "ba"},
        {"%A", {28}, "BB"},
        {"%r", {1994}, "mcmxciv"},
        {"%R", {(int64)1994}, "MCMXCIV"},
    });
}

TEST_F(FormatTest, DatesTimesAndAnyValue)
{
    Date d(2024, 3, 5);
    Time t(2024, 3, 5, 13, 5, 9);
    EXPECT_EQ(F("%", {d}), S(FormatDate(d)));
    // Dates have no "s" formatter, so the id shrinks to the empty one and the letter is printed
    // after the date.
    EXPECT_EQ(F("%s", {d}), S(FormatDate(d)) + "s");
    EXPECT_EQ(F("%", {t}), S(FormatTime(t, true)));
    EXPECT_EQ(F("%`|", {Value(Date())}), "|");
    Check({
        {"%vt", {"abc"}, "abc"},
        {"%vt", {42}, "42"},
        {"%[none]vt", {Value()}, "none"},
        {"%[none]vt", {"x"}, "x"},
    });
}

String Shout(const FormatItem& item) { return item.arg.GetString() + "!"; }
String Whisper(const FormatItem& item) { return "(" + item.arg.GetString() + ")"; }
// Echoes the options and the id, so a test can see what the engine put into the item.
String Tagged(const FormatItem& item) { return "<" + item.options + "|" + item.id + ">"; }

TEST_F(FormatTest, RegistryKeepsTheFirstFormatter)
{
    // The second registration under the same type and id is ignored. Nothing here removes these
    // ids again, so another test needs ids of its own.
    RegisterFormatter(STRING_V, "zshout", Shout);
    RegisterFormatter(STRING_V, "zshout", Whisper);
    EXPECT_EQ(FindFormatter("zshout", STRING_V), &Shout);
    EXPECT_EQ(FindFormatter("zshout", INT_V), nullptr);
    EXPECT_EQ(F("%zshout", {"hey"}), "hey!");
    // Not registered for int: shortened down to the empty id.
    EXPECT_EQ(F("%zshout", {3}), "3zshout");
    // The any-type key reaches every type; the item carries options and id.
    RegisterFormatter(FORMAT_ANY_TYPE, "ztag", Tagged);
    // "ztagx" is shortened until "ztag" matches, and the item carries that matched id, not the
    // letters as written.
    EXPECT_EQ(F("%[opt]ztagx", {1.5}), "<opt|ztag>x");
}

TEST_F(FormatTest, EntryPoints)
{
    EXPECT_EQ(S(Format("%d", 1)), "1");
    EXPECT_EQ(S(Format("%d%d", 1, 2)), "12");
    EXPECT_EQ(S(Format("%d%d%d", 1, 2, 3)), "123");
    EXPECT_EQ(S(Format("%d%d%d%d", 1, 2, 3, 4)), "1234");
    // The first item moves the position past the last argument. The five others then each fail at
    // index 6, because a failure does not advance.
    EXPECT_EQ(S(Format("%6:d%d%d%d%d%d", 1, 2, 3, 4, 5, 6)), "6<invalid pos=6><invalid pos=6>"
                                                            "<invalid pos=6><invalid pos=6><invalid pos=6>");
    Vector<Value> many;
    for(int i = 0; i < 20; i++)
        many.Add(i);
    EXPECT_EQ(S(Format("%20:d %1:d", many)), "19 0");
    EXPECT_EQ(S(Format("%%", Vector<Value>())), "%");
}

// Texts, ints and doubles given as they are take the engine's shortcuts; each must give
// what the same argument as a Value gives.
TEST_F(FormatTest, DirectArgumentsFormatAsTheirValues)
{
    const char* formats[] = { "%s",     "<%10s>", "%-4.2s",  "%[none]~s", "%d",   "%*d",       "%2:s|%1:s", "%vt",
                              "%=12s|", "%s%s",   "%[a;b]s", "%x",        "%.2f", "%[zero]~d", "%",         "%f`x" };
    // The texts cover empty, digits only, multi-byte and a null pointer, which must format like
    // the String built from it.
    const char* texts[] = { "", "7", "abc", "the second drawer", "příliš žluťoučký kůň", nullptr };
    for(const char* f : formats)
        for(const char* t : texts) {
            String text(t);
            EXPECT_EQ(S(Format(f, t, t)), S(Format(f, Value(text), Value(text)))) << f << " with " << (t ? t : "null");
            EXPECT_EQ(S(Format(f, text, 3)), S(Format(f, Value(text), Value(3)))) << f << " with " << text.Begin();
            // With the int first, "%*d" takes 12345 as the width and the text as the value, so a
            // shortcut must also handle mismatched types.
            EXPECT_EQ(S(Format(f, 12345, t)), S(Format(f, Value(12345), Value(text)))) << f;
            EXPECT_EQ(S(Format(f, 2.5, 2.125)), S(Format(f, Value(2.5), Value(2.125)))) << f;
        }
    EXPECT_EQ(S(Format("%d items in %s (%.2f%%)", 12, "the second drawer", 3.14159)),
              "12 items in the second drawer (3.14%)");
}

struct PatternCase {
    Time time;
    const char* pattern;
    const char* expected;
};

TEST_F(FormatTest, TimePatterns)
{
    // The <AM/PM> marker turns the hours into the 12-hour form, where both 0 and 12 are written as
    // 12. Capital M is the month and small m the minute. A run of one letter drops the leading
    // zero, so 2005 is "5" for Y and "05" for YY, and a third D adds nothing. An unclosed '<'
    // drops the rest of the pattern.
    static const PatternCase cases[] = {
        {Time(2024, 3, 5, 13, 5, 9), "HH:mm:ss <AM/PM>", "01:05:09 PM"},
        {Time(2024, 3, 5, 0, 30, 0), "HH:mm:ss <AM/PM>", "12:30:00 AM"},
        {Time(2024, 3, 5, 12, 30, 0), "HH:mm:ss <AM/PM>", "12:30:00 PM"},
        {Time(2024, 3, 5, 11, 59, 0), "H:mm <AM/PM>", "11:59 AM"},
        {Time(2024, 3, 5, 23, 0, 0), "H <AM/PM>", "11 PM"},
        {Time(2024, 3, 5, 7, 5, 3), "h:m:s", "7:5:3"},
        {Time(2024, 3, 5, 7, 5, 3), "hh:mm:ss", "07:05:03"},
        {Time(2024, 3, 5), "D.M.Y", "5.3.24"},
        {Time(2024, 3, 5), "DD.MM.YY", "05.03.24"},
        {Time(2005, 3, 5), "Y/YY", "5/05"},
        {Time(2024, 3, 5), "YYYY-MM-DDD", "2024-03-05"},
        {Time(2024, 3, 5), "`D`M`Y ok", "DMY ok"},
        {Time(2024, 3, 5, 1), "D <am", "5 "},
        {Time(2024, 3, 5, 1), "D <am/pm", "5 "},
        {Time(2024, 3, 5, 1), "D`", "5"},
    };
    for(const PatternCase& c : cases)
        EXPECT_EQ(S(FormatTimeByPattern(c.time, c.pattern, LANGUAGE_EN_US)), c.expected) << c.pattern;
    Time t(2024, 3, 5, 13, 5, 9);
    // A Null time gives an empty text whatever the pattern. For a real time, an empty or null
    // pattern falls back to the standard text.
    EXPECT_EQ(S(FormatTimeByPattern(Time(), "hh", 0)), "");
    EXPECT_EQ(S(FormatTimeByPattern(t, "", 0)), S(FormatTime(t, true)));
    EXPECT_EQ(S(FormatTimeByPattern(t, nullptr, 0)), S(FormatTime(t, true)));
    EXPECT_EQ(S(FormatDateByPattern(Date(), "DD", 0)), "");
    EXPECT_EQ(S(FormatDateByPattern(Date(2024, 3, 5), nullptr, 0)), S(FormatDate(Date(2024, 3, 5))));
    // A date has no time of day, so the hour and minute letters print midnight.
    EXPECT_EQ(S(FormatDateByPattern(Date(2024, 3, 5), "DD/MM hh:mm", 0)), "05/03 00:00");
}

TEST_F(FormatTest, TruncateToCharacters)
{
    // The first letter takes two bytes, so two characters leave three bytes.
    String s = "\xC3\xA1" "bc";
    TruncateToCharacters(s, 2);
    EXPECT_EQ(S(s), "\xC3\xA1" "b");
    // Characters outside the 16-bit range count as two. In the first row "a" and the emoji need
    // three, so a limit of 2 leaves only "a". The last row holds the two halves of a pair encoded
    // separately; they are still kept or dropped together.
    struct Case {
        const char* text;
        int n;
        const char* cut;
    } pairs[] = {
        { "a\xF0\x9F\x98\x80" "b", 2, "a" }, // half a pair is left out, not written as a lone surrogate
        { "a\xF0\x9F\x98\x80" "b", 3, "a\xF0\x9F\x98\x80" },
        { "\xF0\x9F\x98\x80\xF0\x90\x80\x80", 3, "\xF0\x9F\x98\x80" },
        { "\xED\xA0\xBD\xED\xB8\x80" "b", 1, "" },
    };
    for(const Case& c : pairs) {
        String t = c.text;
        TruncateToCharacters(t, c.n);
        EXPECT_EQ(S(t), c.cut) << c.text << " " << c.n;
    }
    String negative = "abc";
    TruncateToCharacters(negative, -4);
    EXPECT_EQ(S(negative), "");
    // TearDown restores the charset. Two characters are now two bytes, exactly the first letter of
    // the text.
    SetDefaultCharset(1); // an 8-bit charset: bytes are characters
    String bytes = "\xC3\xA1" "bc";
    TruncateToCharacters(bytes, 2);
    EXPECT_EQ(S(bytes), "\xC3\xA1");
}

TEST_F(FormatTest, PrintfToStringHasNoLengthLimit)
{
    EXPECT_EQ(S(PrintfToString("%d-%s", 12, "ab")), "12-ab");
    EXPECT_EQ(S(PrintfToString("%s", "")), "");
    // The argument and the 3000-column number below are both longer than a small fixed buffer
    // would hold.
    std::string text(5000, 'q');
    EXPECT_EQ(S(PrintfToString("[%s]", text.c_str())), "[" + text + "]");
    EXPECT_EQ(S(PrintfToString("%3000d", 7)).size(), 3000u);
    // This is the largest 32-bit unsigned value; a conversion through a signed int would print -1.
    EXPECT_EQ(S(UIntToText(4294967295u)), "4294967295");
}

} // namespace
