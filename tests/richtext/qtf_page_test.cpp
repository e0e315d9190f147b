// The Qtf examples of docs/richtext.md, each read as a program's text would be and checked
// for the text and formats the page says it gives; and every Qtf example line on the page is
// one of these.
#include "richtext/qtf/qtf_format_writer.h"
#include "richtext/model/rich_text_img.h"
#include "richtext/qtf/qtf_reader.h"
#include "tests/richtext/qtf_test_support.h"
#include "tests/support/page_example.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// Keeps a table of Qtf strings, each with a function that checks the document read from it, and
// ties that table to the page in both directions. One test requires each string to stand on the
// page as a line of its own and then runs its check, another requires each line of the page's qtf
// blocks to be in the table. An example therefore has to be changed in both places at once. The
// last test does the same for a piece of C++ code and reads the Qtf which that code builds.
const char PAGE[] = "richtext.md";

// The runs of paragraph i: their texts and character formats.
struct Runs {
    UnpackedParagraph p;
    // txt is the document itself or the text of one of its table cells, and i counts the parts of
    // txt.
    Runs(const RichText& doc, const RichTxt& txt, int i) { GetQtfParagraph(doc, txt, i, p); }
    std::string Text(int run) const { return Utf8(p.part[run].text); }
    const CharacterFormat& Format(int run) const { return p.part[run].format; }
    int Count() const { return p.part.GetCount(); }
};

// The paragraph texts of a part list; a table shows as "{table}".
std::vector<std::string> Parts(const RichText& doc, const RichTxt& txt)
{
    std::vector<std::string> parts;
    for(int i = 0; i < txt.GetPartCount(); i++)
        parts.push_back(txt.IsTable(i) ? "{table}" : QtfParagraphText(doc, txt, i));
    return parts;
}

using Strings = std::vector<std::string>;

// The checks are void functions, so a failing ASSERT leaves only that check and the loop goes on
// to the next example.
struct Example {
    const char* qtf;
    std::function<void(const RichText&)> check;
};

const Color RED(255, 0, 0), GREEN(0, 128, 0), YELLOW(255, 255, 0), LIGHT_YELLOW(255, 255, 192), WHITE(255, 255, 255);

