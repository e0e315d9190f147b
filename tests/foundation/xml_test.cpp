// XML mapping: the node tree, the text conversions of the basic types, their attribute and
// text forms in both directions, lenient loading of bad text, and the Value seams.

#include "foundation/charset.h"
#include "foundation/values/number_text.h"
#include "foundation/values/value_rep.h"
#include "foundation/values/xmlize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

using namespace Qor;

namespace {

bool SameTime(const Time& a, const Time& b) { return Time::Equals(a, b); }

// A node whose attribute "value" holds text (none when text is null).
struct ValueNode {
    // Owned here because the XmlizeIo from Loading works on this very node; the ValueNode has to
    // outlive it.
    XmlNode node;
    explicit ValueNode(const char* text)
    {
        node.SetKind(XML_ELEMENT);
        if(text)
            node.SetAttribute("value", text);
    }
    XmlizeIo Loading() { return XmlizeIo(node, true); }
};

// Stores x into a fresh node and returns the text. The single attribute is checked as well, so a
// type that wrote something besides "value" would fail. EXPECT is needed here, since a fatal
// ASSERT cannot be used in a function that returns a value.
template <class T>
String StoredValue(T x)
{
    XmlNode node;
    XmlizeIo io(node, false);
    Xmlize(io, x);
    EXPECT_EQ(node.GetAttributeCount(), 1);
    return node.GetAttribute("value");
}

// x starts value-initialised, which for the numbers is 0, so a null result shows that Xmlize wrote
// it. A null text stands for a node without the attribute.
template <class T>
T Loaded(const char* text)
{
    ValueNode n(text);
    XmlizeIo io = n.Loading();
    T x{};
    Xmlize(io, x);
    return x;
}

} // namespace

// Node tree ---------------------------------------------------------------------------

TEST(XmlNodeTree, AddChildAppendsElementsInOrder)
{
    XmlNode root;
    EXPECT_EQ(root.GetKind(), XML_UNFILLED);
    XmlNode& a = root.AddChild("a");
    root.AddText("between");
    XmlNode& b = root.AddChild(nullptr);
    ASSERT_EQ(root.GetCount(), 3);
    // The references returned by AddChild are compared after further children were added: the
    // first child must still be at the address given out for it.
    EXPECT_EQ(&root[0], &a);
    EXPECT_EQ(&root[2], &b);
    EXPECT_EQ(a.GetKind(), XML_ELEMENT);
    // The text of an element is its tag name; for a text node it is the content.
    EXPECT_STREQ(a.GetText().Begin(), "a");
    EXPECT_EQ(root[1].GetKind(), XML_TEXT);
    EXPECT_STREQ(root[1].GetText().Begin(), "between");
    EXPECT_EQ(b.GetKind(), XML_ELEMENT);
    EXPECT_TRUE(b.GetText().IsEmpty());
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_FALSE(a.HasAttributeMap());
    // Grandchildren belong to their own parent.
    a.AddChild("x").AddChild("y");
    EXPECT_EQ(root.GetCount(), 3);
    EXPECT_STREQ(a[0][0].GetText().Begin(), "y");
}

TEST(XmlNodeTree, AttributeMapIsMadeBySetAttribute)
{
    XmlNode n;
    EXPECT_FALSE(n.HasAttributeMap());
    // Reading a name that is not there gives an empty text, so only HasAttribute tells a missing
    // attribute from an empty one.
    EXPECT_TRUE(n.GetAttribute("x").IsEmpty());
    EXPECT_FALSE(n.HasAttribute("x"));
    EXPECT_EQ(&n.SetAttribute("x", "1").SetAttribute("y", "2"), &n); // chains on the same node
    EXPECT_TRUE(n.HasAttributeMap());
    EXPECT_STREQ(n.GetAttribute("y").Begin(), "2");
    EXPECT_TRUE(n.GetAttribute("X").IsEmpty()); // exact text only
    EXPECT_TRUE(n.GetAttribute("").IsEmpty());
    // The empty text is a name like any other: it is absent until set and found afterwards.
    n.SetAttribute("", "empty name");
    EXPECT_STREQ(n.GetAttribute("").Begin(), "empty name");
}

