// Search keys that arrive together on a real X server: the folder is listed once for the
// whole burst, and the list, the field and the cursor end as they do when the same keys
// are typed one at a time.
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

} // namespace
