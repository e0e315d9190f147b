// File icons from the GTK icon theme: MIME types by extension (the full type, then the
// major type), the fixed folder and volume icons, and the widget images where the theme
// has none. The theme is the tests' own (icons_theme_fixture), each icon one colour.
#include "filesel/icons/file_icons.h"

#include "tests/filesel/gui/icons_theme_fixture.h"
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/input_window.h"

#include "draw/image/pixel_buffer.h"
#include "draw/image_ops/image_filters.h"
#include "filesel/folder/load_file_list.h"
#include "foundation/path.h"
#include "foundation/process_environment.h"
#include "widgets/images/ctrl_img.h"

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// "theme:<name>" for an icon of the test theme (told by its colour), "CtrlImg:<name>" for a
// widget image, "empty", or "other".
std::string Which(const Image& m)
{
    Size sz = m.GetSize();
    if(sz.cx == 0 && sz.cy == 0)
        return "empty";
    if(sz.cx == 16 && sz.cy == 16) {
        const RGBA& p = m[8][8];
        Color c(p.r, p.g, p.b);
        for(int i = 0; i < TEST_THEME_ICON_COUNT; i++)
            if(p.a == 255 && TEST_THEME_ICONS[i].color == c)
                return std::string("theme:") + TEST_THEME_ICONS[i].name;
        for(int i = 0; i < STANDARD_THEME_ICON_COUNT; i++)
            if(p.a == 255 && STANDARD_THEME_ICONS[i].color == c)
                return std::string("standard:") + STANDARD_THEME_ICONS[i].name;
    }
    struct Named {
        const char* name;
        Image image;
    } images[] = { { "Dir", CtrlImg::Dir() },     { "File", CtrlImg::File() },
                   { "Hd", CtrlImg::Hd() },       { "Diskette", CtrlImg::Diskette() },
                   { "CdRom", CtrlImg::CdRom() }, { "Computer", CtrlImg::Computer() } };
    for(const Named& n : images)
        if(m.GetSerialId() == n.image.GetSerialId())
            return std::string("CtrlImg:") + n.name;
    return "other";
}

class FileIconsGui : public PrivateDisplayTest {};

TEST_F(FileIconsGui, FilesGetTheIconOfTheirMimeTypeOrTheFallBack)
{
    struct Case {
        const char* name;
        bool executable;
        const char* icon;
    } cases[] = {
        { "notes.txt", false, "theme:mime-text-plain" },
        { "photo.png", false, "theme:mime-image" }, // no image-png icon: the major type's
        { "notes.TXT", false, "theme:fs-regular" }, // the map keeps the globs' case
        { "README", false, "theme:fs-regular" },
        { "run", true, "theme:fs-executable" },
        { "data.qorunknown", true, "theme:fs-executable" },
    };
    for(const Case& c : cases)
        EXPECT_EQ(Which(GetFileIcon("/tmp", c.name, false, c.executable)), c.icon) << c.name;
}

// A theme with standard names only; the "gnome-" ones still come first from the fall-back
// theme beside it.
TEST_F(FileIconsGui, TodaysThemesGiveFileIconsByTheStandardNames)
{
    IconThemePin pin(STANDARD_THEME);
    struct Case {
        const char* name;
        const char* icon;
    } cases[] = {
        { "paper.pdf", "standard:application-pdf" },            // the type with '-' for '/'
        { "table.csv", "standard:text-x-generic" },             // no text-csv: the generic text icon
        { "notes.txt", "theme:mime-text-plain" },               // the "gnome-" name wins over text-plain
        { "photo.png", "theme:mime-image" },                    // and so does the major type's
        { "archive.tar.gz", "standard:application-x-generic" }, // gz's type: tar.gz is never looked up
        { "mesh.stl", "theme:fs-regular" },                     // neither model-stl nor model-x-generic
    };
    for(const Case& c : cases)
        EXPECT_EQ(Which(GetFileIcon("/tmp", c.name, false, false)), c.icon) << c.name;
}

