// Points the font library at the private font folder before static initialisers run, and
// makes the folder before the first test when the build's copy of it is gone.

#include "tests/draw/support/test_fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Qor::test {

namespace {

// The build makes the folder (tests/CMakeLists.txt); QOR_TEST_FONTS names another one.
std::string FolderName()
{
    const char* other = std::getenv("QOR_TEST_FONTS");
    return other && *other ? other : QOR_TEST_FONT_FOLDER;
}

// Only names the folder: listing the tests must not start the font cutter, so the folder is
// made, if at all, by the environment below, which runs only when tests run.
[[gnu::constructor(101)]] void NameTestFonts() { setenv("FONTCONFIG_FILE", (FolderName() + "/fonts.conf").c_str(), 1); }

// The drawing library reads the font list as the program starts (the standard font's
// registration), so a folder made later is seen only by the program started again.
void StartAgain()
{
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for(std::string arg; std::getline(cmdline, arg, '\0');)
        args.push_back(arg);
    std::vector<char*> argv;
    for(std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv("/proc/self/exe", argv.data());
}

class TestFontsEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const std::string folder = FolderName();
        if(fs::exists(folder + "/fonts.conf"))
            return;
        std::string cut = "/usr/bin/python3 '" QOR_TEST_FONT_CUTTER "' '" + folder + "'";
        if(std::system(cut.c_str()) != 0 || !fs::exists(folder + "/fonts.conf"))
            GTEST_FAIL() << "cannot make the test fonts in " << folder << " (python3-fonttools, fonts-dejavu-core)";
        StartAgain();
        GTEST_FAIL() << "cannot start again with the test fonts made in " << folder;
    }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new TestFontsEnvironment);

} // namespace

const std::string& TestFontFolder()
{
    static const std::string folder = FolderName();
    return folder;
}

} // namespace Qor::test
