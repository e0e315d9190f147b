// FolderScanner, the file wrappers and FileSystemInfo over a scratch folder.
#include "foundation/charset.h"
#include "foundation/file_system_info.h"
#include "foundation/folder_scanner.h"
#include "foundation/path.h"
#include "foundation/system_text.h"

#include <gtest/gtest.h>
#include "tests/support/printers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <ftw.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using namespace Qor;

namespace {

// Callback for nftw(). remove() unlinks files and links and removes empty folders, so one call
// serves all entry types. Its result goes back to nftw(), where a nonzero value stops the walk and
// leaves the rest of the tree in place.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// A scratch folder holding:
//   a.txt (5 bytes), b.TXT (empty, read-only), notes (3 bytes), .hidden,
//   sub/ with inner.txt, link.txt -> a.txt, sublink -> sub, dangling -> missing.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp() replaces the X's in place; dir then takes the
        // finished name.
        char pattern[] = "/tmp/qor_fs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        old_cwd = cwd;
        Write("a.txt", "hello");
        Write("b.TXT", "");
        // The mode drops only after the file has been written, as fopen() for writing needs the
        // write permission.
        ASSERT_EQ(chmod(P("b.TXT").c_str(), 0444), 0);
        Write("notes", "abc");
        Write(".hidden", "h");
        ASSERT_EQ(mkdir(P("sub").c_str(), 0755), 0);
        Write("sub/inner.txt", "inner");
        // Link targets are relative, so they resolve from the folder holding the link and not from
        // the current folder.
        ASSERT_EQ(symlink("a.txt", P("link.txt").c_str()), 0);
        ASSERT_EQ(symlink("sub", P("sublink").c_str()), 0);
        ASSERT_EQ(symlink("missing", P("dangling").c_str()), 0);
    }

    void TearDown() override
    {
        // Some tests change into the scratch folder. Going back first keeps the process from
        // staying in a deleted folder, where getcwd() in the next SetUp would fail.
        EXPECT_EQ(chdir(old_cwd.c_str()), 0);
        // FTW_DEPTH visits contents before their folder, so folders are empty when their turn
        // comes. FTW_PHYS reports links without following them, so sublink is removed as a link
        // and not walked as a second sub. At most 16 descriptors are held open.
        nftw(dir.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    // Plain joining with no clean-up, so "..", "." and trailing slashes reach the tested functions
    // as written.
    std::string P(const std::string& name) const { return dir + "/" + name; }

    // A failed ASSERT here leaves only this helper, not its caller. Called from SetUp it still
    // counts as a fatal failure, and gtest then skips the test body.
    void Write(const std::string& name, const std::string& data)
    {
        FILE* f = std::fopen(P(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }

    bool IsDirectory(const std::string& path) const
    {
        // stat() follows links, so a link to a folder counts as a folder; a path that cannot be
        // read gives false.
        struct stat s;
        return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
    }

    // Every name a scan of the mask yields, sorted.
    static std::vector<std::string> Scan(const std::string& mask)
    {
        std::vector<std::string> names;
        // The constructor already runs the search, so the loop tests HasEntry() before the first
        // Next(). Folder order is not defined, hence the sort; it goes by byte value, which puts
        // names starting with '.' ahead of letters. Duplicates are kept, so an entry yielded twice
        // fails the comparison.
        FolderScanner scanner(mask.c_str());
        while(scanner.HasEntry()) {
            names.push_back(Std(scanner.GetName()));
            scanner.Next();
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
    std::string old_cwd;
};

using Names = std::vector<std::string>;

TEST_F(FileSystemTest, ScannerMatchesMasks)
{
    // Matching ignores case: "*.txt" also finds b.TXT. "*." selects names without any dot, so
    // .hidden is left out. A mask lists dangling too, as an entry need not have a readable target.
    // No match and a missing folder both give an empty list.
    struct Case {
        const char* mask;
        Names names;
    } cases[] = {
        { "*.txt", { "a.txt", "b.TXT", "link.txt" } },
        { "*", { ".", "..", ".hidden", "a.txt", "b.TXT", "dangling", "link.txt", "notes", "sub", "sublink" } },
        { "*.", { "dangling", "notes", "sub", "sublink" } },
        { "?.*", { ".", "..", "a.txt", "b.TXT" } },  // "?" alone matches "."
        { ".*", { ".", "..", ".hidden" } },
        { "*.none", {} },
        { "sub/*.txt", { "inner.txt" } },
        { "sub/../sub/./*", { ".", "..", "inner.txt" } },
        { "nofolder/*", {} },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Scan(P(c.mask)), c.names);
    }
}

TEST_F(FileSystemTest, ScannerStateAcrossSearches)
{
    FolderScanner scanner;
    EXPECT_FALSE(scanner.HasEntry());
    EXPECT_FALSE(scanner.Next());

    // The "sub/.." part is resolved away, so GetFolder() equals dir.
    ASSERT_TRUE(scanner.Search(P("sub/../*.txt").c_str()));
    EXPECT_EQ(Std(scanner.GetFolder()), dir);
    // Search() already stands on the first match, so counting starts at 1. Two more calls of
    // Next() succeed for the three .txt names, and the third ends the loop.
    int found = 1;
    while(scanner.Next())
        found++;
    EXPECT_EQ(found, 3);
    // Past the end: no entry, no name, and the folder stays closed.
    EXPECT_FALSE(scanner.HasEntry());
    EXPECT_TRUE(scanner.GetName().IsEmpty());
    EXPECT_FALSE(scanner.Next());

    // A new search starts over, even in the middle of another.
    ASSERT_TRUE(scanner.Search(P("*").c_str()));
    ASSERT_TRUE(scanner.Search(P("sub/inner*").c_str()));
    EXPECT_EQ(Std(scanner.GetName()), "inner.txt");
    EXPECT_EQ(Std(scanner.GetFolder()), P("sub"));
    // Only inner.txt fits the second mask. A true here would mean entries of the abandoned "*"
    // search were still being delivered.
    EXPECT_FALSE(scanner.Next());

    EXPECT_FALSE(scanner.Search(P("*.none").c_str()));
    EXPECT_FALSE(scanner.HasEntry());
}

TEST_F(FileSystemTest, ScannerSearchByName)
{
    // Without wildcards the name is looked up through its links, so dangling is not found although
    // the mask "*" lists it. A size of -1 means unchecked, because the size of a folder depends on
    // the file system.
    struct Case {
        const char* name;
        bool found;
        bool directory;
        long size;
    } cases[] = {
        { "a.txt", true, false, 5 },
        { "link.txt", true, false, 5 },  // the link is followed
        { "sub", true, true, -1 },
        { "sublink", true, true, -1 },
        { "dangling", false, false, -1 },
        { "missing", false, false, -1 },
        { "sub/nothing/x", false, false, -1 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderScanner scanner;
        EXPECT_EQ(scanner.Search(P(c.name).c_str()), c.found);
        EXPECT_EQ(scanner.HasEntry(), c.found);
        if(!c.found)
            continue;
        EXPECT_EQ(Std(scanner.GetName()), Std(NameOfPath(c.name)));
        // A search by name has the status at once, unlike a mask search, which reads it at the
        // first GetStatus().
        EXPECT_TRUE(scanner.HasStatus());
        const struct stat& s = scanner.GetStatus();
        EXPECT_EQ(S_ISDIR(s.st_mode), c.directory);
        if(c.size >= 0) {
            EXPECT_EQ(s.st_size, c.size);
        }
    }
}

TEST_F(FileSystemTest, ScannerStatusFollowsLinksPerEntry)
{
    FolderScanner scanner(P("link*").c_str());
    ASSERT_TRUE(scanner.HasEntry());
    EXPECT_FALSE(scanner.HasStatus());  // read on demand
    // The file type proves that the link was followed. The size alone would not: the link's own
    // size is the length of its target text "a.txt", which is 5 as well.
    EXPECT_TRUE(S_ISREG(scanner.GetStatus().st_mode));
    EXPECT_EQ(scanner.GetStatus().st_size, 5);
    EXPECT_TRUE(scanner.HasStatus());

    // A dangling link is an entry whose status cannot be read.
    ASSERT_TRUE(scanner.Search(P("dangl*").c_str()));
    // Called only for its effect: the attempt to read the status fails, and HasStatus() must stay
    // false afterwards.
    scanner.GetStatus();
    EXPECT_FALSE(scanner.HasStatus());
}

TEST_F(FileSystemTest, MaskWithoutFolderUsesCurrentFolder)
{
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(Scan("*.txt"), (Names{ "a.txt", "b.TXT", "link.txt" }));
    FolderScanner scanner("notes");
    ASSERT_TRUE(scanner.HasEntry());
    // Compared with CurrentFolder() and not with dir, since the system may report the current
    // folder with links in its path resolved.
    EXPECT_EQ(Std(scanner.GetFolder()), Std(CurrentFolder()));
    EXPECT_EQ(scanner.GetStatus().st_size, 3);
}

TEST_F(FileSystemTest, FileExists)
{
    // Links are followed and only files count: link.txt passes through a.txt, while sublink ends
    // at a folder and dangling at nothing.
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        { "a.txt", true },  { "b.TXT", true },    { "link.txt", true }, { ".hidden", true },
        { "sub", false },   { "sublink", false }, { "dangling", false }, { "missing", false },
        { "sub/inner.txt", true },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(P(c.name).c_str()), c.exists);
    }
}

TEST_F(FileSystemTest, MoveAndDelete)
{
    EXPECT_TRUE(MoveFile(P("a.txt").c_str(), P("moved.txt").c_str()));
    EXPECT_FALSE(FileExists(P("a.txt").c_str()));
    EXPECT_TRUE(FileExists(P("moved.txt").c_str()));
    // The first move took a.txt away, so this one has no source.
    EXPECT_FALSE(MoveFile(P("a.txt").c_str(), P("again.txt").c_str()));

    EXPECT_TRUE(DeleteFile(P("moved.txt").c_str()));
    EXPECT_FALSE(FileExists(P("moved.txt").c_str()));
    EXPECT_FALSE(DeleteFile(P("moved.txt").c_str()));
    EXPECT_FALSE(DeleteFile(P("sub").c_str()));  // not a file
    EXPECT_TRUE(IsDirectory(P("sub")));
}

TEST_F(FileSystemTest, MakeFolderPath)
{
    EXPECT_TRUE(MakeFolderPath(P("x/y/z").c_str()));
    EXPECT_TRUE(IsDirectory(P("x/y/z")));

    // An existing folder: true, and nothing new appears.
    size_t before = Scan(P("*")).size();
    EXPECT_TRUE(MakeFolderPath(dir.c_str()));
    EXPECT_TRUE(MakeFolderPath(P("sub/").c_str()));
    EXPECT_EQ(Scan(P("*")).size(), before);

    // The path is reduced to q/r before anything is created, so p never appears, although a
    // step-by-step walk would need it.
    EXPECT_TRUE(MakeFolderPath(P("p/../q/./r/").c_str()));
    EXPECT_TRUE(IsDirectory(P("q/r")));
    EXPECT_FALSE(IsDirectory(P("p")));

    // A file stands where a folder should be.
    EXPECT_FALSE(MakeFolderPath(P("a.txt").c_str()));
    EXPECT_FALSE(MakeFolderPath(P("a.txt/deeper").c_str()));

    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_TRUE(MakeFolderPath("rel1/rel2"));
    EXPECT_TRUE(IsDirectory(P("rel1/rel2")));
}

TEST_F(FileSystemTest, ListEntriesRoot)
{
    // An empty mask yields a single entry for the root that carries no status: its length and
    // times are null, its mode is 0 and even is_directory is off.
    OwnedArray<FileSystemEntry> list = StandardFileSystem().ListEntries("", 100);
    ASSERT_EQ(list.GetCount(), 1);
    const FileSystemEntry& root = list[0];
    EXPECT_EQ(Std(root.name), "/");
    EXPECT_EQ(root.root_kind, FileSystemEntry::ROOT_ENTRY);
    EXPECT_TRUE(IsNullInt64(root.length));
    EXPECT_TRUE(root.last_access_time.IsNull());
    EXPECT_TRUE(root.last_write_time.IsNull());
    EXPECT_TRUE(root.creation_time.IsNull());
    EXPECT_FALSE(root.is_directory || root.is_folder || root.is_file || root.read_only);
    EXPECT_EQ(root.mode, 0);
}

// The three times are the status's seconds taken as local time, whatever the zone.
TEST_F(FileSystemTest, ListedTimesAreLocalTimes)
{
    const char* old_tz = std::getenv("TZ");
    // Copied, because the pointer from getenv() may not survive the setenv() below.
    std::string saved = old_tz ? old_tz : "";
    // POSIX zone strings count hours west of UTC as positive, so -2 means two hours ahead.
    setenv("TZ", "QOR-2", 1); // two hours east of UTC, no daylight saving
    tzset();
    // The first stamp is the access time, the second the write time, one hour later. In the test
    // zone 04:05:06 UTC becomes 06:05:06 and 07:05:06.
    struct timeval stamps[2] = { { 981173106, 0 }, { 981173106 + 3600, 0 } }; // 2001-02-03 04:05:06 UTC
    ASSERT_EQ(utimes(P("a.txt").c_str(), stamps), 0);
    OwnedArray<FileSystemEntry> list = StandardFileSystem().ListEntries(P("a.txt").c_str(), 1);
    // The zone is restored before the first ASSERT on the list, because a failing ASSERT returns
    // at once and would leave later tests in the wrong zone.
    if(old_tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0].last_access_time, Time(2001, 2, 3, 6, 5, 6));
    EXPECT_EQ(list[0].last_write_time, Time(2001, 2, 3, 7, 5, 6));
    // utimes() cannot set this time, so only its presence is checked.
    EXPECT_FALSE(list[0].creation_time.IsNull());
}

TEST_F(FileSystemTest, ListEntriesFields)
{
    OwnedArray<FileSystemEntry> list = StandardFileSystem().ListEntries(P("*").c_str(), 1000);
    // The map points into list, which must outlive it. Both counts are checked because equal names
    // would collapse into one key: 10 in each means 10 different names.
    std::map<std::string, const FileSystemEntry*> by_name;
    for(const FileSystemEntry& e : list)
        by_name[Std(e.name)] = &e;
    ASSERT_EQ(list.GetCount(), 10);
    ASSERT_EQ(by_name.size(), 10u);

    // A length of -1 means unchecked, which differs from the null length expected for dangling.
    // "." and ".." are directories but not folders. The link flag describes the entry itself while
    // the other flags describe its target, so sublink is directory, folder and link at once.
    struct Case {
        const char* name;
        bool directory, folder, file, link, read_only;
        int64 length;  // INT64_NULL when no status is read
    } cases[] = {
        { ".", true, false, false, false, false, -1 },
        { "..", true, false, false, false, false, -1 },
        { "sub", true, true, false, false, false, -1 },
        { "sublink", true, true, false, true, false, -1 },
        { "a.txt", false, false, true, false, false, 5 },
        { "b.TXT", false, false, true, false, true, 0 },
        { "link.txt", false, false, true, true, false, 5 },
        { ".hidden", false, false, true, false, false, 1 },
        { "notes", false, false, true, false, false, 3 },
        { "dangling", false, false, false, true, false, INT64_NULL },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the lookup: operator[] would insert a null pointer for a missing name,
        // and the next line would dereference it.
        ASSERT_EQ(by_name.count(c.name), 1u);
        const FileSystemEntry& e = *by_name[c.name];
        EXPECT_EQ(e.is_directory, c.directory);
        EXPECT_EQ(e.is_folder, c.folder);
        EXPECT_EQ(e.is_file, c.file);
        EXPECT_EQ(e.is_symbolic_link, c.link);
        EXPECT_EQ(e.read_only, c.read_only);
        EXPECT_EQ(e.read_only_attribute, c.read_only);
        EXPECT_FALSE(e.is_hidden || e.is_archive || e.is_compressed || e.is_system || e.is_temporary);
        EXPECT_TRUE(e.extra_text1.IsEmpty() && e.extra_text2.IsEmpty());
        EXPECT_EQ(e.root_kind, FileSystemEntry::ORDINARY_ENTRY);
        if(c.length != -1) {
            EXPECT_EQ(e.length, c.length);
        }

        struct stat s;
        if(stat(P(c.name).c_str(), &s) == 0) {
            // The whole st_mode is kept, file type bits included, not just the permissions.
            EXPECT_EQ(e.mode, (int32)s.st_mode);
            EXPECT_EQ(e.last_write_time, Time(s.st_mtime));
            EXPECT_EQ(e.last_access_time, Time(s.st_atime));
            EXPECT_EQ(e.creation_time, Time(s.st_ctime));
        }
        else {
            // Only dangling gets here, as stat() finds no target for it.
            EXPECT_EQ(e.mode, 0);
            EXPECT_TRUE(e.last_write_time.IsNull());
        }
    }
}

TEST_F(FileSystemTest, ListEntriesCountsAndMisses)
{
    // Limits below 1 act like 1, but only when something matches: "*" with -5 gives one entry,
    // "*.none" with 0 gives none. The full folder has 10 entries, so 10 and 1000 give the same
    // count.
    struct Case {
        const char* mask;
        int max_count;
        int expected;
    } cases[] = {
        { "*", 0, 1 },  // the first match is always listed
        { "*", -5, 1 },
        { "*", 1, 1 },
        { "*", 3, 3 },
        { "*", 10, 10 },
        { "*", 1000, 10 },
        { "*.txt", 1000, 3 },
        { "*.none", 1000, 0 },
        { "*.none", 0, 0 },
        { "nofolder/*", 1000, 0 },
        { "a.txt", 1000, 1 },
        { "missing", 1000, 0 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " max " + std::to_string(c.max_count));
        EXPECT_EQ(StandardFileSystem().ListEntries(P(c.mask).c_str(), c.max_count).GetCount(), c.expected);
    }
    // A search by name lists that one entry, link flag from the entry itself.
    OwnedArray<FileSystemEntry> one = StandardFileSystem().ListEntries(P("link.txt").c_str(), 10);
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(Std(one[0].name), "link.txt");
    EXPECT_TRUE(one[0].is_symbolic_link && one[0].is_file);
    EXPECT_EQ(one[0].length, 5);
}

// A '\\' is part of a name: a folder so named is listed itself, never the folder that a
// path with a separator there would name.
TEST_F(FileSystemTest, BackslashesBelongToNames)
{
    ASSERT_EQ(mkdir(P("in\\side").c_str(), 0755), 0);
    Write("in\\side/mine.txt", "m");
    // Builds the path that would be reached if the backslash were taken for a separator. The scans
    // below would then yield other.txt in place of mine.txt.
    ASSERT_EQ(mkdir(P("in").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(P("in/side").c_str(), 0755), 0);
    Write("in/side/other.txt", "o");
    EXPECT_EQ(Scan(P("in\\side/*.txt")), Names{ "mine.txt" });
    OwnedArray<FileSystemEntry> listed = StandardFileSystem().ListEntries(P("in\\side/*.txt").c_str(), 10);
    ASSERT_EQ(listed.GetCount(), 1);
    EXPECT_EQ(Std(listed[0].name), "mine.txt");
    EXPECT_FALSE(listed[0].is_symbolic_link);
}

TEST_F(FileSystemTest, MakeFolderAndStyle)
{
    FileSystemInfo& fs = StandardFileSystem();
    EXPECT_EQ(&fs, &StandardFileSystem());
    EXPECT_EQ(fs.PathStyle(), 2);

    String error;
    EXPECT_TRUE(fs.MakeFolder(P("made").c_str(), error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(IsDirectory(P("made")));
    struct stat s;
    ASSERT_EQ(stat(P("made").c_str(), &s), 0);
    // umask() can be read only by setting it, so the old value is put straight back. With a mask
    // of 022 the folder gets 0755, with 077 it gets 0700.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(s.st_mode & 0777, 0755u & ~mask);

    // Unlike MakeFolderPath(), MakeFolder() fails on an existing folder and does not create
    // missing parents. The second failure must replace the error text left by the first.
    EXPECT_FALSE(fs.MakeFolder(P("made").c_str(), error));
    EXPECT_EQ(Std(error), Std(SystemErrorText(EEXIST)));
    EXPECT_FALSE(fs.MakeFolder(P("no/such/parent").c_str(), error));
    EXPECT_EQ(Std(error), Std(SystemErrorText(ENOENT)));
}

// Names travel through the system charset while the conversions are on.
TEST_F(FileSystemTest, NamesCrossTheSystemCharset)
{
    Write("\xE9t\xE9.txt", "latin");  // the name as an ISO 8859-1 system stores it
    SetSystemCharset(FindCharset("iso8859-1"));
    SetSystemTextActive(true);
    // The program side uses UTF-8, where the letter stored as the single byte E9 is C3 A9. Results
    // are gathered in locals so that the charset settings are reset before any check runs.
    Names names = Scan(P("*t\xC3\xA9.txt"));
    bool exists = FileExists(P("\xC3\xA9t\xC3\xA9.txt").c_str());
    bool made = MakeFolderPath(P("d\xC3\xA9j\xC3\xA0/x").c_str());
    SetSystemTextActive(false);
    SetSystemCharset(-1);
    SetDefaultCharset(CHARSET_UTF8);

    EXPECT_EQ(names, (Names{ "\xC3\xA9t\xC3\xA9.txt" }));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(made);
    // Looked up by its raw bytes on disk: C3 A9 must have become E9, and C3 A0 must have become
    // E0.
    EXPECT_TRUE(IsDirectory(P("d\xE9j\xE0/x")));
}

} // namespace
