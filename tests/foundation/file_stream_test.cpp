// FileStream, FileIn, FileOut and the whole-file helpers over a scratch folder:
// paging against a byte model, sizes, modes, locking and read-only errors.
#include "foundation/charset.h"
#include "foundation/file_io.h"
#include "foundation/file_stream.h"
#include "foundation/system_text.h"

#include <gtest/gtest.h>
#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qor;

namespace {

// Exercises buffered file streams and whole-file helpers by comparing them with std::string models
// and with the bytes on disk. The fixture gives each test a scratch folder and looks at files
// through std::ifstream and stat, so data still sitting in a stream's buffer cannot pass as
// written. Tests therefore flush, close or reopen a stream, or let it go out of scope, before
// checking content they have put. Two tests fork a child process, one to hold a lock and one to
// run under a file-size limit.
std::string Pattern(size_t n, int seed = 0)
{
    std::string s(n, 0);
    // Multiplying by 7 alone would repeat every 256 bytes; adding i / 251 shifts the sequence, so
    // with seed 0 byte 0 is 0 and byte 256 is 1. Pages swapped or written to the wrong place then
    // show up as differences.
    for(size_t i = 0; i < n; i++)
        s[i] = char((i * 7 + i / 251 + seed) & 0xFF);
    return s;
}

// clang-format off
QOR_PAGE_EXAMPLE(whole_file_example,
bool LoadNotes(const char* path, WString& notes)
{
    String bytes = ReadWholeFile(path);
    // Void marks failure, and an empty file is not void, so testing for emptiness here would
    // refuse valid empty notes. Returning before the assignment leaves the caller's text
    // untouched.
    if(bytes.IsVoid())
        return false; // missing, no regular file, or unreadable
    notes = DecodeUtf8(bytes); // an empty file is an empty text
    return true;
}

bool SaveNotes(const char* path, const WString& notes)
{
    return WriteWholeFile(path, EncodeUtf8(notes)); // false says nothing of why
}
)
// clang-format on

class FileStreamTest : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return dir + "/" + name; }

    // The file as the system sees it, read past any stream.
    std::string Content(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened also
        // yields an empty text, so this alone does not tell a missing file from an empty one.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Store(const std::string& path, const std::string& data) const
    {
        // The temporary stream truncates an existing file and is closed at the end of the
        // statement, so the data is on disk when the function returns.
        std::ofstream(path, std::ios::binary) << data;
    }
    int64 DiskSize(const std::string& path) const
    {
        struct stat st;
        // Gives -1 for a missing file, which keeps it apart from a file of size 0.
        return stat(path.c_str(), &st) == 0 ? (int64)st.st_size : -1;
    }

    TempFolder folder{"qor_filestream"};
    // Must stay declared after folder: members are initialised in declaration order and this one
    // reads the folder's path.
    std::string dir = folder.Path();
};

TEST_F(FileStreamTest, WriteSeekBackAndRead)
{
    std::string path = P("ten");
    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::CREATE));
    f.Put("0123456789");
    f.Seek(5);
    char got[5];
    // The bytes were put but never flushed by the test, so the read has to see the stream's own
    // pending data.
    ASSERT_EQ(f.Get(got, 5), 5u);
    EXPECT_EQ(std::string(got, 5), "56789");
    EXPECT_EQ(f.Get(), -1);
    EXPECT_EQ(f.GetSize(), 10);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(Content(path), "0123456789");
}

