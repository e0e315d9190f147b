#include "tests/support/x11/covered_ink.h"

#include "tests/support/x11/gui_test.h"
#include "tests/support/x11/input_window.h"

#include "ctrl/x11/host/window_host.h"

#include <cstdio>
#include <functional>

namespace QorTest {

using namespace Qor;

int InkRows::Shown() const
{
    int n = 0;
    for(int c : covered)
        n += c == 0;
    return n;
}

std::string InkRows::Show() const
{
    std::string s;
    for(size_t i = 0; i < ink.size(); i++) {
        char line[64];
        std::snprintf(line, sizeof line, "row %2zu: %3d ink, %3d covered\n", i, ink[i], covered[i]);
        s += line;
    }
    return s;
}

namespace {

// Hides every shown control of w's tree that reaches into c and neither is c nor holds it;
// the ones hidden are remembered, so that they come back.
void HideAllBut(Ctrl& parent, Ctrl& c, std::vector<Ctrl*>& hidden)
{
    for(Ctrl* q = parent.GetFirstChild(); q; q = q->GetNext()) {
        if(q == &c)
            continue;
        bool holds = false;
        for(Ctrl* p = c.GetParent(); p; p = p->GetParent())
            holds |= p == q;
        if(holds)
            HideAllBut(*q, c, hidden);
        else if(q->IsVisible() && q->GetRectOnScreen().Intersects(c.GetRectOnScreen())) {
            q->Hide();
            hidden.push_back(q);
        }
    }
}

Pixels Shot(Ctrl& w, const Rect& r)
{
    // Painted when every invalid area of the window has been.
    EXPECT_TRUE(PumpUntil([&] {
        WindowMapEntry* e = GetWindowMapEntry(w);
        return e && e->exposed && e->invalid.IsEmpty();
    }));
    PumpFor(50);
    return GrabPixels(GetHostWindow(w), r);
}

} // namespace

InkRows CoveredInk(Ctrl& w, Ctrl& c)
{
    // The host window's origin on the screen, frames (a menu bar) included.
    int ox = 0, oy = 0;
    Window child = 0;
    XTranslateCoordinates(display, GetHostWindow(w), DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    Rect r = c.GetRectOnScreen() - Size(ox, oy);
    Pixels whole = Shot(w, r);
    std::vector<Ctrl*> hidden;
    HideAllBut(w, c, hidden);
    Pixels alone = Shot(w, r);
    c.Hide();
    Pixels bare = Shot(w, r);
    c.Show();
    for(Ctrl* q : hidden)
        q->Show();
    Shot(w, r);
    InkRows rows;
    for(int y = 0; y < alone.cy; y++) {
        int ink = 0, covered = 0;
        for(int x = 0; x < alone.cx; x++)
            if(alone.At(x, y) != bare.At(x, y)) {
                ink++;
                covered += whole.At(x, y) != alone.At(x, y);
            }
        if(ink) {
            rows.ink.push_back(ink);
            rows.covered.push_back(covered);
        }
    }
    return rows;
}

} // namespace QorTest