TEST(XmlNodeTree, SetAttributeKeepsPositionOfExistingName)
{
    XmlNode n;
    n.SetAttribute("a", "1").SetAttribute("b", "2").SetAttribute("c", "3");
    // Setting a known name replaces its value where it stands. A removal and a new entry at the
    // end would change the order in which attributes are listed.
    n.SetAttribute("b", "changed");
    n.SetAttribute("d", "4");
    const char* names[] = {"a", "b", "c", "d"};
    const char* values[] = {"1", "changed", "3", "4"};
    ASSERT_EQ(n.GetAttributeCount(), 4);
    for(int i = 0; i < 4; i++) {
        EXPECT_STREQ(n.GetAttributeName(i).Begin(), names[i]);
        EXPECT_STREQ(n.GetAttributeValue(i).Begin(), values[i]);
        EXPECT_STREQ(n.GetAttribute(names[i]).Begin(), values[i]);
    }
}

TEST(XmlNodeTree, ManyAttributesAreFoundByName)
{
    XmlNode n;
    // Names and values are both numbers made into text, with 199 holding 1393, and they are read
    // in reverse order, so a lookup that relied on the order of insertion would fail.
    for(int i = 0; i < 200; i++)
        n.SetAttribute(IntToText(i).Begin(), IntToText(i * 7));
    for(int i = 199; i >= 0; i--)
        EXPECT_EQ(TextToInt(n.GetAttribute(IntToText(i).Begin())), i * 7);
    EXPECT_EQ(n.GetAttributeCount(), 200);
}

TEST(XmlNodeTree, SetCountOfChildrenAddsUnfilledNodesAndDestroysTheRest)
{
    XmlNode root;
    root.AddChild("keep").SetAttribute("k", "v");
    root.AddChild("drop").AddChild("deep").SetAttribute("a", "b"); // freed by the shrink
    // Two children exist, so three unfilled nodes are added behind them. The first child must come
    // through the growth with its name and attribute.
    root.Children().SetCount(5);
    ASSERT_EQ(root.GetCount(), 5);
    EXPECT_GE(root.Children().GetAlloc(), 5);
    EXPECT_STREQ(root[0].GetText().Begin(), "keep");
    EXPECT_STREQ(root[0].GetAttribute("k").Begin(), "v");
    for(int i = 2; i < 5; i++) {
        EXPECT_EQ(root[i].GetKind(), XML_UNFILLED);
        EXPECT_TRUE(root[i].GetText().IsEmpty());
        EXPECT_EQ(root[i].GetCount(), 0);
        EXPECT_FALSE(root[i].HasAttributeMap());
    }
    // Destroys four children, among them the one with its own child and attribute, while the first
    // one stays.
    root.Children().SetCount(1);
    ASSERT_EQ(root.GetCount(), 1);
    EXPECT_STREQ(root[0].GetText().Begin(), "keep");
}

TEST(XmlNodeTree, DeepTreeIsDestroyedWithItsParent)
{
    // The leak checker of the sanitizer build catches a node that is not freed.
    auto* root = new XmlNode;
    XmlNode* n = root;
    for(int i = 0; i < 100; i++) {
        n->AddText("t");
        n->SetAttribute("depth", IntToText(i));
        // Goes down into the new child, so each node gets a text as child 0 and the next level as
        // child 1. That is why [1][1] below is the third node, with depth 2.
        n = &n->AddChild("level");
    }
    EXPECT_STREQ((*root)[1][1].GetAttribute("depth").Begin(), "2");
    delete root;
}

// Text conversions ----------------------------------------------------------------------

TEST(XmlTextConversion, TextToInt)
{
    // Leading spaces and a sign are accepted and reading stops at the first character that is not
    // a digit. The null value results when no digit follows the sign directly, as in "- 5", or
    // when the number is too large.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"", INT_NULL},           {"12", 12},           {"  -17x", -17},    {"\t+5", 5},
        {"- 5", INT_NULL},        {"abc", INT_NULL},    {"+", INT_NULL},    {"007", 7},
        {"4294967295", INT_NULL}, {"2147483647", INT32_MAX}, {"-2147483647", -INT32_MAX},
        {"12 34", 12},            {"1.9", 1},
    };
    for(const Case& c : cases)
        EXPECT_EQ(TextToInt(c.text), c.expected) << "'" << c.text << "'";
    // The cast picks the overload for a character pointer.
    EXPECT_EQ(TextToInt((const char*)nullptr), INT_NULL);
}