// Blocks written at offsets that start and end on, before and after page
// boundaries, over an existing file, read back in a different cut.
TEST_F(FileStreamTest, BlocksAcrossPageBoundaries)
{
    struct Case { int page; int64 offset; uint32 length; };
    // Page size, offset and length are chosen around page edges. For example 4095 with 8193 bytes
    // starts on the last byte of the first page and ends at 12288, exactly three pages of 4096.
    const Case cases[] = {
        { 16, 0, 16 },  { 16, 0, 17 },  { 16, 15, 1 },  { 16, 15, 2 },   { 16, 3, 100 },
        { 16, 16, 64 }, { 16, 5, 27 },  { 16, 40, 200 }, { 2, 1, 9 },    { 4096, 100, 10000 },
        { 4096, 4095, 8193 }, { 4096, 0, 3 * 4096 },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " offset " << c.offset << " length " << c.length);
        std::string path = P("blocks");
        std::string model = Pattern(150, 1);
        Store(path, model);
        std::string data = Pattern(c.length, 77);
        {
            FileStream f;
            // Set before opening, so the whole case runs with this page size.
            f.SetBufferSize(c.page);
            ASSERT_TRUE(f.Open(path.c_str(), FileStream::READWRITE));
            f.Seek(c.offset);
            f.Put(data.data(), c.length);
            EXPECT_EQ(f.GetPos(), c.offset + c.length);
            // replace throws when its offset lies past the end of the string, so the model is
            // first filled with zeros up to the end of the block. With offset 40 and length 200 it
            // grows from 150 to 240 bytes.
            if((int64)model.size() < c.offset + c.length)
                model.resize(c.offset + c.length, 0);
            model.replace(c.offset, c.length, data);
            EXPECT_EQ(f.GetSize(), (int64)model.size());
            // Read everything back in pieces of a third of the block.
            f.Seek(0);
            std::string back;
            // The added 1 keeps the piece from being 0 for a block of one byte, which would end
            // the read loop at once. A block of 200 is read in pieces of 67, which do not line up
            // with the pages.
            uint32 piece = c.length / 3 + 1;
            std::string buf(piece, 0);
            for(uint32 n; (n = f.Get(buf.data(), piece)) > 0;)
                back.append(buf.data(), n);
            EXPECT_EQ(back, model);
            EXPECT_FALSE(f.IsError());
        }
        // The stream has gone out of scope here, so this checks what its destructor left on disk.
        EXPECT_EQ(Content(path), model);
    }
}

TEST_F(FileStreamTest, BlockPastTheEndOfAnEmptyFileLeavesZeros)
{
    std::string path = P("gap");
    std::string data = Pattern(10000, 3);
    {
        FileOut out(path.c_str());
        ASSERT_TRUE(out.IsOpen());
        // Seeking beyond the end of a writable stream grows the file, so the 100 skipped bytes
        // must read as zeros.
        out.Seek(100);
        out.Put(data.data(), 10000);
    }
    EXPECT_EQ(Content(path), std::string(100, 0) + data);
}

// Random puts, gets, seeks, resizes and flushes against a string model, for
// small and default pages; after each flush the file must equal the model.
TEST_F(FileStreamTest, RandomOperationsFollowTheModel)
{
    for(int page : { 2, 16, 64, 4096 }) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        std::string path = P("model");
        // Seeded with the page size, so each page size repeats the same sequence of operations on
        // every run and a reported step can be reached again.
        std::mt19937 rng(page);
        std::string model;
        size_t pos = 0;
        FileStream f;
        f.SetBufferSize(page);
        ASSERT_TRUE(f.Open(path.c_str(), FileStream::CREATE));
        for(int step = 0; step < 3000; step++) {
            int op = rng() % 100;
            if(op < 30) {
                // Lengths run from 1 to 3 * page + 5, so one call may stay inside a page or span
                // several; for page 16 the range is 1 to 53.
                uint32 n = 1 + rng() % (3 * page + 5);
                std::string data = Pattern(n, step);
                // Length 1 goes through the single-byte call, so both ways of writing are mixed
                // over the same pages. Reading below does likewise.
                if(n == 1)
                    f.Put(data[0]);
                else
                    f.Put(data.data(), n);
                if(model.size() < pos + n)
                    model.resize(pos + n);
                model.replace(pos, n, data);
                pos += n;
            }
            else if(op < 55) {
                uint32 n = 1 + rng() % (3 * page + 5);
                std::string got(n, 0);
                uint32 m = 0;
                if(n > 1)
                    m = f.Get(got.data(), n);
                else if(int ch = f.Get(); ch >= 0) {
                    got[0] = (char)ch;
                    m = 1;
                }
                // A read near the end returns what is left. The subtraction cannot wrap because
                // each branch keeps pos at or below the model's size.
                size_t expect = std::min<size_t>(n, model.size() - pos);
                ASSERT_EQ(m, expect) << "step " << step;
                ASSERT_EQ(got.substr(0, m), model.substr(pos, m)) << "step " << step;
                pos += m;
            }
            else if(op < 80) {
                size_t p = rng() % (model.size() + 2 * page + 1);
                f.Seek((int64)p);
                // The model follows the rule for writable streams: a seek past the end extends the
                // file with zeros.
                if(p > model.size())
                    model.resize(p, 0);
                pos = p;
            }
            else if(op < 88) {
                size_t n = rng() % (model.size() + 2 * page + 1);
                f.SetSize((int64)n);
                model.resize(n, 0);
                // Cutting the file below the position moves the position to the new end; growing
                // it leaves the position alone.
                pos = std::min(pos, n);
            }
            else {
                f.Flush();
                ASSERT_EQ(Content(path), model) << "step " << step;
            }
            // Checked after every operation, not only after flushes, so a wrong position or size
            // is caught at the step that caused it.
            ASSERT_EQ(f.GetPos(), (int64)pos) << "step " << step;
            ASSERT_EQ(f.GetSize(), (int64)model.size()) << "step " << step;
        }
        EXPECT_FALSE(f.IsError());
        f.Close();
        EXPECT_EQ(Content(path), model);
    }
}