const Example examples[] = {
    { "First paragraph&Second paragraph",
      [](const RichText& d) {
          EXPECT_EQ(Parts(d, d), (Strings{ "First paragraph", "Second paragraph" }));
      } },
    { "[* Bold], [/ italic], [_ underlined] and [*/ both]",
      [](const RichText& d) {
          Runs r(d, d, 0);
          // The text between the brackets forms runs of its own: Bold, comma, italic, comma,
          // underlined, "and", both.
          ASSERT_EQ(r.Count(), 7);
          EXPECT_EQ(r.Text(0), "Bold");
          EXPECT_TRUE(r.Format(0).font.IsBold());
          EXPECT_EQ(r.Text(1), ", ");
          EXPECT_FALSE(r.Format(1).font.IsBold());
          EXPECT_EQ(r.Text(2), "italic");
          EXPECT_TRUE(r.Format(2).font.IsItalic());
          EXPECT_EQ(r.Text(4), "underlined");
          EXPECT_TRUE(r.Format(4).font.IsUnderline());
          EXPECT_EQ(r.Text(6), "both");
          EXPECT_TRUE(r.Format(6).font.IsBold() && r.Format(6).font.IsItalic());
      } },
    { "[4 Larger], [0 smaller] and [+150 150 dots] than 100",
      [](const RichText& d) {
          Runs r(d, d, 0);
          ASSERT_EQ(r.Count(), 6);
          // A plain digit picks a size from a scale, here 4 for 134 and 0 for 50, while a plus
          // sign gives the height directly. After the closing bracket the height is 100 again.
          EXPECT_EQ(r.Format(0).font.GetHeight(), 134);
          EXPECT_EQ(r.Format(2).font.GetHeight(), 50);
          EXPECT_EQ(r.Text(4), "150 dots");
          EXPECT_EQ(r.Format(4).font.GetHeight(), 150);
          EXPECT_EQ(r.Format(5).font.GetHeight(), 100);
      } },
    { "[@6 Red] ink, [@(0.128.0) green] ink, [$9 yellow] paper",
      [](const RichText& d) {
          Runs r(d, d, 0);
          ASSERT_EQ(r.Count(), 6);
          EXPECT_EQ(r.Format(0).ink, RED);
          EXPECT_EQ(r.Format(2).ink, GREEN);
          EXPECT_EQ(r.Text(4), "yellow");
          EXPECT_EQ(r.Format(4).paper, YELLOW);
          // Closing the bracket brings back a null paper, which is not the same as a white one.
          EXPECT_TRUE(IsNull(r.Format(5).paper));
      } },
    { "[= Centred&][> Right-aligned&]Left-aligned",
      [](const RichText& d) {
          // The paragraph ends inside the bracket, while the alignment is still in force.
          ASSERT_EQ(Parts(d, d), (Strings{ "Centred", "Right-aligned", "Left-aligned" }));
          int aligns[] = { ParagraphFormat::ALIGN_CENTER, ParagraphFormat::ALIGN_RIGHT, ParagraphFormat::ALIGN_LEFT };
          for(int i = 0; i < 3; i++)
              EXPECT_EQ(Runs(d, d, i).p.format.align, aligns[i]) << i;
      } },
    { "[= Not centred]&",
      [](const RichText& d) {
          ASSERT_EQ(Parts(d, d), (Strings{ "Not centred", "" }));
          // Here the bracket closes before the paragraph ends, so the alignment is already gone
          // when the paragraph takes its format. The & at the end also opens an empty second
          // paragraph.
          EXPECT_EQ(Runs(d, d, 0).p.format.align, ParagraphFormat::ALIGN_LEFT);
      } },
    { "Tom `& Jerry `[1940`], 100`% `` `_ `{`{",
      [](const RichText& d) { EXPECT_EQ(Parts(d, d), (Strings{ "Tom & Jerry [1940], 100% ` _ {{" })); } },
    { "{{1:2 [* Title]||[* Year]||Dune||1965||Emma||1815}}",
      [](const RichText& d) {
          ASSERT_EQ(Parts(d, d), (Strings{ "{table}" }));
          const RichTable& t = d.GetTable(0);
          ASSERT_EQ(t.GetRows(), 3);
          ASSERT_EQ(t.GetColumns(), 2);
          // Widths 1:2 are scaled to shares of 10000, such as 3333 and 6667. Twice 3333 is 6666,
          // so rounding needs the tolerance of 1.
          EXPECT_NEAR(t.GetFormat().column[1], 2 * t.GetFormat().column[0], 1); // out of 10000
          Strings cells;
          for(int row = 0; row < 3; row++)
              for(int column = 0; column < 2; column++)
                  cells.push_back(QtfCellText(d, 0, row, column));
          EXPECT_EQ(cells, (Strings{ "Title", "Year", "Dune", "1965", "Emma", "1815" }));
          const RichTxt& title = t.GetCell(0, 0).text;
          EXPECT_TRUE(Runs(d, title, 0).Format(0).font.IsBold());
          // Bold set in one cell does not carry over to the cells after it.
          EXPECT_FALSE(Runs(d, t.GetCell(1, 0).text, 0).Format(0).font.IsBold());
      } },
    { "{{1:1 Title||Year::@Y Dune||1965::! Emma||1815}}Below the table",
      [](const RichText& d) {
          ASSERT_EQ(Parts(d, d), (Strings{ "{table}", "Below the table" }));
          const RichTable& t = d.GetTable(0);
          ASSERT_EQ(t.GetRows(), 3);
          // "::" ends a cell and formats the cells after it, up to the next "::".
          Color backgrounds[3][2] = { { WHITE, WHITE }, { LIGHT_YELLOW, LIGHT_YELLOW }, { WHITE, WHITE } };
          // Dune and 1965 come after "::@Y" and are light yellow. Emma and 1815 come after "::!",
          // which brings back the white of the first row.
          for(int row = 0; row < 3; row++)
              for(int column = 0; column < 2; column++)
                  EXPECT_EQ(t.GetCell(row, column).format.color, backgrounds[row][column]) << row << column;
          EXPECT_EQ(QtfCellText(d, 0, 0, 1), "Year");
          EXPECT_EQ(QtfCellText(d, 0, 1, 0), "Dune");
          EXPECT_EQ(QtfCellText(d, 0, 2, 1), "1815");
      } },
    { "A flag: @@iml:200*200`RichTextImg:Label` in the text",
      [](const RichText& d) {
          Runs r(d, d, 0);
          ASSERT_EQ(r.Count(), 3);
          EXPECT_EQ(r.Text(0), "A flag: ");
          ASSERT_TRUE(r.p.part[1].IsObject());
          const EmbeddedObject& o = r.p.part[1].object;
          EXPECT_EQ(o.GetTypeName(), "iml");
          EXPECT_EQ(o.GetSize(), Size(200, 200));
          // The 200*200 in the Qtf sets the object's size in the text, while its pixel size still
          // comes from the image.
          EXPECT_EQ(o.GetPixelSize(), RichTextImg::Label().GetSize());
          EXPECT_EQ(r.Text(2), " in the text");
      } },
};

