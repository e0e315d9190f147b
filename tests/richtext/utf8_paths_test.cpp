// Characters beyond U+FFFF on every path of rich text that reads or writes UTF-8 itself:
// each text written by one path reads back by another as the pair, Qtf written today holds
// the standard four bytes, and the six-byte form older files hold still reads.
#include "foundation/charset.h"
#include "foundation/charset_utf8.h"
#include "richtext/qtf/qtf_reader.h"
#include "richtext/qtf/qtf_writer.h"
#include "tests/richtext/qtf_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Qor {
namespace {

// The explicit length carries a pair over as its two units: U+1F600 arrives as D83D DE00.
WString Units(const std::u16string& s) { return WString((const wchar16*)s.data(), (int)s.size()); }

std::string Bytes(const String& s) { return std::string(s.Begin(), s.GetLength()); }

// 😀, U+10000, U+10FFFF and U+1D11E alone, in runs, among other characters, and where the
// reader's block of 256 units fills up between the two units of a pair.
std::u16string Texts(int i)
{
    // Counting from the first unit, 255 letters put the first half of U+1F600 at index 255 and its
    // second half at 256, across the block's edge. With 254 letters the first pair ends exactly at
    // the edge and the next one opens a new block.
    static const std::u16string texts[] = {
        u"\U0001F600",
        u"a\U0001F600b",
        u"\U00010000",
        u"x\U0010FFFF",
        u"\U0001D11E clef",
        u"\U0001F600\U0001F600\U0001D11E\U00010000\U0010FFFF",
        u"\u00E9\u20AC\U0001F600\u00E9",
        u"[*`&]\U0001F600:",
        std::u16string(255, u'a') + u"\U0001F600" + std::u16string(300, u'b') + u"\U0001D11E",
        std::u16string(254, u'a') + u"\U0001F600\U0001F600",
    };
    // An empty text marks the end for the loop that counts t upward, so an empty entry inside the
    // table would cut off the ones after it.
    return i < (int)std::size(texts) ? texts[i] : std::u16string();
}

// A surrogate written as three bytes of its own starts with ED and then A0 to BF, as D83D gives ED
// A0 BD. Ordinary characters under ED stop at 9F (U+D7FF is ED 9F BF), so two bytes are enough to
// tell. The casts matter where char is signed.
bool HoldsSurrogateBytes(const String& s)
{
    for(int i = 0; i + 1 < s.GetLength(); i++)
        if((byte)s[i] == 0xED && (byte)s[i + 1] >= 0xA0)
            return true;
    return false;
}

WString PlainText(const RichText& doc) { return doc.GetPlainText(); }

TEST(RichTextUtf8Paths, EveryPathGivesThePairBackAndWritesFourBytes)
{
    struct Path {
        const char* name;
        std::function<String(const WString&)> write;
        std::function<WString(const String&)> read;
        // False leaves only the round trip to check: the six-byte row produces surrogate bytes on
        // purpose, and the iso8859-2 row writes codes in place of the UTF-8 bytes.
        bool outside; // what it writes leaves the program: the standard four bytes
    } paths[] = {
        { "EscapeQtfText", [](const WString& w) { return EscapeQtfText(EncodeUtf8(w).Begin()); },
          [](const String& q) { return PlainText(ReadQtfDocument(q.Begin())); }, true },
        { "EscapeQtfTextWithTabs", [](const WString& w) { return EscapeQtfTextWithTabs(EncodeUtf8(w).Begin()); },
          [](const String& q) { return PlainText(ReadQtfDocument(q.Begin())); }, true },
        { "WriteQtfDocument",
          [](const WString& w) {
              // Escaping comes first so that a text such as "[*`&]" enters the document as
              // characters and not as markup; the writer under test then starts from a parsed
              // document.
              return WriteQtfDocument(ReadQtfDocument(EscapeQtfText(EncodeUtf8(w).Begin()).Begin()));
          },
          [](const String& q) { return PlainText(ReadQtfDocument(q.Begin())); }, true },
        { "WriteQtfDocument with line breaks",
          [](const WString& w) {
              // The check below looks for a pair's four bytes side by side, so a line break put
              // between them would fail this row.
              return WriteQtfDocument(ReadQtfDocument(EscapeQtfText(EncodeUtf8(w).Begin()).Begin()), CHARSET_UTF8,
                                      QTF_BODY | QTF_CRLF);
          },
          [](const String& q) { return PlainText(ReadQtfDocument(q.Begin())); }, true },
        // Older writers stored each unit of a pair in three bytes.
        { "six-byte Qtf", [](const WString& w) { return EncodeUtf8Units(w.Begin(), w.GetLength()); },
          [](const String& q) { return PlainText(ReadQtfDocument(EscapeQtfText(q.Begin()).Begin())); }, false },
        // A charset without the character writes codes.
        { "Qtf in iso8859-2",
          [](const WString& w) {
              return WriteQtfDocument(ReadQtfDocument(EscapeQtfText(EncodeUtf8(w).Begin()).Begin()),
                                      FindCharset("iso8859-2"));
          },
          [](const String& q) { return PlainText(ReadQtfDocument(q.Begin())); }, false },
        { "plain text of a document",
          [](const WString& w) {
              // The result is plain text, no longer Qtf, so it is decoded directly; the Qtf reader
              // would take its brackets for markup.
              return EncodeUtf8(ReadQtfDocument(EscapeQtfText(EncodeUtf8(w).Begin()).Begin()).GetPlainText());
          },
          [](const String& s) { return DecodeUtf8(s); }, true },
        { "access key in the text", [](const WString& w) { return EscapeQtfText(EncodeUtf8(w).Begin()); },
          [](const String& q) { return PlainText(ReadQtfDocument(q.Begin(), 'A')); }, true },
    };
    for(int t = 0; !Texts(t).empty(); t++) {
        WString text = Units(Texts(t));
        for(const Path& p : paths) {
            String written = p.write(text);
            EXPECT_EQ(QorTest::Utf8(p.read(written)), QorTest::Utf8(text)) << p.name << ", text " << t;
            if(p.outside) {
                EXPECT_FALSE(HoldsSurrogateBytes(written)) << p.name << ", text " << t;
                // Stopping one unit early keeps Mid(i, 2) a whole pair. Only a first half starts a
                // check, so second halves are passed over.
                for(int i = 0; i + 1 < text.GetLength(); i++) {
                    if(Utf16IsHighSurrogate(text[i])) {
                        // One match satisfies every repeat of the same pair; a lost repeat shows
                        // in the round trip above.
                        EXPECT_NE(Bytes(written).find(Bytes(EncodeUtf8(text.Mid(i, 2)))), std::string::npos)
                            << p.name << ", text " << t << ", unit " << i;
                    }
                }
            }
        }
    }
}

TEST(RichTextUtf8Paths, QtfWriterWritesTheFourBytesAndReadsTheSameDocumentBack)
{
    RichText doc = ReadQtfDocument("[* a\xF0\x9F\x98\x80]b&\xF0\x90\x80\x80");
    String qtf = WriteQtfDocument(doc);
    EXPECT_NE(Bytes(qtf).find("a\xF0\x9F\x98\x80"), std::string::npos) << Bytes(qtf);
    EXPECT_NE(Bytes(qtf).find("\xF0\x90\x80\x80"), std::string::npos) << Bytes(qtf);
    EXPECT_FALSE(HoldsSurrogateBytes(qtf)) << Bytes(qtf);
    RichText back = ReadQtfDocument(qtf.Begin());
    // Plain text drops the bold, so writing the document again and comparing the Qtf is what
    // catches a lost format.
    EXPECT_EQ(WriteQtfDocument(back), qtf);
    // The "&" of the source comes back as a line end. The literal is split because "\x80b" would
    // be taken as one longer hex escape.
    EXPECT_EQ(QorTest::Utf8(back.GetPlainText()), "a\xF0\x9F\x98\x80"
                                                  "b\n\xF0\x90\x80\x80");
}

// The six bytes ED A0 BD ED B8 80 are D83D and DE00, which join as 10000 + F400 + 200 = 1F600 in
// hex. The fourth case puts a six-byte form directly before a four-byte one, so the reader must
// change forms without a character between.
TEST(RichTextUtf8Paths, FourAndSixByteFormsReadAsThePair)
{
    struct Case {
        const char* qtf;
        std::u16string text;
    } cases[] = {
        { "\xF0\x9F\x98\x80", u"\U0001F600" },
        { "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600" },
        { "a\xF4\x8F\xBF\xBF"
          "b\xF0\x9D\x84\x9E",
          u"a\U0010FFFFb\U0001D11E" },
        { "\xED\xAF\xBF\xED\xBF\xBF\xF0\x90\x80\x80", u"\U0010FFFF\U00010000" },
        { "[* \xF0\x9F\x98\x80]", u"\U0001F600" },
    };
    // The inputs go in unescaped, so the last case also runs a pair through bold markup.
    for(const Case& c : cases)
        EXPECT_EQ(QorTest::Utf8(PlainText(ReadQtfDocument(c.qtf))), QorTest::Utf8(Units(c.text))) << c.qtf;
}

// The message quotes the input from the bad lead byte on, without the "a" before it; in the second
// case it runs on through "xy", though x cannot continue the sequence. F4 90 80 80 would be 110000
// in hex, and F0 8F BF BF spells FFFF, which fits in three bytes.
TEST(RichTextUtf8Paths, BrokenFourByteFormsStillShowTheError)
{
    struct Case {
        const char* qtf;
        const char* text;
    } cases[] = {
        { "a\xF0\x9F\x98", "ERROR: Invalid UTF-8 sequence: \xF0\x9F\x98" }, // cut short by the end
        { "a\xF0\x9F"
          "xy",
          "ERROR: Invalid UTF-8 sequence: \xF0\x9F"
          "xy" },
        { "a\xF4\x90\x80\x80", "ERROR: Invalid UTF-8 sequence: \xF4\x90\x80\x80" }, // above U+10FFFF
        { "a\xF0\x8F\xBF\xBF", "ERROR: Invalid UTF-8 sequence: \xF0\x8F\xBF\xBF" }, // overlong
    };
    for(const Case& c : cases) {
        RichText doc = ReadQtfDocument(c.qtf);
        // The error is looked for in the document's last part, whatever was read before it.
        EXPECT_EQ(QorTest::QtfParagraphText(doc, doc, doc.GetPartCount() - 1), c.text) << c.qtf;
    }
}

} // namespace
} // namespace Qor
