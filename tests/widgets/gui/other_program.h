// Another program the user moves to or types into: the GTK 2 peer's window with one entry
// (tests/hostlook/peers/gtk_peer.c, mode "entry"), its reports read as they come.
#pragma once

#include "tests/hostlook/gui/gtk_peer_run.h"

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

private:
    GtkPeerRun peer{ "entry" };
};

} // namespace QorTest
