// Offers and the text formats, with a stand-in for the window system: which format an offer
// takes, when it fetches, and what this process answers itself.
#include "ctrl/clip/clipboard.h"
#include "ctrl/clip/text_formats.h"
#include "ctrl/tree/ctrl_class.h"
#include "foundation/charset.h"
#include "tests/ctrl/support/test_platform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Qor;

namespace {

// Another program's selection: formats with their data; a format mapped to "<refuse>" is
// listed but refused when asked.
struct FakePeer {
    static inline std::map<std::string, std::string> formats;
    static inline std::vector<std::string> reads;
    static inline std::vector<int> claims;

    // The kind is ignored, so clipboard, primary and drag offers all look at the same table. A
    // format mapped to "<refuse>" counts as present here and fails later in Read, which lets a
    // test tell being listed from being readable.
    static bool HasFormat(int, const String& f) { return formats.count(f.Begin()) > 0; }
    static bool Read(int, const String& f, String& data)
    {
        // Noted before the lookup, so refused and missing formats are recorded too. An empty log
        // therefore proves that no data was asked for at all.
        reads.push_back(f.Begin());
        auto it = formats.find(f.Begin());
        if(it == formats.end() || it->second == "<refuse>")
            return false;
        // The size is passed on because the data may hold zero bytes, as text/unicode does; a
        // plain C string would end at the first one.
        data = String(it->second.data(), (int)it->second.size());
        return true;
    }
    static void Claim(int kind) { claims.push_back(kind); }
};

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The peer's tables are static and outlive each test object, as do this process's own
        // clipboard and primary selection, so all of them are emptied before a test starts.
        FakePeer::formats.clear();
        FakePeer::reads.clear();
        FakePeer::claims.clear();
        ClearClipboard();
        DropPrimarySelection();
    }
    void TearDown() override
    {
        ClearClipboard();
        DropPrimarySelection();
        // The drop types are global too. An entry left over from the drag test would make that
        // format look available to a later drag offer.
        GetDropTypes().Clear();
    }
    // The peer; with local_source this process runs the drag and renders its data itself.
    struct Peer : Platform {
        bool local_source = false;
        bool HasFormat(int kind, const String& f) override { return FakePeer::HasFormat(kind, f); }
        bool Read(int kind, const String& f, String& data) override { return FakePeer::Read(kind, f, data); }
        void Claim(int kind) override { FakePeer::Claim(kind); }
        bool GetLocalDragData(const String& f, String& data) override
        {
            if(!local_source)
                return false;
            // The answer names the format it was asked for, so a test can see under which name a
            // request arrived here.
            data = "local " + f;
            return true;
        }
    } peer;
    // Declared after peer because it refers to it: members are destroyed in reverse order, so peer
    // outlives the scope that installed it.
    QorTest::PlatformScope installed{ peer };
};

TEST(TransferItem, RendersPlainByDefault)
{
    EXPECT_EQ(RenderPlain(Value()), "");
    EXPECT_EQ(RenderPlain(Value(String("abc"))), "abc");
    EXPECT_EQ(RenderPlain(Value(42)), "42");
    EXPECT_EQ(TransferItem("x").Render(), "x");
    // The null second argument leaves the rendering to the plain default, so the number 7 comes
    // out as the text "7".
    EXPECT_EQ(TransferItem(Value(7), nullptr).Render(), "7");
    EXPECT_EQ(TransferItem().Render(), "");
    TransferOffer o;
    EXPECT_EQ(o.kind, TRANSFER_CLIPBOARD);
    EXPECT_TRUE(o.fetch_on_accept);
    EXPECT_FALSE(o.accepted);
}

TEST_F(TransferTest, AcceptTakesFirstAvailableAndFetchesOnce)
{
    FakePeer::formats["text/plain"] = "plain";
    TransferOffer o;
    // image/png is not on offer and the empty entry between the two semicolons is skipped, so the
    // third entry is the one taken.
    EXPECT_TRUE(o.Accept("image/png;;text/plain"));
    EXPECT_EQ(o.GetFormat(), "text/plain");
    EXPECT_EQ(o.GetData(), "plain");
    EXPECT_TRUE(o.Accept("image/png;text/plain"));
    EXPECT_EQ(FakePeer::reads, std::vector<std::string>{ "text/plain" }) << "the second accept reads nothing";
    // The answer concerns the list just given: the text accepted earlier does not make a list
    // without an available format succeed.
    EXPECT_FALSE(o.Accept("image/png"));
}

TEST_F(TransferTest, OfferThatDoesNotFetchIsOnlyMarked)
{
    FakePeer::formats["STRING"] = "s";
    TransferOffer o;
    o.fetch_on_accept = false;
    // With fetching off, Accept answers false even though the format is there. The match shows
    // only in IsAccepted, while format and data stay unset, so code that runs in this mode has to
    // ask IsAccepted and not rely on the result.
    EXPECT_FALSE(o.Accept("STRING"));
    EXPECT_TRUE(o.IsAccepted());
    EXPECT_EQ(o.GetFormat(), "");
    EXPECT_TRUE(FakePeer::reads.empty());
}

