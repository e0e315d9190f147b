// Drawing, grabbing and measuring text for the script tests.

#include "tests/scriptfonts/script_fonts_support.h"

#include "ctrl/x11/image/image_draw.h"
#include "tests/hostlook/gui/gtk_peer_run.h"
#include "tests/scriptfonts/private_fonts.h"

#include <algorithm>
#include <cstdio>

namespace QorTest {

using namespace Qor;

namespace {

// Draws text through the drawing layer, or has a GTK 2 peer show it, and reduces either picture to
// the box of its ink. Both routes share one ink test and one box-growing step, so their boxes can
// be compared.
constexpr int PAPER_DIFFERENCE = 40;

// Sums the three channels' distance from white: grey 242 gives 39 and counts as paper, grey 241
// gives 42 and is ink.
bool IsInk(int r, int g, int b) { return 255 * 3 - (r + g + b) > PAPER_DIFFERENCE; }

// Right and bottom are exclusive, so a first pixel at (3, 4) gives (3, 4, 4, 5). An empty box is
// replaced, not extended, or its zero corner would stay in the result.
void Widen(Rect& box, int x, int y)
{
    box = box.IsEmpty() ? Rect(x, y, x + 1, y + 1)
                        : Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1));
}

} // namespace

Image DrawnText(const WString& text, Qor::Font font, Size page)
{
    ImageDraw w(page);
    w.DrawRect(0, 0, page.cx, page.cy, White());
    w.DrawText(TEXT_LEFT, TEXT_TOP, text, font, Black());
    return w.GetImage();
}

Rect InkOf(const Image& img, Rect r)
{
    // An empty r means the whole image; any other r is not clipped, so it must lie inside. The box
    // is in image coordinates, not relative to r.
    if(r.IsEmpty())
        r = Rect(img.GetSize());
    Rect box(0, 0, 0, 0);
    for(int y = r.top; y < r.bottom; y++)
        for(int x = r.left; x < r.right; x++)
            if(IsInk(img[y][x].r, img[y][x].g, img[y][x].b))
                Widen(box, x, y);
    return box;
}

int CountColored(const Image& img, Rect r)
{
    if(r.IsEmpty())
        r = Rect(img.GetSize());
    int n = 0;
    for(int y = r.top; y < r.bottom; y++)
        for(int x = r.left; x < r.right; x++) {
            RGBA p = img[y][x];
            // Adds 1 when the channel spread exceeds 80; greys have a spread of 0.
            n += std::max({ p.r, p.g, p.b }) - std::min({ p.r, p.g, p.b }) > 80;
        }
    return n;
}

Rect GtkLabelInk(const std::string& text, int pixels, const char* family, int* baseline)
{
    GtkPeerRun peer("label", { std::to_string(pixels), text, family });
    std::string line;
    if(!peer.ReadLine(line)) {
        ADD_FAILURE() << "the GTK 2 peer shows no label";
        return Rect(0, 0, 0, 0);
    }
    unsigned long window = 0;
    int base = 0;
    if(std::sscanf(line.c_str(), "window %lx %d", &window, &base) != 2) {
        ADD_FAILURE() << line;
        return Rect(0, 0, 0, 0);
    }
    // Set before the label settles, so it can hold a value even when an empty box is returned.
    if(baseline)
        *baseline = base;
    const Rect page(0, 0, 800, 200);
    // Read until two readings agree: the label's last drawing may still be on its way.
    Pixels shown, again;
    if(!WaitFor([&] {
           again = shown;
           shown = GrabPixels((Window)window, page);
           // The width check keeps two empty grabs from passing as agreement.
           return shown.cx == page.Width() && shown.colors == again.colors;
       })) {
        ADD_FAILURE() << "the GTK 2 label does not settle";
        return Rect(0, 0, 0, 0);
    }
    Rect box(0, 0, 0, 0);
    for(int y = 0; y < shown.cy; y++)
        for(int x = 0; x < shown.cx; x++) {
            Color c = shown.At(x, y);
            if(IsInk(c.GetR(), c.GetG(), c.GetB()))
                Widen(box, x, y);
        }
    if(box.IsEmpty())
        ADD_FAILURE() << "the GTK 2 label has no ink";
    return box;
}

bool RequireScriptFonts()
{
    if(MissingScriptFonts().empty())
        return true;
    // Records a non-fatal failure; the caller must act on the false result to stop the test.
    ADD_FAILURE() << "fonts missing:\n" << MissingScriptFonts();
    return false;
}

} // namespace QorTest
