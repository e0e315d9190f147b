// The file list under a desktop font whose marks on capitals stand above its own ascent
// (Nimbus Sans), and one whose marks reach just past it (DejaVu Sans): each row holds the
// whole ink of its name. A row of the dialog's list is read back and its first letter's
// ink compared with the same name drawn in a row three times as tall.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/hostlook/gui/theme_pin.h"
#include "tests/support/printers.h"
#include "tests/support/x11/private_server_run.h"

#include "draw/font/font_metrics.h"
#include "draw/look/sys_colors.h"
#include "foundation/charset.h"

#include <memory>
#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// The GTK 2 font of the desktop.
class AccentedRows : public SelectorTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if(IsPrivateServerChild()) {
            ASSERT_TRUE(RunUnderTheme(PinnedTheme())); // the environment stored as at start-up
            ASSERT_TRUE(RequireDisplay());
        }
    }
};

// The rows that hold ink in columns [x0, x1) of the pixels: ink is any colour but the paper,
// taken at the row's left edge, left of the icon.
struct InkRows {
    int top = -1;    // the first row with ink; -1 none
    int bottom = -1; // past the last row with ink
    int count = 0;   // rows with ink
};

InkRows InkIn(const Pixels& p, int x0, int x1)
{
    Color paper = p.At(0, 0);
    InkRows ink;
    for(int y = 0; y < p.cy; y++)
        for(int x = x0; x < x1; x++)
            if(p.At(x, y) != paper) {
                if(ink.top < 0)
                    ink.top = y;
                ink.bottom = y + 1;
                ink.count++;
                break;
            }
    return ink;
}

// The first letter's ink in row i of the list, read back from its window.
InkRows FirstLetterInk(const FileList& list, int i)
{
    Rect v = list.GetViewRectOnScreen();
    Rect top = list.GetRootCtrl()->GetRectOnScreen();
    Rect r = list.GetItemRect(i).Offseted(v.left - top.left, v.top - top.top);
    const FileList::File& f = list.GetFile(i);
    int x0 = list.iconwidth + 4;
    int x1 = x0 + f.font.GetCharWidth(DecodeUtf8(f.name)[0]);
    Pixels p = GrabPixels(GetHostWindow(*list.GetRootCtrl()), Rect(r.left, r.top, r.left + x1, r.bottom));
    return InkIn(p, x0, x1);
}

TEST_P(AccentedRows, EachRowHoldsTheWholeInkOfItsName)
{
    if(!IsPrivateServerChild()) {
        PinnedTheme theme;
        theme.font = GetParam();
        XvfbServer server(1024, 768, 24);
        ThemeEnvironment environment(theme);
        RunTestOnPrivateServer(server, 60000);
        return;
    }
    const char* accented[] = { "\u00D6lkanne.txt", "\u00C9clair.txt", "\u00C5sa.txt" };
    const char* plain[] = { "Olkanne.txt", "Eclair.txt", "Asa.txt" };
    for(const char* n : accented)
        MakeFile(n, 1);
    MakeFolder("Ordner");
    FileSel fs;
    ASSERT_TRUE(OpenSelector(fs, Folder()));
    ASSERT_EQ(fs.list.GetCount(), 4);
    ASSERT_EQ(Std(GetStandardFont().GetFaceName()),
              std::string(GetParam()).substr(0, std::string(GetParam()).rfind(' ')))
        << "the desktop font";
    PumpFor(300);
    InkRows rows[3];
    for(int k = 0; k < 3; k++) {
        int i = FindListed(fs, accented[k]);
        ASSERT_GE(i, 0) << accented[k];
        rows[k] = FirstLetterInk(fs.list, i);
    }
    Qor::Font font = fs.list.GetFile(FindListed(fs, accented[0])).font;
    int height = fs.list.GetItemHeight();
    CloseInputWindow(fs);

    // The same names in rows three times as tall, where nothing is cut, and the capitals
    // without their marks.
    FileList tall;
    tall.SetItemHeight(3 * height);
    for(const char* n : accented)
        tall.Add(n, Image(), font, SysColorText(), false, 1, Qor::Time(), SysColorText(), "", font, Value(), Color(),
                 false, false);
    for(const char* n : plain)
        tall.Add(n, Image(), font, SysColorText(), false, 1, Qor::Time(), SysColorText(), "", font, Value(), Color(),
                 false, false);
    OpenInput window(tall, Rect(0, 0, 300, 6 * tall.GetItemHeight() + 20));
    ASSERT_TRUE(window.IsOpen());
    PumpFor(300);

    for(int k = 0; k < 3; k++) {
        SCOPED_TRACE(accented[k]);
        InkRows whole = FirstLetterInk(tall, k);
        InkRows capital = FirstLetterInk(tall, k + 3);
        ASSERT_GT(capital.count, 0) << "the plain capital drawn";
        ASSERT_LE(whole.top, capital.top - 2) << "the mark drawn above the capital";
        const InkRows& row = rows[k];
        // The rows of ink above the capital's top, which stands its height above the ink's
        // bottom (the baseline): the mark.
        int capital_top = row.bottom - (capital.bottom - capital.top);
        EXPECT_EQ(capital_top - row.top, capital.top - whole.top) << "the whole mark in the row";
        EXPECT_EQ(row.count, whole.count) << "every row of the letter's ink";
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, AccentedRows,
                         ::testing::Values("Nimbus Sans 10", "Nimbus Sans 13", "DejaVu Sans 10"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string s = info.param;
                             std::string name;
                             for(char c : s)
                                 if(isalnum((unsigned char)c))
                                     name += c;
                             return name;
                         });

} // namespace