TEST_F(FileStreamTest, SeekPastTheEnd)
{
    std::string path = P("seek");
    Store(path, "abcdef");
    {
        FileIn in(path.c_str());
        ASSERT_TRUE(in.IsOpen());
        in.Seek(100);
        // A read-only stream cannot grow the file, so the seek stops at its end, 6. The writable
        // stream below extends the file instead.
        EXPECT_EQ(in.GetPos(), 6);
        EXPECT_EQ(in.Get(), -1);
        in.Seek(2);
        EXPECT_EQ(in.Get(), 'c');
    }
    FileStream f(path.c_str(), FileStream::READWRITE);
    ASSERT_TRUE(f.IsOpen());
    f.Seek(20);
    // Extended at once, before anything is flushed.
    EXPECT_EQ(DiskSize(path), 20);
    EXPECT_EQ(Content(path), std::string("abcdef") + std::string(14, 0));
    f.Put('x');
    f.Close();
    EXPECT_EQ(Content(path), std::string("abcdef") + std::string(14, 0) + "x");
}

// Stale page bytes must not reach storage that a seek or resize grew.
TEST_F(FileStreamTest, GrowingStorageReadsAsZeros)
{
    std::string path = P("grow");
    FileStream f;
    // With a page of 64 the whole file, at most 50 bytes, fits in one page, so the old bytes are
    // still in the buffer when the storage grows again.
    f.SetBufferSize(64);
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::CREATE));
    f.Put(std::string(40, 'a').c_str());
    f.SetSize(10);      // the page still holds 30 old bytes past the new end
    f.Seek(30);         // grows over them
    f.Put('b');
    f.SetSize(50);
    f.Close();
    // Ten old bytes remain, offsets 10 to 29 are zeros, 'b' stands at 30, and 19 zeros fill up to
    // 50.
    EXPECT_EQ(Content(path), std::string(10, 'a') + std::string(20, 0) + "b" + std::string(19, 0));
}

TEST_F(FileStreamTest, SetSizeTruncatesAndKeepsThePosition)
{
    std::string path = P("size");
    std::string data = Pattern(10000);
    Store(path, data);
    FileStream f(path.c_str(), FileStream::READWRITE);
    ASSERT_TRUE(f.IsOpen());
    f.Seek(3000);
    f.SetSize(5000);
    // The new size is on disk at once, without a flush.
    EXPECT_EQ(DiskSize(path), 5000);
    EXPECT_EQ(f.GetPos(), 3000);
    EXPECT_EQ(f.GetSize(), 5000);
    // Get returns 0 to 255, or -1 at the end, so the expected char is converted to byte first; a
    // plain char may be negative.
    EXPECT_EQ(f.Get(), (byte)data[3000]);
    f.Seek(4900);
    f.SetSize(100);
    // The position 4900 lies past the new end and is pulled back to 100, where the next read finds
    // nothing.
    EXPECT_EQ(f.GetPos(), 100);
    EXPECT_EQ(f.Get(), -1);
    f.Close();
    EXPECT_EQ(Content(path), data.substr(0, 100));
}