TEST_F(FileIconsGui, FoldersHomeDesktopAndVolumes)
{
    String home = HomeFolder();
    struct Case {
        String folder;
        String name;
        const char* icon;
    } cases[] = {
        { FolderOfPath(home.Begin()), NameOfPath(home.Begin()), "theme:fs-home" },
        { home, "Desktop", "theme:fs-desktop" },
        { JoinPath(home, "Desktop"), "Desktop", "theme:fs-directory" },
        { home, "desktop", "theme:fs-directory" },
        { "/tmp", "docs", "theme:fs-directory" },
        { "/media", "cdrom0", "theme:dev-cdrom" },
        { "/media", "cdrecorder", "theme:dev-cdrom" },
        { "/media", "mycdrom", "theme:dev-harddisk" }, // the name must begin with cdrom
        { "/media", "floppy", "CtrlImg:Diskette" },    // the theme has no floppy icon
        { "/media", "zip1", "CtrlImg:Diskette" },
        { "/media", "usb", "theme:dev-harddisk" },
        { "/tmp", "", "theme:dev-computer" },
    };
    for(const Case& c : cases)
        EXPECT_EQ(Which(GetFileIcon(c.folder, c.name, true, false)), c.icon)
            << c.folder.Begin() << " " << c.name.Begin();
    EXPECT_EQ(Which(GetDriveIcon("/")), "theme:dev-computer");
    EXPECT_EQ(Which(GetPathIcon("/media/cdrom")), "theme:dev-cdrom");
    EXPECT_EQ(Which(GetPathIcon("/usr/share")), "theme:fs-directory");
}

TEST_F(FileIconsGui, RootKindsShowWidgetImages)
{
    struct Case {
        int kind;
        const char* icon;
    } cases[] = { { 1, "empty" },         { 2, "CtrlImg:Diskette" }, { 3, "CtrlImg:Hd" },
                  { 5, "CtrlImg:CdRom" }, { 8, "CtrlImg:Computer" }, { 0, "CtrlImg:Hd" } };
    for(const Case& c : cases)
        EXPECT_EQ(Which(GetRootIcon(c.kind)), c.icon) << c.kind;
}

// A folder of two files, the second marked hidden, as a file system with such a mark lists it.
class HiddenMarkFileSystem : public FileSystemInfo {
public:
    OwnedArray<FileSystemEntry> ListEntries(const String&, int) override
    {
        OwnedArray<FileSystemEntry> entries;
        for(const char* name : { "shown.dat", "marked.dat" }) {
            FileSystemEntry& e = entries.Add();
            e.name = name;
            e.is_file = true;
            e.length = 1;
            e.is_hidden = entries.GetCount() == 2;
        }
        return entries;
    }
};

TEST_F(FileIconsGui, HiddenEntriesShowTheirIconWithLessContrast)
{
    // Dark and light channels, half and fully opaque: the rounding of every step shows.
    PixelBuffer b(4, 1);
    const RGBA pixels[] = { { 1, 100, 200, 255 }, { 127, 129, 255, 255 }, { 3, 40, 90, 128 }, { 0, 0, 0, 0 } };
    std::copy(std::begin(pixels), std::end(pixels), b.Begin());
    Image icon(b);
    HiddenMarkFileSystem fs;
    FileList list;
    auto give_icon =
        Lambda<bool, const FileSystemEntry&, Image&>([&](bool, const FileSystemEntry&, Image& m) { m = icon; });
    ASSERT_TRUE(LoadFileList(list, "/nowhere", "*", false, give_icon, fs, String(), false, false));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFile(0).icon.GetSerialId(), icon.GetSerialId());
    Image faded = list.GetFile(1).icon;
    Image expected = AdjustImageContrast(icon, 200);
    ASSERT_EQ(faded.GetSize(), Size(4, 1));
    for(int x = 0; x < 4; x++) {
        RGBA p = faded[0][x], q = expected[0][x];
        EXPECT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a) << "pixel " << x;
    }
}

} // namespace
