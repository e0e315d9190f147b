// Another program the user moves to or types into: the GTK 2 peer's window with one entry
// (tests/hostlook/peers/gtk_peer.c, mode "entry"), its reports read as they come.
#pragma once

#include "tests/hostlook/gui/gtk_peer_run.h"

#include "ctrl/x11/display/x11_display.h"
#include "foundation/process.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace QorTest {

class OtherProgram {
public:
    Window window = 0;
    bool focused = false;
    std::string text;

    // Reads its reports until done answers true; false at the limit or when it ended.
    bool ReadUntil(const std::function<bool()>& done, int limit_ms = 10000)
    {
        Qor::uint32 start = Qor::MonotonicMs();
        std::string line;
        while(!done()) {
            int left = limit_ms - int(Qor::MonotonicMs() - start);
            if(left <= 0 || !peer.ReadLine(line, left))
                return false;
            if(line.rfind("window ", 0) == 0)
                window = Window(std::strtoul(line.c_str() + 7, nullptr, 16));
            else if(line == "focus in" || line == "focus out")
                focused = line == "focus in";
            else if(line.rfind("text ", 0) == 0)
                text = line.substr(5);
        }
        return true;
    }
    // Reads its reports until it has the keyboard (has) or has lost it, as its reports and the
    // server's focus agree: a report comes for each move of the focus, so after quick moves in
    // and out the one read last may be older than the user's last move.
    bool ReadUntilFocus(bool has, int limit_ms = 10000)
    {
        return ReadUntil([&] { return focused == has && HoldsTheXFocus() == has; }, limit_ms);
    }

private:
    // The server's focus is on its window or inside it (GTK 2 takes a focus offer on a child of
    // its own).
    bool HoldsTheXFocus() const
    {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(Qor::display, &w, &revert);
        while(w && w != PointerRoot && w != window) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if(!XQueryTree(Qor::display, w, &root, &parent, &children, &count))
                return false;
            if(children)
                XFree(children);
            w = parent == root ? 0 : parent;
        }
        return w && w == window;
    }

    GtkPeerRun peer{ "entry" };
};

} // namespace QorTest