TEST_F(FileStreamTest, BufferSizeIsAPowerOfTwoAndKeepsTheData)
{
    // A requested size is rounded down to a power of two, with 2 as the smallest: 5000 gives 4096,
    // 3 gives 2 and 0 gives 2.
    const std::pair<uint32, int32> sizes[] = { { 5000, 4096 }, { 1, 2 }, { 0, 2 }, { 2, 2 }, { 3, 2 }, { 65536, 65536 } };
    for(auto [asked, page] : sizes) {
        FileStream f;
        f.SetBufferSize(asked);
        EXPECT_EQ(f.GetBufferSize(), page) << asked;
    }
    std::string path = P("resize");
    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::CREATE));
    EXPECT_EQ(f.GetBufferSize(), 4096);
    f.Put("hello world");
    f.Seek(6);
    f.SetBufferSize(4);   // the dirty page goes out first
    EXPECT_EQ(f.GetPos(), 6);
    EXPECT_EQ(Content(path), "hello world");
    // Six bytes from offset 6 cross the new 4-byte page boundary at 8 and make the file one byte
    // longer, 12 in all.
    f.Put("WORLD!");
    f.Seek(0);
    char got[12];
    EXPECT_EQ(f.Get(got, 12), 12u);
    EXPECT_EQ(std::string(got, 12), "hello WORLD!");
}

TEST_F(FileStreamTest, OpenModes)
{
    std::string path = P("modes");
    Store(path, "abc");
    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::APPEND));
    // APPEND starts at the end of the existing content, while READWRITE below starts at 0 and
    // keeps the content.
    EXPECT_EQ(f.GetPos(), 3);
    EXPECT_TRUE(f.IsWritable());
    EXPECT_FALSE(f.IsLoading());
    f.Put("def");
    // Reopening closes (and flushes) the previous file.
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::READWRITE | 0x20 | 0x40));
    EXPECT_EQ(Content(path), "abcdef");
    EXPECT_EQ(f.GetPos(), 0);
    EXPECT_EQ(f.GetSize(), 6);
    // Still pending when the next Open is called; that call closes this file first, which puts the
    // byte on disk.
    f.Put('X');
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::READ));
    EXPECT_EQ(Content(path), "Xbcdef");
    EXPECT_TRUE(f.IsLoading());
    EXPECT_TRUE(f.IsReadable() && f.IsSeekable());
    EXPECT_FALSE(f.IsWritable());
    ASSERT_TRUE(f.Open(path.c_str(), FileStream::CREATE));
    EXPECT_EQ(f.GetSize(), 0);
    // CREATE empties an existing file on opening, before anything is put.
    EXPECT_EQ(DiskSize(path), 0);
    // Append creates a missing file.
    ASSERT_TRUE(f.Open(P("new").c_str(), FileStream::APPEND));
    EXPECT_EQ(f.GetSize(), 0);
}

TEST_F(FileStreamTest, ReadOnlyAndFailedOpens)
{
    std::string path = P("ro");
    Store(path, "keep");
    {
        FileIn in(path.c_str());
        ASSERT_TRUE(in.IsOpen());
        EXPECT_EQ(in.Get(), 'k');
        in.Put('X');
        EXPECT_TRUE(in.IsError());
        EXPECT_EQ(in.Get(), -1);   // the error flag stops reading as well
    }
    {
        // The error flag stays set once raised, so each kind of forbidden change gets a fresh
        // stream; otherwise a later check would pass on the earlier error.
        FileIn in(path.c_str());
        in.Put("XYZ");
        EXPECT_TRUE(in.IsError());
    }
    {
        FileIn in(path.c_str());
        in.SetSize(1);
        EXPECT_TRUE(in.IsError());
    }
    EXPECT_EQ(Content(path), "keep");

    FileIn missing(P("missing").c_str());
    EXPECT_FALSE(missing.IsOpen());
    // A missing file or folder raises the error flag, unlike a file that is merely locked, which
    // fails to open with the flag clear.
    EXPECT_TRUE(missing.IsError());
    FileOut nowhere(P("no/such/folder").c_str());
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_TRUE(nowhere.IsError());
    // A successful open clears the error flag.
    ASSERT_TRUE(missing.Open(path.c_str()));
    EXPECT_FALSE(missing.IsError());
}

