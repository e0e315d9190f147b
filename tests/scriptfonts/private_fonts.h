// The script tests' fonts: a private font configuration holding exactly the system's files
// of the faces the tests name, with the system's rules, set for this process and the GTK 2
// peers it starts before any font is read.
#pragma once

#include <string>

namespace QorTest {

// What is missing of the fonts the tests need, naming the package to install; empty when
// every file is there.
const std::string& MissingScriptFonts();

} // namespace QorTest
