// Writes the private font configuration and points FONTCONFIG_FILE at it before static
// initialisers run (the drawing library reads the font list as the program starts).

#include "tests/scriptfonts/private_fonts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace QorTest {

namespace {

struct FontFile {
    const char* path;
    const char* package;
};

// The desktop fonts the users had, and one face for each script the tests draw.
const FontFile font_files[] = {
    { "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core" },
    { "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core" },
    { "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "fonts-urw-base35" },
    { "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf", "fonts-urw-base35" },
    { "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji" },
    { "/usr/share/fonts/truetype/padauk/Padauk-Regular.ttf", "fonts-sil-padauk" },
    { "/usr/share/fonts/truetype/khmeros/KhmerOS.ttf", "fonts-khmeros" },
    { "/usr/share/fonts/truetype/tlwg/Garuda.ttf", "fonts-tlwg-garuda-ttf" },
    { "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei" },
};

// Reached through functions: the constructor below runs before this file's own initialisers,
// which would reset plain globals to empty (losing the folder's name, so it was never removed).
struct PrivateFonts {
    std::string missing;
    std::string folder;
};

PrivateFonts& State()
{
    static PrivateFonts state;
    return state;
}

void RemoveFolder()
{
    std::error_code ignored;
    if(!State().folder.empty())
        fs::remove_all(State().folder, ignored);
}

// The system's rules (generic families, scaled bitmap strikes), but not the user's own font
// folders: the tests see these files and no others.
std::string SystemRules()
{
    std::string rules;
    std::error_code error;
    for(const fs::directory_entry& e : fs::directory_iterator("/etc/fonts/conf.d", error)) {
        std::string name = e.path().filename().string();
        if(name.size() > 5 && name.compare(name.size() - 5, 5, ".conf") == 0 &&
           name.find("-user") == std::string::npos && name.find("-local") == std::string::npos)
            rules += "  <include ignore_missing=\"yes\">" + e.path().string() + "</include>\n";
    }
    return rules;
}

[[gnu::constructor(101)]] void UsePrivateFonts()
{
    std::string& missing = State().missing;
    std::string& folder = State().folder;
    char name[] = "/tmp/qor-script-fonts-XXXXXX";
    if(!mkdtemp(name)) {
        missing = "cannot make a folder for the private font configuration";
        return;
    }
    folder = name;
    std::atexit(RemoveFolder);
    fs::create_directory(folder + "/fonts");
    for(const FontFile& f : font_files) {
        std::error_code error;
        fs::create_symlink(f.path, folder + "/fonts/" + fs::path(f.path).filename().string(), error);
        if(!fs::exists(f.path))
            missing += std::string(f.path) + " (install " + f.package + ", tools/install-deps.sh)\n";
    }
    std::ofstream conf(folder + "/fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << folder << "/fonts</dir>\n  <cachedir>" << folder << "/cache</cachedir>\n"
         << SystemRules() << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", (folder + "/fonts.conf").c_str(), 1);
}

} // namespace

const std::string& MissingScriptFonts() { return State().missing; }

} // namespace QorTest