TEST(XmlTextConversion, TextToInt16KeepsLowBits)
{
    // Only the low 16 bits are kept: 70000 - 65536 = 4464, and 32768 becomes -32768. This type has
    // no null value here, so unreadable text gives 0, the same as a real zero.
    struct Case {
        const char* text;
        int16 expected;
    } cases[] = {
        {"70000", 4464}, {"", 0}, {"x", 0}, {"-1", -1}, {"32767", 32767}, {"32768", -32768}, {"-300", -300},
    };
    for(const Case& c : cases)
        EXPECT_EQ(TextToInt16(c.text), c.expected) << "'" << c.text << "'";
    EXPECT_STREQ(Int16ToText(-32768).Begin(), "-32768");
    EXPECT_STREQ(Int16ToText(4464).Begin(), "4464");
}

TEST(XmlTextConversion, TextToInt64)
{
    // Running out of range gives the null value and not a wrapped number: 18446744073709551615
    // would otherwise come out as -1.
    struct Case {
        const char* text;
        int64 expected;
    } cases[] = {
        {"", INT64_NULL},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775807", -INT64_MAX},
        {"18446744073709551615", INT64_NULL},
        {"\x80\xff 12", 12}, // bytes 128..255 are skipped like spaces
        {" -40000000000z", -40000000000LL},
        {"x1", INT64_NULL},
    };
    for(const Case& c : cases)
        EXPECT_EQ(TextToInt64(c.text), c.expected) << "'" << c.text << "'";
}

TEST(XmlTextConversion, TextToDouble)
{
    // Comma and point both serve as the decimal sign, and at least one digit is needed on either
    // side of it. An exponent without digits is dropped, so "1.5e" is 1.5, while spaces before its
    // digits are skipped, so "1e 2" is 100. Too large gives infinity, too small gives 0.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"3,5", 3.5},     {"3.5", 3.5},      {"", DOUBLE_NULL},  {"abc", DOUBLE_NULL}, {".", DOUBLE_NULL},
        {"e5", DOUBLE_NULL}, {"-", DOUBLE_NULL}, {".5", 0.5},    {",25", 0.25},        {"-2.50", -2.5},
        {"1e3", 1000},    {"1.5e", 1.5},     {"2.5E+1", 25},     {"1e-2", 0.01},       {"1e 2", 100},
        {"100.00", 100},  {"100.5", 100.5},  {"0.001", 0.001},   {"5.", 5},            {" +7x", 7},
        {"1e400", HUGE_VAL}, {"1e-400", 0},
    };
    for(const Case& c : cases)
        EXPECT_EQ(TextToDouble(c.text), c.expected) << "'" << c.text << "'";
}

TEST(XmlTextConversion, NullNumbersGiveEmptyText)
{
    // The way back fits this: an empty text reads as the null value, so null numbers survive
    // storing and loading.
    EXPECT_TRUE(IntToText(INT_NULL).IsEmpty());
    EXPECT_TRUE(Int64ToText(INT64_NULL).IsEmpty());
    EXPECT_TRUE(DoubleToText(DOUBLE_NULL).IsEmpty());
}

TEST(XmlTextConversion, DateToCompactText)
{
    // The year has at least four digits, month and day always two, with nothing between them. A
    // year of five digits simply makes the text longer, and the Null date follows the same pattern
    // with -32768, 00 and 00.
    struct Case {
        Date date;
        const char* text;
    } cases[] = {
        {Date(2024, 2, 29), "20240229"},
        {Date(5, 1, 2), "00050102"},
        {Date(12345, 11, 30), "123451130"},
        {Date(), "-327680000"},
    };
    for(const Case& c : cases)
        EXPECT_STREQ(DateToCompactText(c.date).Begin(), c.text);
}

TEST(XmlTextConversion, CompactTextToDate)
{
    // The text is cut by position: four characters for the year, two for the month, the rest for
    // the day. So " 99912 31" is year 999, month 12, day 31, and "-327680000" fails because its
    // month reads 68. A day of 515 becomes 515 - 512 = 3.
    struct Case {
        const char* text;
        Date expected;
    } cases[] = {
        {"20240229", Date(2024, 2, 29)}, // leap year
        {"20230229", Date()},            // not a leap year
        {"2024031", Date(2024, 3, 1)},   // one day digit
        {"202403", Date()},              // six characters
        {"", Date()},
        {"202403515", Date(2024, 3, 3)}, // 515 keeps its low byte, 3
        {"-327680000", Date()},          // the Null date's own text
        {"2024aa01", Date()},
        {"20241301", Date()},
        {" 99912 31", Date(999, 12, 31)},
    };
    for(const Case& c : cases)
        EXPECT_EQ(CompactTextToDate(c.text), c.expected) << "'" << c.text << "'";
}