TEST_F(TransferTest, RefusedFormatIsPassedOverForTheNext)
{
    FakePeer::formats["UTF8_STRING"] = "<refuse>";
    FakePeer::formats["STRING"] = "caf\xe9";
    TransferOffer o;
    // Being listed is not enough: the read fails, and the offer stays unaccepted instead of
    // holding a format without data.
    EXPECT_FALSE(o.Accept("UTF8_STRING"));
    EXPECT_FALSE(o.IsAccepted());
    // The failed attempt does not spoil the offer. ReadOfferText settles on STRING, whose single
    // byte E9 is an e with acute accent in ISO 8859-1 and becomes C3 A9 in UTF-8.
    EXPECT_EQ(EncodeUtf8(ReadOfferText(o)), "caf\xc3\xa9");
    EXPECT_EQ(o.GetFormat(), "STRING");
}

TEST_F(TransferTest, PasteReadsEveryTextFormat)
{
    struct Case {
        const char* format;
        // Not a C string, since the text/unicode row holds zero bytes. Its seven bytes are the
        // units 00E9, 0074 and 00E9, low byte first, and one stray byte.
        std::string bytes;
    } cases[] = {
        { "UTF8_STRING", "\xc3\xa9t\xc3\xa9" },
        { "text/unicode", std::string("\xe9\0t\0\xe9\0!", 7) }, // the odd last byte is dropped
        { "STRING", "\xe9t\xe9" },
        { "text/plain", "\xe9t\xe9" },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Emptied in each round so that a single format is on offer and the reader cannot fall
        // back on one from an earlier row.
        FakePeer::formats.clear();
        FakePeer::formats[c.format] = c.bytes;
        EXPECT_TRUE(IsClipboardTextAvailable());
        EXPECT_EQ(EncodeUtf8(ReadClipboardText()), "\xc3\xa9t\xc3\xa9");
    }
    FakePeer::formats.clear();
    EXPECT_FALSE(IsClipboardTextAvailable());
    EXPECT_EQ(ReadClipboardText(), WString());
}

TEST_F(TransferTest, FilesAreAskedForAsUriList)
{
    FakePeer::formats["text/uri-list"] = "file:///tmp/a\r\n";
    TransferOffer o;
    // "files" is an alias. Asking and accepting both translate it to text/uri-list, the name that
    // ends up in the read log.
    EXPECT_TRUE(o.IsAvailable("files"));
    EXPECT_TRUE(o.Accept("files"));
    EXPECT_EQ(o.GetData(), "file:///tmp/a\r\n");
    EXPECT_EQ(FakePeer::reads, std::vector<std::string>{ "text/uri-list" });
}

