// The window placement example of docs/window_core.md on a real X server: a window's place
// and size saved to a file as the program ends come back with the next window, where the X
// server puts it; the first run, without a file, and a damaged file leave the window where
// the program put it.
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/topwindow/top_window.h"
#include "foundation/file_io.h"
#include "foundation/string_stream.h"

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(placement_example,
void SavePlacement(TopWindow& window, const char* path)
{
    StringStream out;
    window.SerializePlacement(out);
    WriteWholeFile(path, out.GetText());
}

void LoadPlacement(TopWindow& window, const char* path)
{
    String stored = ReadWholeFile(path);
    if(stored.IsVoid())
        return; // the first run: the window opens where it was put
    StringStream in(stored);
    window.SerializePlacement(in); // a damaged file changes nothing
}
)
// clang-format on

// Where the X server shows w's window, in root coordinates.
Rect ServerRect(TopWindow& w)
{
    Window win = GetHostWindow(w), child;
    XWindowAttributes a;
    int x = 0, y = 0;
    if(!win || !XGetWindowAttributes(display, win, &a) ||
       !XTranslateCoordinates(display, win, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return Rect();
    return Rect(Point(x, y), Size(a.width, a.height));
}

// Opens w and waits until the server shows it; its place then.
Rect OpenAndPlace(TopWindow& w)
{
    w.Open();
    Rect r;
    EXPECT_TRUE(PumpUntil([&] { return w.IsOpen() && (r = ServerRect(w)).Width() > 1; })) << "the window did not open";
    return r;
}

using WindowPlacementPageGuiTest = PrivateDisplayTest;

TEST_F(WindowPlacementPageGuiTest, AWindowComesBackWhereItWas)
{
    EXPECT_TRUE(PageShowsCode("window_core.md", placement_example));
    TempFolder folder{ "qor_placement" };
    String path = String(folder.Path().c_str()) + "/window";

    const Rect put(Point(150, 120), Size(360, 240));
    const Rect moved(Point(220, 90), Size(400, 260));
    {
        TopWindow first;
        first.AllowResize().SetRect(put);
        // clang-format off
        QOR_PAGE_EXAMPLE(first_run_example,
            LoadPlacement(first, path.Begin()); // before the window opens
        )
        // clang-format on
        EXPECT_TRUE(PageShowsCode("window_core.md", first_run_example));
        EXPECT_EQ(OpenAndPlace(first), put) << "without a file the window opens where it was put";
        first.SetRect(moved); // the user moved and resized it
        ASSERT_TRUE(PumpUntil([&] { return ServerRect(first) == moved; }));
        // clang-format off
        QOR_PAGE_EXAMPLE(end_example,
            SavePlacement(first, path.Begin()); // as the program ends, the window still open
        )
        // clang-format on
        EXPECT_TRUE(PageShowsCode("window_core.md", end_example));
    }

    {
        TopWindow next;
        next.AllowResize().SetRect(put);
        LoadPlacement(next, path.Begin());
        EXPECT_EQ(OpenAndPlace(next), moved) << "the next run's window comes back where the last one was";
    }

    // A file cut short leaves the window where the program put it.
    String stored = ReadWholeFile(path.Begin());
    ASSERT_GT(stored.GetLength(), 4);
    ASSERT_TRUE(WriteWholeFile(path.Begin(), String(stored.Begin(), 4)));
    TopWindow damaged;
    damaged.AllowResize().SetRect(put);
    LoadPlacement(damaged, path.Begin());
    EXPECT_EQ(OpenAndPlace(damaged), put);
}

} // namespace