TEST(XmlTextConversion, TimeCompactText)
{
    EXPECT_STREQ(TimeToCompactText(Time(2024, 3, 5, 7, 8, 9)).Begin(), "20240305T07:08:09");
    EXPECT_STREQ(TimeToCompactText(Time()).Begin(), "-327680000T00:00:00");

    // One bad part, in the date or in the time of day, makes the whole result Null; nothing is
    // carried over, so 24:00:00 does not become the next day. The seconds may have one digit but
    // must be present.
    struct Case {
        const char* text;
        Time expected;
    } cases[] = {
        {"20240305T07:08:09", Time(2024, 3, 5, 7, 8, 9)},
        {"20240305 07-08-09", Time(2024, 3, 5, 7, 8, 9)}, // separators are not examined
        {"20240305T07:08", Time()},                       // no seconds
        {"20240305T07:08:5", Time(2024, 3, 5, 7, 8, 5)},
        {"20240305T24:00:00", Time()},
        {"20240305T23:60:00", Time()},
        {"20230229T01:00:00", Time()},
        {"-327680000T00:00:00", Time()},
        {"", Time()},
    };
    for(const Case& c : cases)
        EXPECT_TRUE(SameTime(CompactTextToTime(c.text), c.expected)) << "'" << c.text << "'";

    // The last second of a year has the highest value in every field but the year, and must come
    // back without a carry.
    Time t(1999, 12, 31, 23, 59, 59);
    EXPECT_TRUE(SameTime(CompactTextToTime(TimeToCompactText(t)), t));
}

// Attribute form -------------------------------------------------------------------------

TEST(XmlizeBasic, StoresExactAttributeText)
{
    EXPECT_STREQ(StoredValue(42).Begin(), "42");
    EXPECT_STREQ(StoredValue(-7).Begin(), "-7");
    EXPECT_STREQ(StoredValue(INT_NULL).Begin(), "");
    // The cast selects the 64-bit form; the number is too large for an int.
    EXPECT_STREQ(StoredValue((int64)-40000000000LL).Begin(), "-40000000000");
    // The attribute is written even for a null number. StoredValue counts one attribute, and its
    // text is empty.
    EXPECT_STREQ(StoredValue(INT64_NULL).Begin(), "");
    EXPECT_STREQ(StoredValue(3.5).Begin(), "3.5");
    EXPECT_STREQ(StoredValue(DOUBLE_NULL).Begin(), "");
    EXPECT_STREQ(StoredValue(true).Begin(), "1");
    EXPECT_STREQ(StoredValue(false).Begin(), "0");
    EXPECT_STREQ(StoredValue(Date(2024, 2, 29)).Begin(), "20240229");
    // A Null date or time is not stored as empty text, unlike the numbers, but as its own digits.
    EXPECT_STREQ(StoredValue(Date()).Begin(), "-327680000");
    EXPECT_STREQ(StoredValue(Time(2024, 3, 5, 7, 8, 9)).Begin(), "20240305T07:08:09");
    EXPECT_STREQ(StoredValue(Time()).Begin(), "-327680000T00:00:00");
}

TEST(XmlizeBasic, StoreThenLoadGivesTheValueBack)
{
    int ints[] = {0, 1, -1, INT32_MAX, -INT32_MAX, INT_NULL};
    for(int x : ints)
        EXPECT_EQ(Loaded<int>(StoredValue(x).Begin()), x);
    int64 longs[] = {0, INT64_MAX, -INT64_MAX, INT64_NULL};
    for(int64 x : longs)
        EXPECT_EQ(Loaded<int64>(StoredValue(x).Begin()), x);
    // The very small and very large numbers need an exponent in the text, and the comparison is
    // exact, so no digit may be lost on the way.
    double doubles[] = {0, 3.5, -1e-300, 1.25e200, DOUBLE_NULL};
    for(double x : doubles)
        EXPECT_EQ(Loaded<double>(StoredValue(x).Begin()), x);
    for(bool x : {true, false})
        EXPECT_EQ(Loaded<bool>(StoredValue(x).Begin()), x);
    // The Null date passes through the text "-327680000", which is no valid date and therefore
    // loads as Null again.
    Date dates[] = {Date(2024, 2, 29), Date(1, 1, 1), Date()};
    for(Date x : dates)
        EXPECT_EQ(Loaded<Date>(StoredValue(x).Begin()), x);
    Time times[] = {Time(2024, 3, 5, 7, 8, 9), Time(2000, 1, 1), Time()};
    for(Time x : times)
        EXPECT_TRUE(SameTime(Loaded<Time>(StoredValue(x).Begin()), x));
}

