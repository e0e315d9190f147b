// The examples of docs/foundation.md on a Value's contents, dates and numbers as text, paths
// and the command line, run as the page shows them, with what their comments say checked.
#include "foundation/path.h"
#include "foundation/process_environment.h"
#include "foundation/values/convert.h"
#include "foundation/values/date_text.h"
#include "foundation/values/format.h"
#include "foundation/values/number_scan.h"
#include "foundation/values/number_text.h"
#include "foundation/values/value.h"
#include "foundation/values/value_array.h"
#include "foundation/values/value_map.h"

#include "tests/support/page_example.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qor;
using namespace QorTest;

TEST(ValuesPage, AValuesAccessorsReadAsThePageSays)
{
    // clang-format off
    QOR_PAGE_EXAMPLE(accessors_example,
        Value amount = 12.5;
        double a = amount.ToDouble();       // 12.5
        String as_text = amount.ToString(); // "12.5": the text form of any value
        String none = amount.GetString();   // "": GetString reads a text Value only
        Value typed = "12.5";               // a text is no number:
        bool not_a_number = IsNullDouble(typed.ToDouble()); // true: a converter's Scan reads it
        Value day = Date(2026, 3, 5);
        Date d = day.ToDate();              // 2026-03-05; ToDate of a Time gives its date
        Value empty;                        // Null, as are "", Date() and a Null number
        bool null = empty.IsNull() && Value(Date()).IsNull() && Value(DOUBLE_NULL).IsNull(); // true
        bool zero = Value(0).IsNull();      // false: 0 is a number
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("foundation.md", accessors_example));
    EXPECT_EQ(a, 12.5);
    EXPECT_EQ(as_text, String("12.5"));
    EXPECT_EQ(none, String(""));
    EXPECT_TRUE(not_a_number);
    EXPECT_EQ(d, Date(2026, 3, 5));
    EXPECT_TRUE(null);
    EXPECT_FALSE(zero);
}

// The process-wide date settings, put back after each test.
class DatesPage : public ::testing::Test {
protected:
    String format = GetDateFormat();
    String scan = GetDateScan();

    void TearDown() override
    {
        SetDateFormat(format.Begin());
        SetDateScan(scan.Begin());
    }
};

TEST_F(DatesPage, DatesAndNumbersReadAndShowAsThePageSays)
{
    // clang-format off
    QOR_PAGE_EXAMPLE(dates_example,
        // Dates as 2026-03-05 in everything that shows or reads one, from here on.
        SetDateFormat("%1:4d-%2:02d-%3:02d"); // 1 year, 2 month, 3 day, 4 weekday
        SetDateScan("ymd");                   // a typed date: year, month, day
        String shown = FormatDate(Date(2026, 3, 5)); // "2026-03-05"
        Date typed;
        StrToDate(typed, "2026-3-5");                // Date(2026, 3, 5)

        ConvertDate dates;
        Value date = dates.Scan("2026-03-05");       // a Date
        Value bad = dates.Scan("2026-13-05");        // IsError(bad): "Invalid date !"
        String date_text = dates.Format(date).GetString(); // "2026-03-05"

        ConvertDouble amounts(0, 1e6, false, false, "%.2f"); // from 0 to 1e6, two decimals
        Value amount = amounts.Scan("12,5");          // 12.5: ',' reads as '.'
        String amount_text = amounts.Format(amount).GetString(); // "12.50"
        Value negative = amounts.Scan("-3");          // IsError: below the minimum
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("foundation.md", dates_example));
    EXPECT_EQ(shown, String("2026-03-05"));
    EXPECT_EQ(typed, Date(2026, 3, 5));
    EXPECT_EQ(date, Value(Date(2026, 3, 5)));
    EXPECT_TRUE(IsError(bad));
    EXPECT_EQ(ErrorValueText(bad), String("Invalid date !"));
    EXPECT_EQ(date_text, String("2026-03-05"));
    EXPECT_EQ(amount, Value(12.5));
    EXPECT_EQ(amount_text, String("12.50"));
    EXPECT_TRUE(IsError(negative));

    // clang-format off
    QOR_PAGE_EXAMPLE(names_example,
        SetDateFormat("%4:Day, %3:d %2:Month %1:d"); // "Thursday, 5 March 2026"
        SetDateFormat("%3:02d.%2:02d.%1:d");         // "05.03.2026"
        SetDateScan("dmy");
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("foundation.md", names_example));
    EXPECT_EQ(FormatDate(Date(2026, 3, 5)), String("05.03.2026"));
    StrToDate(typed, "5.3.2026");
    EXPECT_EQ(typed, Date(2026, 3, 5));
    SetDateFormat("%4:Day, %3:d %2:Month %1:d");
    EXPECT_EQ(FormatDate(Date(2026, 3, 5)), String("Thursday, 5 March 2026"));
    SetDateFormat("%4:dy %2:MON %1:d, %%%3:d");
    EXPECT_EQ(FormatDate(Date(2026, 3, 5)), String("th MAR 2026, %5"));
}

