// Every fontconfig match and Xft opening of the program, counted on its way through.
#pragma once

namespace QorTest {

// The fontconfig matches and sorts, Xft matches and Xft openings made so far.
int GetFontCalls();

} // namespace QorTest