TEST(XmlizeBasic, NodeWithoutAttributesLoadsNull)
{
    EXPECT_EQ(Loaded<int>(nullptr), INT_NULL);
    EXPECT_EQ(Loaded<int64>(nullptr), INT64_NULL);
    EXPECT_EQ(Loaded<double>(nullptr), DOUBLE_NULL);
    // A bool has no null value, so a missing attribute counts as false.
    EXPECT_FALSE(Loaded<bool>(nullptr));
    EXPECT_TRUE(Loaded<Date>(nullptr).IsNull());
    EXPECT_TRUE(Loaded<Time>(nullptr).IsNull());
}

TEST(XmlizeBasic, BadTextLoadsNull)
{
    // None of these texts has a digit where a number may begin; in "- 1" a space separates the
    // sign from the digit.
    const char* texts[] = {"", "x", "- 1", "garbage"};
    for(const char* t : texts) {
        EXPECT_EQ(Loaded<int>(t), INT_NULL) << t;
        EXPECT_EQ(Loaded<int64>(t), INT64_NULL) << t;
        EXPECT_EQ(Loaded<double>(t), DOUBLE_NULL) << t;
        EXPECT_TRUE(Loaded<Date>(t).IsNull()) << t;
        EXPECT_TRUE(Loaded<Time>(t).IsNull()) << t;
    }
    // Lenient loading also means that a usable beginning is enough: the comma is taken as the
    // decimal sign, and the letters after 12 are ignored.
    EXPECT_EQ(Loaded<double>("3,5"), 3.5);
    EXPECT_EQ(Loaded<int>("12abc"), 12);
}

TEST(XmlizeBasic, OnlyTheOneCharacterTextOneLoadsTrue)
{
    // The text is compared as a whole and not read as a number, so "01" and "1 " are false. A null
    // text leaves the attribute out.
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"1", true}, {"0", false}, {"true", false}, {"01", false}, {"1 ", false},
        {" 1", false}, {"2", false}, {"", false}, {nullptr, false},
    };
    for(const Case& c : cases) {
        ValueNode n(c.text);
        XmlizeIo io = n.Loading();
        bool b = !c.expected; // must be overwritten
        Xmlize(io, b);
        EXPECT_EQ(b, c.expected) << (c.text ? c.text : "(absent)");
    }
}

TEST(XmlizeBasic, AttributeChainsMembersOnOneNode)
{
    XmlNode node;
    XmlizeIo io(node, false, Value(77));
    int x = 3;
    int64 y = INT64_NULL;
    double z = -0.5;
    // Each call returns a context for the same node, with the same direction and the same context
    // value, so the members of a struct can be written in one chain. The order of the calls is the
    // order of the attributes.
    XmlizeIo last = io.Attribute("x", x).Attribute("y", y).Attribute("z", z);
    EXPECT_EQ(&last.Node(), &node);
    EXPECT_FALSE(last.IsLoading());
    EXPECT_EQ(last.GetContext().ToInt(), 77);
    ASSERT_EQ(node.GetAttributeCount(), 3);
    EXPECT_STREQ(node.GetAttributeName(0).Begin(), "x");
    EXPECT_STREQ(node.GetAttributeValue(0).Begin(), "3");
    EXPECT_STREQ(node.GetAttributeValue(1).Begin(), "");
    EXPECT_STREQ(node.GetAttributeValue(2).Begin(), "-0.5");

    // Every variable starts with something other than the expected result, so an Attribute call
    // that wrote nothing would be noticed.
    int lx = 0;
    int64 ly = 5;
    double lz = 0;
    int missing = 0;
    XmlizeIo in(node, true);
    // The name "w" was never stored; loading it still writes to the variable and replaces the 0 by
    // the null value.
    in.Attribute("x", lx).Attribute("y", ly).Attribute("z", lz).Attribute("w", missing);
    EXPECT_EQ(lx, 3);
    EXPECT_EQ(ly, INT64_NULL);
    EXPECT_EQ(lz, -0.5);
    EXPECT_EQ(missing, INT_NULL);
}