TEST(PathsPage, ThePathHelpersAndTheCommandLineActAsThePageSays)
{
    // clang-format off
    QOR_PAGE_EXAMPLE(paths_example,
        String path = "/home/ana/expenses/2026-03.csv";
        String folder = FolderOfPath(path.Begin()); // "/home/ana/expenses"
        String name = NameOfPath(path.Begin());     // "2026-03.csv"
        String title = FileTitle(path.Begin());     // "2026-03"
        String extension = ExtensionOfPath(path.Begin()); // ".csv"
        String pdf = JoinPath(folder, (title + ".pdf").Begin()); // "/home/ana/expenses/2026-03.pdf"
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("foundation.md", paths_example));
    EXPECT_EQ(folder, String("/home/ana/expenses"));
    EXPECT_EQ(name, String("2026-03.csv"));
    EXPECT_EQ(title, String("2026-03"));
    EXPECT_EQ(extension, String(".csv"));
    EXPECT_EQ(pdf, String("/home/ana/expenses/2026-03.pdf"));
    EXPECT_EQ(FolderOfPath("/notes.txt"), String("/"));
    EXPECT_EQ(FolderOfPath("notes.txt"), String(""));
    EXPECT_EQ(JoinPath("", "notes.txt"), String("notes.txt"));
    EXPECT_EQ(JoinPath("/home/ana/", "notes.txt"), String("/home/ana/notes.txt"));
}

TEST(ValuesPage, MapsAndArraysAreReadAsThePageSays)
{
    // clang-format off
    QOR_PAGE_EXAMPLE(containers_example,
        ValueMap book;
        book.Add("title", "Dune");
        book.Add("year", 1965);
        String title = book["title"].GetString(); // "Dune"
        int year = book["year"].ToInt();          // 1965
        bool no_isbn = IsError(book["isbn"]);     // true: no such key
        int where = book.Find("year");            // 1, the key's place; -1 for a missing key

        ValueArray shelf;
        shelf.Add(book);
        shelf.Add(ValueMap());
        int books = shelf.GetCount();               // 2
        ValueMap first = shelf[0];                  // a ValueMap of a Value; empty for another type
        Value stored = shelf;                       // what StoreAsString takes, say
        String again = stored[0]["title"].GetString(); // "Dune"
        bool past_end = IsError(stored[5]);         // true
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("foundation.md", containers_example));
    EXPECT_EQ(title, String("Dune"));
    EXPECT_EQ(year, 1965);
    EXPECT_TRUE(no_isbn);
    EXPECT_TRUE(IsNullInt(book["isbn"].ToInt())) << "an error value's accessors give Null";
    EXPECT_EQ(where, 1);
    EXPECT_EQ(book.Find("isbn"), -1);
    EXPECT_EQ(books, 2);
    EXPECT_TRUE(first == book);
    EXPECT_TRUE(ValueMap(Value(12)).IsEmpty()) << "a map of another type";
    EXPECT_EQ(again, String("Dune"));
    EXPECT_TRUE(past_end);
    EXPECT_TRUE(IsError(shelf[1]["title"])) << "the empty map's key";
    EXPECT_EQ(book.GetKey(0), Value("title"));
    EXPECT_EQ(book.GetValue(1), Value(1965));
}

