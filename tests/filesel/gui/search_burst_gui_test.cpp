// Search keys that arrive together on a real X server: the folder is listed once for the
// whole burst, and the list, the field and the cursor end as they do when the same keys
// are typed one at a time; the first Down or Up after a search starts from no cursor.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/printers.h"

#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// The standard file system, counting the listings of a whole folder.
class CountingFileSystem : public FileSystemInfo {
public:
    int listings = 0;

    OwnedArray<FileSystemEntry> ListEntries(const String& mask, int max_count) override
    {
        if(mask.EndsWith("/*"))
            listings++;
        return FileSystemInfo::ListEntries(mask, max_count);
    }
};

// What the dialog shows once the keys are handled.
struct Outcome {
    std::vector<std::string> names;
    std::string search;
    std::string cursor;
    int listings = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "{" << o.search << ", cursor " << o.cursor << ", " << o.listings << " listings:";
    for(const std::string& n : o.names)
        *os << " " << n;
    *os << "}";
}

class SearchBurstGuiTest : public SelectorTest {
protected:
    void SetUp() override
    {
        SelectorTest::SetUp();
        for(const char* f : { "report1.txt", "report22.txt", "Repair.txt", "other.txt", "rapport.txt" })
            MakeFile(f);
        MakeFolder("reports");
    }

    // Opens a selector over the folder with the focus in the list, runs type, waits until
    // the search text reads expected and its listing is done.
    Outcome Run(const char* expected, std::function<void(FileSel&)> type)
    {
        CountingFileSystem counting;
        FileSel fs;
        fs.filesystem = &counting;
        Outcome o;
        if(!OpenSelector(fs, Folder())) {
            ADD_FAILURE() << "the selector did not open";
            return o;
        }
        fs.list.SetFocus();
        counting.listings = 0;
        type(fs);
        EXPECT_TRUE(PumpUntil([&] { return Std(fs.search.GetValue().GetString()) == expected; }))
            << Std(fs.search.GetValue().GetString());
        // The listing follows in the loop's idle step.
        PumpFor(50);
        o.names = ListedNames(fs);
        o.search = Std(fs.search.GetValue().GetString());
        o.cursor = CursorName(fs);
        o.listings = counting.listings;
        fs.Close();
        return o;
    }

    // Each key handled, its listing done, before the next is typed.
    static void OneByOne(FileSel& fs, const char* text)
    {
        std::string typed;
        for(const char* s = text; *s; s++) {
            char key[2] = { *s, 0 };
            typed += char(std::toupper((unsigned char)*s));
            TypeText(key);
            ASSERT_TRUE(PumpUntil([&] { return Std(fs.search.GetValue().GetString()) == typed; }));
            PumpFor(30);
        }
    }
};

TEST_F(SearchBurstGuiTest, ABurstOfLettersIsListedOnceAndEndsAsTypedOneByOne)
{
    Outcome burst = Run("REPORT2", [](FileSel&) { TypeText("report2"); });
    Outcome single = Run("REPORT2", [](FileSel& fs) { OneByOne(fs, "report2"); });
    EXPECT_EQ(burst.names, (std::vector<std::string>{ "report22.txt" }));
    EXPECT_EQ(burst.listings, 1) << "one listing for the whole burst";
    EXPECT_EQ(single.listings, 7) << "each key typed alone is listed at once";
    single.listings = burst.listings;
    EXPECT_EQ(burst, single);
}

// A key or a click that acts on the list meets the list the letters before it ask for.
TEST_F(SearchBurstGuiTest, InputAfterTheLettersMeetsTheirList)
{
    struct Case {
        const char* what;
        std::function<void(FileSel&)> act;
    } cases[] = {
        { "Down", [](FileSel&) { TypeKey(XK_Down); } },
        { "a click on the second entry", [](FileSel& fs) { Click(GetHostWindow(fs), EntryPoint(fs, 1)); } },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome burst = Run("REP", [&](FileSel& fs) {
            TypeText("rep");
            c.act(fs);
        });
        Outcome single = Run("REP", [&](FileSel& fs) {
            OneByOne(fs, "rep");
            c.act(fs);
            PumpFor(50);
        });
        EXPECT_EQ(burst.names, (std::vector<std::string>{ "reports", "Repair.txt", "report1.txt", "report22.txt" }));
        EXPECT_NE(burst.cursor, "");
        burst.listings = single.listings;
        EXPECT_EQ(burst, single);
    }
}

// A search leaves the list without a cursor; the first Down then goes to the first entry
// and the first Up to the last, as in a list without a cursor, also when the key moves the
// focus from the search field to the list.
TEST_F(SearchBurstGuiTest, AfterASearchDownGoesToTheFirstEntryAndUpToTheLast)
{
    struct Case {
        const char* what;
        bool from_search; // the letters typed into the search field, else into the list
        KeySym key;
        bool first; // else the last
    } cases[] = {
        { "Down from the search field", true, XK_Down, true },
        { "Up from the search field", true, XK_Up, false },
        { "Down in the list", false, XK_Down, true },
        { "Up in the list", false, XK_Up, false },
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSel fs;
        ASSERT_TRUE(OpenSelector(fs, Folder()));
        if(c.from_search)
            Click(GetHostWindow(fs), CtrlPoint(fs, fs.search));
        else
            fs.list.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return (c.from_search ? fs.search : (Ctrl&)fs.list).HasFocus(); }));
        TypeText("rep");
        ASSERT_TRUE(PumpUntil([&] { return Std(fs.search.GetValue().GetString()) == "REP"; }));
        PumpFor(50);
        std::vector<std::string> names = ListedNames(fs);
        ASSERT_EQ(names.size(), 4u);
        ASSERT_EQ(CursorName(fs), "") << "the search leaves no cursor";
        TypeKey(c.key);
        ASSERT_TRUE(PumpUntil([&] { return CursorName(fs) != ""; }));
        PumpFor(50);
        EXPECT_EQ(CursorName(fs), c.first ? names.front() : names.back());
        EXPECT_TRUE(fs.list.HasFocus());
        fs.Close();
    }
}

} // namespace