TEST(XmlizeBasic, NestedContextKeepsDirectionAndContext)
{
    XmlNode root;
    XmlizeIo io(root, true, Value("ctx"));
    XmlNode& child = root.AddChild("item");
    // At returns a new context for the child and leaves the old one on its own node, so the caller
    // can continue there after the nested part.
    XmlizeIo nested = io.At(child);
    EXPECT_EQ(&nested.Node(), &child);
    EXPECT_TRUE(nested.IsLoading());
    EXPECT_STREQ(nested.GetContext().GetString().Begin(), "ctx");
    EXPECT_EQ(&io.Node(), &root);
}

// Text form ------------------------------------------------------------------------------

TEST(XmlizeText, StringGoesToTheFirstTextChild)
{
    XmlNode node;
    node.AddChild("element");
    XmlizeIo out(node, false);
    String s = "first";
    // The element at index 0 is passed over. No text child exists yet, so this first store adds
    // one behind it.
    Xmlize(out, s);
    s = "second";
    // The second store finds that text child and replaces its content, so the count stays at 2.
    Xmlize(out, s);
    ASSERT_EQ(node.GetCount(), 2);
    EXPECT_EQ(node[0].GetKind(), XML_ELEMENT);
    EXPECT_EQ(node[1].GetKind(), XML_TEXT);
    EXPECT_STREQ(node[1].GetText().Begin(), "second");

    node.AddText("later text");
    s = "third";
    Xmlize(out, s);
    EXPECT_STREQ(node[1].GetText().Begin(), "third");
    EXPECT_STREQ(node[2].GetText().Begin(), "later text"); // further text children untouched

    // Loading follows the same rule as storing: it takes the first text child, not the element
    // before it and not the text after it.
    XmlizeIo in(node, true);
    String loaded = "stale";
    Xmlize(in, loaded);
    EXPECT_STREQ(loaded.Begin(), "third");
}

TEST(XmlizeText, NodeWithoutTextLoadsEmpty)
{
    XmlNode node;
    // The text belongs to the child element; only direct children of the node are looked at.
    node.AddChild("a").AddText("inner text is not ours");
    node.Children().SetCount(2); // an unfilled node is not a text node either
    XmlizeIo in(node, true);
    // A node without text must clear the target, not leave the old content in it.
    String s = "stale";
    Xmlize(in, s);
    EXPECT_TRUE(s.IsEmpty());
    WString w(u"stale", 5);
    Xmlize(in, w);
    EXPECT_TRUE(w.IsEmpty());
}

TEST(XmlizeText, WStringTravelsAsUtf8)
{
    // One unit for each encoded length, and a surrogate pair: D83D and DE00 together are U+1F600.
    // In UTF-8 this makes 1 + 2 + 3 + 4 = 10 bytes.
    const wchar16 units[] = {'a', 0xE4, 0x20AC, 0xD83D, 0xDE00};
    WString w(units, 5);
    XmlNode node;
    XmlizeIo out(node, false);
    Xmlize(out, w);
    ASSERT_EQ(node.GetCount(), 1);
    // A surrogate pair is its character's own four bytes; decoding gives the pair back.
    const char utf8[] = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(node[0].GetText().GetLength(), (int)sizeof utf8 - 1);
    EXPECT_STREQ(node[0].GetText().Begin(), utf8);

    XmlizeIo in(node, true);
    WString back;
    Xmlize(in, back);
    EXPECT_TRUE(back == w);

    // Stored as it once was, each unit of the pair in three bytes of its own: read the same.
    XmlNode old;
    // ED A0 BD is the unit D83D encoded alone and ED B8 80 is DE00. The decoder has to accept both
    // and put out the same two units as for the four-byte form.
    old.AddText("a\xC3\xA4\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80");
    XmlizeIo in_old(old, true);
    WString from_old;
    Xmlize(in_old, from_old);
    EXPECT_TRUE(from_old == w);
}

// Errors ---------------------------------------------------------------------------------