TEST_F(FileStreamTest, ErrorFlagKeepsTheDirtyPageOut)
{
    std::string path = P("err");
    {
        FileOut out(path.c_str());
        out.Put("lost");
        // The four bytes are still in the buffer at this point. With the flag set neither the
        // explicit flush nor the destructor writes them, and the file stays empty.
        out.SetError();
        out.Flush();
        EXPECT_EQ(out.GetSize(), 0);
    }
    EXPECT_EQ(Content(path), "");
    {
        FileOut out(path.c_str());
        out.Put("kept");
    }
    EXPECT_EQ(Content(path), "kept");
}

TEST_F(FileStreamTest, LockedFileIsNotTruncated)
{
    std::string path = P("locked");
    Store(path, "precious");
    FileOut first(path.c_str());
    ASSERT_TRUE(first.IsOpen());
    first.Put("mine");
    first.Flush();
    FileStream second;
    EXPECT_FALSE(second.Create(path.c_str()));
    EXPECT_FALSE(second.IsOpen());
    // False with no error flag lets a caller tell a busy file from a real failure.
    EXPECT_FALSE(second.IsError());
    EXPECT_FALSE(second.Open(path.c_str(), FileStream::READWRITE | FileStream::EXCLUSIVE));
    EXPECT_FALSE(second.IsError());
    // The content is what the first stream flushed. A second opener that truncated before getting
    // the lock would have left the file empty.
    EXPECT_EQ(Content(path), "mine");
}

// Another process holds the lock: creating, exclusive opens and whole-file
// writes fail and the content survives; unlocked reading still works.
TEST_F(FileStreamTest, LockHeldByAnotherProcess)
{
    std::string path = P("shared");
    Store(path, "other's data");
    // Two pipes order the processes: the child reports on ready once it has tried for the lock,
    // and keeps it until a byte arrives on done.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if(child == 0) {
        int fd = open(path.c_str(), O_RDWR);
        char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if(write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) < 0)
            _exit(2);
        // _exit runs no destructors or exit handlers, so the child does not tear down the fixture
        // the parent is still using.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has answered, so the opens below cannot run before the lock is taken.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    FileOut out(path.c_str());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.IsError());
    FileStream f;
    EXPECT_FALSE(f.Open(path.c_str(), FileStream::CREATE | FileStream::EXCLUSIVE));
    EXPECT_FALSE(WriteWholeFile(path.c_str(), "mine"));
    EXPECT_EQ(Content(path), "other's data");
    EXPECT_EQ(Std(ReadWholeFile(path.c_str())), "other's data");

    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = -1;
    // Waiting for the child to end comes before opening again, because its lock goes when its
    // descriptor is closed at exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    for(int fd : { ready[0], ready[1], done[0], done[1] })
        close(fd);
    EXPECT_TRUE(out.Open(path.c_str()));
    EXPECT_EQ(DiskSize(path), 0);
}

TEST_F(FileStreamTest, WholeFileLoadAndSave)
{
    std::string big = Pattern(300000, 9);   // several pieces of the reader
    big[5] = 0;
    const std::string texts[] = { "", "x", std::string("a\0b", 3), big };
    for(const std::string& t : texts) {
        std::string path = P("whole");
        // The length is passed explicitly, since two of the texts contain a zero byte that would
        // end a plain C string.
        ASSERT_TRUE(WriteWholeFile(path.c_str(), String(t.data(), (int)t.size())));
        EXPECT_EQ(Content(path), t);
        String back = ReadWholeFile(path.c_str());
        // For the empty text this is the check that matters: an empty file must load as empty, not
        // as void.
        EXPECT_FALSE(back.IsVoid());
        EXPECT_EQ(Std(back), t);
    }
    // Saving over a longer file truncates it.
    ASSERT_TRUE(WriteWholeFile(P("whole").c_str(), "short"));
    EXPECT_EQ(Content(P("whole")), "short");

    EXPECT_TRUE(ReadWholeFile(dir.c_str()).IsVoid());
    EXPECT_TRUE(ReadWholeFile(P("missing").c_str()).IsVoid());
    EXPECT_FALSE(WriteWholeFile(P("no/such/file").c_str(), "x"));
}