TEST(QtfPage, EachExampleGivesWhatThePageSays)
{
    for(const Example& e : examples) {
        SCOPED_TRACE(e.qtf);
        // The newlines on both sides make this match a whole line, so an example that is only part
        // of a longer line does not count.
        EXPECT_TRUE(PageShows(PAGE, std::string("\n") + e.qtf + "\n"));
        e.check(ReadQtfDocument(e.qtf));
    }
}

// Every line of the page's ```qtf blocks is one of the examples above.
TEST(QtfPage, ThePageShowsNoExampleThatIsNotRun)
{
    std::set<std::string> run;
    for(const Example& e : examples)
        run.insert(e.qtf);
    std::string page = ReadPage(PAGE);
    int lines = 0;
    // The opening fence with its two newlines is 8 characters long, so the block's text starts at
    // + 8.
    for(size_t at = page.find("\n```qtf\n"); at != std::string::npos; at = page.find("\n```qtf\n", at + 1)) {
        size_t end = page.find("\n```\n", at + 8);
        ASSERT_NE(end, std::string::npos) << "a ```qtf block is not closed";
        // The length is one more than the text needs, to take in the last newline. The loop below
        // ends a line only at a newline and would otherwise drop the last one.
        std::string block = page.substr(at + 8, end - at - 7);
        for(size_t s = 0, e; (e = block.find('\n', s)) != std::string::npos; s = e + 1) {
            lines++;
            EXPECT_TRUE(run.count(block.substr(s, e - s))) << "not run: " << block.substr(s, e - s);
        }
    }
    // Catches what the loop cannot: with no block found it would check nothing and pass. A line
    // shown twice also fails, since the set holds each example once.
    EXPECT_EQ(lines, (int)run.size());
}

// The page's example of a program's own texts put into Qtf.
TEST(QtfPage, TheProgramsTextIsEscaped)
{
    // clang-format off
    QOR_PAGE_EXAMPLE(escape_example,
        String title = "Tom & Jerry [1940]";
        String notes = "Year\t1940\nShort film";
        String qtf = "[* " + EscapeQtfText(title.Begin()) + "]&" + EscapeQtfTextWithTabs(notes.Begin());
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode(PAGE, escape_example));
    // The code inside the macro is compiled here as well as compared with the page, so qtf is the
    // very string the page's example builds.
    RichText d = ReadQtfDocument(qtf.Begin());
    // The & and brackets of the title stay text. In the notes the tab is kept and the newline
    // starts a new paragraph.
    EXPECT_EQ(Parts(d, d), (Strings{ "Tom & Jerry [1940]", "Year\t1940", "Short film" }));
    // Bold covers the whole title and stops before the notes, so the bracket inside the title did
    // not close the formatting.
    EXPECT_TRUE(Runs(d, d, 0).Format(0).font.IsBold());
    EXPECT_FALSE(Runs(d, d, 1).Format(0).font.IsBold());
}

} // namespace