// clang-format off
QOR_PAGE_EXAMPLE(percent_example,
// A share in percent: shown as "15%", typed with or without the sign.
struct ConvertPercent : Convert {
    Value Format(const Value& q) const override
    {
        if(q.IsNull())
            return String(); // an empty field or cell
        return IntToText(q.ToInt()) + "%";
    }
    Value Scan(const Value& text) const override
    {
        String typed = text.GetString();
        if(typed.IsEmpty())
            return Value(); // Null: nothing typed
        const char* end = nullptr;
        int percent = ScanIntText(typed.Begin(), &end);
        if(!IsNullInt(percent) && *end == '%')
            end++;
        if(IsNullInt(percent) || *end || percent < 0 || percent > 100)
            return ErrorValue("Type a share from 0% to 100%");
        return percent;
    }
    int Filter(int chr) const override { return (chr >= '0' && chr <= '9') || chr == '%' ? chr : 0; }
};
)
// clang-format on

TEST(ValuesPage, AConverterOfOnesOwnReadsAndRefusesAsThePageSays)
{
    EXPECT_TRUE(PageShowsCode("foundation.md", percent_example));
    ConvertPercent percent;
    EXPECT_EQ(percent.Scan("15%"), Value(15));
    EXPECT_EQ(percent.Scan("15"), Value(15));
    EXPECT_EQ(percent.Format(15), Value("15%"));
    EXPECT_TRUE(percent.Scan("").IsNull());
    EXPECT_FALSE(IsError(percent.Scan("")));
    EXPECT_EQ(percent.Format(Value()), Value(""));
    for(const char* typed : { "150", "-1", "%", "15%%", "15 %", "abc", "1e2" }) {
        Value v = percent.Scan(typed);
        EXPECT_TRUE(IsError(v)) << typed;
        EXPECT_EQ(ErrorValueText(v), String("Type a share from 0% to 100%")) << typed;
    }
    EXPECT_EQ(percent.Filter('7'), '7');
    EXPECT_EQ(percent.Filter('%'), '%');
    EXPECT_EQ(percent.Filter('a'), 0);
    EXPECT_EQ(percent.Filter('-'), 0);
}

// clang-format off
QOR_PAGE_EXAMPLE(options_example,
// expenses [--month 2026-03] [file.csv]
struct Options {
    String month;
    String file;
};

Options ReadOptions(const Vector<String>& args)
{
    Options options;
    for(int i = 0; i < args.GetCount(); i++)
        if(args[i] == "--month" && i + 1 < args.GetCount())
            options.month = args[++i];
        else
            options.file = args[i];
    return options;
}
)
// clang-format on

TEST(PathsPage, TheCommandLineIsReadAsThePageSays)
{
    EXPECT_TRUE(PageShowsCode("foundation.md", options_example));
    // clang-format off
    QOR_PAGE_EXAMPLE(command_line_example,
        Options options = ReadOptions(CommandLine()); // after ProcessStartUp
    )
    // clang-format on
    EXPECT_TRUE(PageShowsCode("foundation.md", command_line_example));
    EXPECT_EQ(options.month, String()) << "this process was given no --month";

    Options given = ReadOptions({ "--month", "2026-03", "march.csv" });
    EXPECT_EQ(given.month, String("2026-03"));
    EXPECT_EQ(given.file, String("march.csv"));
    EXPECT_EQ(ReadOptions({ "--month" }).file, String("--month")) << "a last --month without a value";
}

} // namespace
