// How much of a control's ink shows in its window: the control painted alone (the controls
// that reach into it hidden) against the window as it is, row by row.
#pragma once

#include "ctrl/tree/ctrl_class.h"

#include <string>
#include <vector>

namespace QorTest {

struct InkRows {
    // Ink pixels of each row the control inks alone, top to bottom (rows without ink left out).
    std::vector<int> ink;
    // Of those, how many another control covers in the window.
    std::vector<int> covered;

    int Rows() const { return (int)ink.size(); }
    // The rows whose ink shows whole.
    int Shown() const;
    // The rows, one line each: its ink, and how much of it is covered.
    std::string Show() const;
};

// The ink of c, a control inside the open window w, compared with c painted alone. Hides
// the controls that reach into c for a moment and shows them again; the window must be open
// and exposed.
InkRows CoveredInk(Qor::Ctrl& w, Qor::Ctrl& c);

} // namespace QorTest
