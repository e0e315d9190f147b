// The source tree the tests were built from, where their fixtures, scripts and the pages
// under docs/ live. It is named at build time, so a test binary run by itself, from any
// folder and without ctest's environment, finds its files as it does in the suite.
#pragma once

#include <string>

namespace QorTest {

inline std::string SourceFolder() { return QOR_SOURCE_FOLDER; }

// path, relative to the source tree, made absolute.
inline std::string SourcePath(const std::string& path) { return SourceFolder() + "/" + path; }

} // namespace QorTest
