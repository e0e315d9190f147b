// The file selector tests' private icon theme, written as PNG files at start-up.
#include "tests/filesel/gui/icons_theme_fixture.h"

#include "draw/image_cache/made_image.h"

#include <gtk/gtk.h>
#include <zlib.h>

#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace QorTest {

using Qor::Color;

// Each colour must be unique, here and in STANDARD_THEME_ICONS, because the tests know an icon
// only by the colour of a pixel.
const ThemeIcon TEST_THEME_ICONS[] = {
    { "mime-text-plain", Color(255, 0, 0) }, { "mime-image", Color(0, 160, 0) },     { "fs-regular", Color(0, 0, 255) },
    { "fs-executable", Color(255, 255, 0) }, { "fs-directory", Color(0, 255, 255) }, { "fs-home", Color(255, 0, 255) },
    { "fs-desktop", Color(255, 128, 0) },    { "dev-computer", Color(128, 0, 0) },   { "dev-cdrom", Color(0, 0, 128) },
    { "dev-harddisk", Color(128, 128, 0) },
};
// Counted here because the header declares the array without its size, so sizeof would not compile
// in other files.
const int TEST_THEME_ICON_COUNT = sizeof(TEST_THEME_ICONS) / sizeof(TEST_THEME_ICONS[0]);

// Serves both as the folder name under icons and as the name given to GTK, so the two cannot
// differ.
const char* const STANDARD_THEME = "qor-standard";
const ThemeIcon STANDARD_THEME_ICONS[] = {
    { "application-pdf", Color(10, 20, 30) },
    { "text-x-generic", Color(40, 50, 60) },
    { "text-plain", Color(70, 80, 90) },
    { "image-png", Color(100, 110, 120) },
    { "application-x-generic", Color(130, 140, 150) },
    { "application-x-compressed-tar", Color(160, 170, 180) },
};
const int STANDARD_THEME_ICON_COUNT = sizeof(STANDARD_THEME_ICONS) / sizeof(STANDARD_THEME_ICONS[0]);

Color TestThemeColor(const char* name)
{
    for(const ThemeIcon& i : TEST_THEME_ICONS)
        if(std::string(i.name) == name)
            return i.color;
    return Color();
}

namespace {

// Appends one PNG chunk: length, type, data, checksum. The type must have four characters, as
// exactly four are read. Empty data is fine and gives a chunk of 12 bytes, as for IEND.
void Chunk(std::string& png, const char* type, const std::string& data)
{
    auto be32 = [&](uint32_t v) {
        for(int s = 24; s >= 0; s -= 8)
            png += (char)(v >> s);
    };
    // The length counts the data alone, while the checksum below covers the type as well.
    be32((uint32_t)data.size());
    std::string body = std::string(type, 4) + data;
    png += body;
    be32((uint32_t)crc32(0, (const Bytef*)body.data(), (uInt)body.size()));
}

// A 16 x 16 opaque RGB image of one colour.
std::string SolidPng(Color c)
{
    std::string raw;
    for(int y = 0; y < 16; y++) {
        // Each row starts with its filter byte, 0 for none, so a row takes 1 + 16 * 3 = 49 bytes
        // and the image 784.
        raw += '\0';
        for(int x = 0; x < 16; x++) {
            Qor::dword bits = c.GetPacked();
            // Red is taken from the lowest byte and written first, as PNG wants: Color(255, 128,
            // 0) gives the bytes 255, 128, 0.
            raw += (char)(bits & 255);
            raw += (char)((bits >> 8) & 255);
            raw += (char)((bits >> 16) & 255);
        }
    }
    std::vector<Bytef> z(compressBound((uLong)raw.size()));
    // Goes in as the room in the buffer and comes out as the length used; only that many bytes
    // belong in IDAT.
    uLongf zn = (uLongf)z.size();
    compress(z.data(), &zn, (const Bytef*)raw.data(), (uLong)raw.size());
    std::string png = "\x89PNG\r\n\x1A\n";
    // The length 13 is given because the text holds zero bytes, at which a plain literal would
    // end.
    std::string ihdr = std::string("\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 13);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", std::string((const char*)z.data(), zn));
    Chunk(png, "IEND", "");
    return png;
}

std::string MakeTheme()
{
    // An array and not a pointer to a literal, since mkdtemp writes the final name over the X's.
    char pattern[] = "/tmp/qor_filesel_icons_XXXXXX";
    if(!mkdtemp(pattern))
        return std::string();
    std::string home = pattern;
    // GTK falls back to hicolor from other themes, so these icons are also found while
    // STANDARD_THEME is pinned.
    std::string icons = home + "/icons/hicolor/16x16/mimetypes";
    std::filesystem::create_directories(icons);
    for(const ThemeIcon& i : TEST_THEME_ICONS)
        std::ofstream(icons + "/gnome-" + i.name + ".png", std::ios::binary) << SolidPng(i.color);
    std::string standard = home + "/icons/" + STANDARD_THEME;
    std::filesystem::create_directories(standard + "/16x16/mimetypes");
    // GTK takes icons from the folders that a theme's index lists, so the path here must match the
    // one created above.
    std::ofstream(standard + "/index.theme") << "[Icon Theme]\nName=Standard\nDirectories=16x16/mimetypes\n\n"
                                                "[16x16/mimetypes]\nSize=16\nType=Fixed\n";
    for(const ThemeIcon& i : STANDARD_THEME_ICONS)
        std::ofstream(standard + "/16x16/mimetypes/" + i.name + ".png", std::ios::binary) << SolidPng(i.color);
    // Set only once the files are written; if the folder could not be made, the variable keeps its
    // old value.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    return home;
}

// Removed with everything in it at exit.
struct ThemeFolder {
    std::string path = MakeTheme();
    ~ThemeFolder()
    {
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        if(!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& TestThemeDataHome()
{
    // Built at the first call and kept until exit, so every caller gets the same folder.
    static ThemeFolder theme;
    return theme.path;
}

IconThemePin::IconThemePin(const char* theme)
{
    gchar* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-icon-theme-name", &name, nullptr);
    // The property may be null, and g_object_get hands over a copy that has to be freed.
    saved = name ? name : "";
    g_free(name);
    gtk_settings_set_string_property(gtk_settings_get_default(), "gtk-icon-theme-name", theme, "test");
    // Emptied after the switch, so that whatever is made next comes from the new theme.
    Qor::ResetMadeImageCache();
}

// Puts back the name found at construction, so nested pins unwind in order.
IconThemePin::~IconThemePin()
{
    gtk_settings_set_string_property(gtk_settings_get_default(), "gtk-icon-theme-name", saved.c_str(), "test");
    Qor::ResetMadeImageCache();
}

// Before main: GLib reads XDG_DATA_HOME once, at its first use.
[[maybe_unused]] const bool theme_installed = !TestThemeDataHome().empty();

} // namespace QorTest