TEST(XmlError, IsAnExcCarryingItsMessage)
{
    static_assert(std::is_base_of_v<Exc, XmlError>);
    static_assert(sizeof(XmlError) == sizeof(String), "adds nothing to its message");
    // The empty message is included: an exception without text must still be caught and give an
    // empty text.
    const char* messages[] = {"invalid Value type", "xmlize serialized_binary Error", ""};
    for(const char* m : messages) {
        try {
            throw XmlError(m);
        }
        catch(const Exc& e) {
            EXPECT_STREQ(e.Begin(), m);
            continue;
        }
        ADD_FAILURE() << "not caught as Exc";
    }
    XmlError e(String("from a String"));
    // Binds to the message without copying it, so code that expects a String can be given the
    // exception directly.
    const String& text = e;
    EXPECT_STREQ(text.Begin(), "from a String");
}

// Value seams ----------------------------------------------------------------------------

TEST(XmlizeValueSeam, InPlaceRecordsStoreAndLoadTheirPayload)
{
    // Each row holds a Value whose payload lies in the Value itself, with the attribute text
    // expected for it; 1 << 40 is 1099511627776, which needs the 64-bit form.
    struct Case {
        Value v;
        const char* text;
    } cases[] = {
        {Value(42), "42"},
        {Value(2.5), "2.5"},
        {Value((int64)1 << 40), "1099511627776"},
        {Value(true), "1"},
        {Value(Date(2024, 2, 29)), "20240229"},
        {Value(Time(2024, 3, 5, 7, 8, 9)), "20240305T07:08:09"},
    };
    for(Case& c : cases) {
        int type_byte = c.v.GetTypeByte();
        // The type byte is the index into the table of operations, so the entry must exist before
        // anything is called through it.
        const ValueOps* ops = value_ops_table[type_byte];
        ASSERT_NE(ops, nullptr);
        XmlNode node;
        XmlizeIo out(node, false);
        // Called through the table, the payload takes the same attribute form as the plain type
        // does.
        ops->Xmlize(&c.v, out);
        EXPECT_STREQ(node.GetAttribute("value").Begin(), c.text) << "type byte " << type_byte;

        // Load into a Value of the same type holding something else.
        Value target = c.v;
        // Clears the first 8 bytes, which hold the payload, and leaves the type byte. The equality
        // below then holds only if loading has written the payload back, and the type byte must be
        // as before.
        std::memset(const_cast<byte*>(target.Raw()), 0, 8);
        XmlizeIo in(node, true);
        ops->Xmlize(&target, in);
        EXPECT_TRUE(target == c.v) << "type byte " << type_byte;
        EXPECT_EQ(target.GetTypeByte(), type_byte);
    }
    // The other slots of the records are kept.
    EXPECT_STREQ(Value(42).ToString().Begin(), "42");
    EXPECT_TRUE(Value(INT_NULL).IsNull());
}

TEST(XmlizeValueSeam, StringFormAndRepresentations)
{
    Value s("text value");
    XmlNode node;
    XmlizeIo out(node, false);
    // Entry 0 serves Values that hold a String. Their content goes into a text child and not into
    // the attribute "value".
    value_ops_table[0]->Xmlize(&s, out);
    ASSERT_EQ(node.GetCount(), 1);
    EXPECT_STREQ(node[0].GetText().Begin(), "text value");

    // A default Value is enough as the target here, since loading through entry 0 gives it its
    // String.
    Value loaded;
    XmlizeIo in(node, true);
    value_ops_table[0]->Xmlize(&loaded, in);
    EXPECT_STREQ(loaded.GetString().Begin(), "text value");

    // Both mappings must be in place before use; the WString below is reached through its
    // representation, not through a table entry chosen by type byte.
    ASSERT_NE(ValueMappingHooks<WString>::xmlize, nullptr);
    ASSERT_NE(ValueMappingHooks<String>::xmlize, nullptr);
    const wchar16 units[] = {0xE9, 'x'};
    Value w(WString(units, 2));
    XmlNode wnode;
    XmlizeIo wout(wnode, false);
    // The representation writes the WString as UTF-8, so the unit E9 becomes the two bytes C3 A9.
    w.GetRep()->Xmlize(wout);
    ASSERT_EQ(wnode.GetCount(), 1);
    EXPECT_STREQ(wnode[0].GetText().Begin(), "\xC3\xA9x");

    // An error Value also has a representation, and what it stores is its message, as a text
    // child.
    Value error = ErrorValue("broken");
    XmlNode enode;
    XmlizeIo eout(enode, false);
    error.GetRep()->Xmlize(eout);
    ASSERT_EQ(enode.GetCount(), 1);
    EXPECT_STREQ(enode[0].GetText().Begin(), "broken");
}