// The page's load and save: a missing file and a folder fail to load and leave the text as it
// was, an empty file loads as an empty text, a save into a missing folder fails and makes
// nothing, and a saved text loads back.
TEST_F(FileStreamTest, LoadAndSaveAsTheFoundationPageShows)
{
    // Passes the example code above to be checked against the page, so a change to LoadNotes or
    // SaveNotes has to be made in foundation.md too.
    EXPECT_TRUE(QorTest::PageShowsCode("foundation.md", whole_file_example));
    WString notes = DecodeUtf8("kept");
    EXPECT_FALSE(LoadNotes(P("missing").c_str(), notes));
    EXPECT_FALSE(LoadNotes(dir.c_str(), notes));
    EXPECT_EQ(EncodeUtf8(notes), "kept");

    Store(P("empty"), "");
    EXPECT_TRUE(LoadNotes(P("empty").c_str(), notes));
    EXPECT_TRUE(notes.IsEmpty());

    WString text = DecodeUtf8("Grüße\n王伟");
    EXPECT_FALSE(SaveNotes(P("no/such/notes").c_str(), text));
    EXPECT_FALSE(std::filesystem::exists(P("no")));
    ASSERT_TRUE(SaveNotes(P("notes").c_str(), text));
    EXPECT_EQ(Content(P("notes")), "Grüße\n王伟");
    EXPECT_TRUE(LoadNotes(P("notes").c_str(), notes));
    EXPECT_EQ(notes, text);
}

// A save that fails half-way (here: a file-size limit, as a full disk) must leave the
// old content as it was, and no scratch file behind.
TEST_F(FileStreamTest, WholeFileSaveReplacesCompletelyOrNotAtAll)
{
    std::string path = P("keep");
    Store(path, "old content");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string big = Pattern(200000, 3);
    // The limit applies to a whole process and a lowered hard limit cannot normally be raised
    // again, so the failing save runs in a child.
    pid_t child = fork();
    if(child == 0) {
        // By default this signal ends the process; ignored, the write that passes 100000 bytes
        // returns an error that WriteWholeFile can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is 0 when the save failed, as it should, and 1 when it claimed success.
        _exit(WriteWholeFile(path.c_str(), String(big.data(), (int)big.size())) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed save reported success";
    EXPECT_EQ(Content(path), "old content");
    int entries = 0;
    // Counts every entry except the file itself, so a leftover under any name is found.
    for(const auto& e : std::filesystem::directory_iterator(dir))
        entries += e.path() != path;
    EXPECT_EQ(entries, 0) << "a scratch file was left";

    ASSERT_TRUE(WriteWholeFile(path.c_str(), String(big.data(), (int)big.size())));
    EXPECT_EQ(Content(path), big);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must survive the
    // replacement of the content.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a link the file behind it is replaced; the link stays.
    std::string link = P("link");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(link.c_str(), "via link"));
    EXPECT_EQ(Content(path), "via link");
    struct stat lst;
    // lstat looks at the link itself; stat would follow it and could not show that the link was
    // replaced by a regular file.
    ASSERT_EQ(lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

TEST_F(FileStreamTest, PathsCrossTheSystemCharset)
{
    SetSystemCharset(FindCharset("iso8859-1"));
    SetSystemTextActive(true);
    std::string name = P("\xC3\xA9t\xC3\xA9");   // UTF-8 in the program
    bool written = WriteWholeFile(name.c_str(), "latin");
    String back = ReadWholeFile(name.c_str());
    FileIn in(name.c_str());
    bool opened = in.IsOpen();
    // Results are collected in locals and the process-wide charset settings are put back before
    // anything is checked.
    SetSystemTextActive(false);
    SetSystemCharset(-1);
    SetDefaultCharset(CHARSET_UTF8);

    EXPECT_TRUE(written);
    EXPECT_EQ(Std(back), "latin");
    EXPECT_TRUE(opened);
    // std::ifstream passes the name's bytes on unchanged, so the content is found only if the file
    // was stored with the single byte E9 for each accented letter.
    EXPECT_EQ(Content(P("\xE9t\xE9")), "latin");   // stored under the ISO 8859-1 name
}

} // namespace
