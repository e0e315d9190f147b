// The desktop's fonts and their sizes a layout in pixels must hold: DejaVu Sans and Nimbus
// Sans at 9 to 12 points on a screen of 100 dots per inch, made the standard font in turn.
#pragma once

#include "tests/support/x11/input_window.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/host/window_host.h"
#include "draw/font/font.h"
#include "draw/font/font_metrics.h"

#include <functional>
#include <string>

namespace QorTest {

// Runs check once for each font as the standard font, and puts the standard font back.
inline void AtEachDesktopFont(const std::function<void()>& check)
{
    Qor::Font was = Qor::GetStandardFont();
    for(const char* family : { "DejaVu Sans", "Nimbus Sans" })
        for(int pixels : { 13, 14, 15, 17 }) {
            SCOPED_TRACE(std::string(family) + " at " + std::to_string(pixels) + " px");
            Qor::SetStandardFont(Qor::Font(Qor::FindFontFace(family), pixels));
            check();
        }
    Qor::SetStandardFont(was);
}

// Opens w without an owner and waits until it is exposed.
inline bool OpenExposed(Qor::TopWindow& w)
{
    w.OpenWithOwner(nullptr);
    return PumpUntil(
        [&] {
            Qor::WindowMapEntry* e = Qor::GetWindowMapEntry(w);
            return w.IsOpen() && e && e->exposed;
        },
        10000);
}

} // namespace QorTest