TEST_F(TransferTest, OwnClipboardAnswersWithoutTheWindowSystem)
{
    AppendClipboardText(DecodeUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(FakePeer::claims, std::vector<int>{ TRANSFER_CLIPBOARD });
    EXPECT_EQ(GetClipboardItems().GetKeys(), Vector<String>{ "UTF8_STRING" });
    EXPECT_TRUE(IsClipboardTextAvailable());
    EXPECT_EQ(EncodeUtf8(ReadClipboardText()), "\xc3\xa9t\xc3\xa9");
    TransferOffer o;
    // The clipboard holds UTF8_STRING alone, and no other text format is derived from it when an
    // offer asks.
    EXPECT_FALSE(o.IsAvailable("STRING"));
    // Empty entries in the list are ignored, so the value is filed under x-a and x-b. With
    // UTF8_STRING from before that makes three items.
    AppendClipboard(";x-a;;x-b", Value(5), nullptr);
    EXPECT_EQ(GetClipboardItems().GetCount(), 3);
    EXPECT_TRUE(o.Accept("x-b"));
    EXPECT_EQ(o.GetData(), "5");
    EXPECT_TRUE(FakePeer::reads.empty());
    ClearClipboard();
    EXPECT_TRUE(GetClipboardItems().IsEmpty());
}

struct TextOwner : Ctrl {
    WString text;
    // Works from the text as it is at the moment of the request; nothing is rendered in advance
    // when the selection is set.
    String RenderSelectionData(const String& format) const override { return RenderTextFormat(text, format); }
};

TEST_F(TransferTest, PrimaryIsRenderedByItsLiveControl)
{
    // The peer offers a different text, so the result shows which of the two sources answered.
    FakePeer::formats["UTF8_STRING"] = "theirs";
    {
        TextOwner owner;
        owner.text = "ours";
        SetPrimarySelection(&owner, ClipboardTextFormats());
        EXPECT_EQ(FakePeer::claims, std::vector<int>{ TRANSFER_PRIMARY });
        TransferOffer& o = GetPrimaryOffer();
        EXPECT_EQ(o.kind, TRANSFER_PRIMARY);
        EXPECT_TRUE(o.AcceptText());
        // STRING heads the list from ClipboardTextFormats and the owner can render it, so it wins
        // over the formats after it.
        EXPECT_EQ(o.GetFormat(), "STRING");
        EXPECT_EQ(ReadOfferText(GetPrimaryOffer()), WString("ours"));
        EXPECT_TRUE(FakePeer::reads.empty());
    }
    // Its control is gone: the primary selection is read from the window system again.
    EXPECT_EQ(ReadOfferText(GetPrimaryOffer()), WString("theirs"));
}

TEST_F(TransferTest, DragOfferUsesDropTypesAndLocalSource)
{
    // For a drag, the formats on offer come from the drop types: the peer lists nothing here, and
    // "files" is still available through its translated name.
    GetDropTypes().FindAdd("text/uri-list");
    TransferOffer o;
    o.kind = TRANSFER_DRAG;
    EXPECT_TRUE(o.IsAvailable("files"));
    EXPECT_FALSE(o.IsAvailable("STRING"));
    // From here on GetLocalDragData supplies the data, so accepting leaves the peer's read log
    // empty.
    peer.local_source = true;
    EXPECT_TRUE(o.Accept("files"));
    EXPECT_EQ(o.GetData(), "local text/uri-list");
    EXPECT_TRUE(FakePeer::reads.empty());
}

TEST(TextFormats, BytesOfEachFormat)
{
    WString text = DecodeUtf8("a\xc3\xa9\xe2\x98\x83");
    // Two bytes for each unit, low byte first, with no byte order mark in front and no terminator
    // behind: two letters give four bytes.
    EXPECT_EQ(EncodeUnicodeText("ab"), String("a\0b\0", 4));
    EXPECT_EQ(RenderTextFormat(text, "UTF8_STRING"), "a\xc3\xa9\xe2\x98\x83");
    EXPECT_EQ(RenderTextFormat(text, "text/unicode"), String("a\0\xe9\0\x03\x26", 6));
    // E9 is the ISO 8859-1 code of the second character. The third, U+2603, has none there and is
    // replaced by 1F.
    EXPECT_EQ(RenderTextFormat(text, "STRING"), "a\xe9\x1f");
    EXPECT_EQ(RenderTextFormat(text, "text/plain"), "a\xe9\x1f");
    EXPECT_EQ(RenderTextFormat(text, "image/png"), "");
    // These two formats can hold all three characters, so they survive the round trip; STRING and
    // text/plain have already lost the third.
    for(const char* f : { "UTF8_STRING", "text/unicode" })
        EXPECT_EQ(DecodeTextFormat(RenderTextFormat(text, f), f), text) << f;
    EXPECT_STREQ(ClipboardTextFormats(), "STRING;UTF8_STRING;text/plain;text/unicode");
}

// Characters beyond U+FFFF go out in UTF8_STRING as their four bytes and in text/unicode as the
// pair; the six bytes an older program offers read as the pair too.
TEST(TextFormats, CharactersBeyondTheBasicPlane)
{
    WString text = DecodeUtf8("a\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    // One unit for the letter and a surrogate pair for each of U+1F600 and U+10FFFF: 1 + 2 + 2 =
    // 5.
    ASSERT_EQ(text.GetLength(), 5);
    EXPECT_EQ(RenderTextFormat(text, "UTF8_STRING"), "a\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(RenderTextFormat(text, "text/unicode"), String("a\0\x3D\xD8\x00\xDE\xFF\xDB\xFF\xDF", 10));
    // The replacement is made for each unit, not for each character, so two characters leave four
    // 1F bytes.
    EXPECT_EQ(RenderTextFormat(text, "STRING"), "a\x1f\x1f\x1f\x1f"); // ISO 8859-1 holds none of them
    for(const char* f : { "UTF8_STRING", "text/unicode" })
        EXPECT_EQ(DecodeTextFormat(RenderTextFormat(text, f), f), text) << f;
    // ED A0 BD and ED B8 80 are the halves D83D and DE00 written as three bytes each. The decoder
    // joins them into the same pair that F0 9F 98 80 gives, and takes the usual four-byte form in
    // the same text as well.
    EXPECT_EQ(DecodeTextFormat("a\xED\xA0\xBD\xED\xB8\x80\xF4\x8F\xBF\xBF", "UTF8_STRING"), text);
}

TEST(TextFormats, AddTextFormatsKeepsExistingItems)
{
    TransferFormatMap map;
    map.Add("UTF8_STRING", TransferItem("mine"));
    // UTF8_STRING is already there, so it keeps both its place and its data. The three missing
    // formats are added behind it, which makes four.
    AddTextFormats(map, DecodeUtf8("\xc3\xa9"));
    ASSERT_EQ(map.GetCount(), 4);
    EXPECT_EQ(map.GetKey(0), "UTF8_STRING");
    EXPECT_EQ(map.Get("UTF8_STRING").Render(), "mine");
    EXPECT_EQ(map.GetKey(1), "STRING");
    EXPECT_EQ(map.Get("STRING").Render(), "\xe9");
    EXPECT_EQ(map.Get("text/plain").Render(), "\xe9");
    EXPECT_EQ(map.Get("text/unicode").Render(), String("\xe9\0", 2));
}

} // namespace
