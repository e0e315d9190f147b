// The checked file of docs/foundation.md: a saved value with the hash of its stored form beside
// it. Every single flipped bit of the file is refused, where the framed form alone loads some
// of them as other data.
#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/values/value_map.h"
#include "foundation/values/value_registry.h"

#include "tests/support/page_example.h"
#include "tests/support/printers.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

// clang-format off
QOR_PAGE_EXAMPLE(checked_example,
int64 CheckOf(const String& data) { return HashBytes(data.Begin(), data.GetLength()); }

bool SaveChecked(const char* path, const Value& v)
{
    String data = StoreAsString(v);
    ValueMap file;
    file.Add("data", data);
    file.Add("check", CheckOf(data));
    return WriteWholeFile(path, StoreAsString(file));
}

bool LoadChecked(const char* path, Value& v) // false, v as it was, for a damaged file
{
    Value file;
    if(!LoadFromString(file, ReadWholeFile(path)))
        return false; // missing, cut short or not of this form
    String data = ValueMap(file)["data"].GetString();
    return ValueMap(file)["check"] == Value(CheckOf(data)) && LoadFromString(v, data);
}
)
// clang-format on

TEST(CheckedFilePage, EverySingleFlippedBitIsRefused)
{
    EXPECT_TRUE(PageShowsCode("foundation.md", checked_example));
    TempFolder folder{ "qor_checked" };
    std::string path = folder.Path() + "/invoice";
    ValueMap invoice;
    invoice.Add("customer", "Tom & Jerry Ltd.");
    invoice.Add("number", 42);
    invoice.Add("total", 12.5);
    ASSERT_TRUE(SaveChecked(path.c_str(), invoice));
    Value loaded;
    ASSERT_TRUE(LoadChecked(path.c_str(), loaded));
    EXPECT_EQ(loaded, Value(invoice));

    String saved = ReadWholeFile(path.c_str());
    ASSERT_GT(saved.GetLength(), 0);
    int refused = 0, frame_loads = 0, flips = 0;
    for(int i = 0; i < saved.GetLength(); i++)
        for(int bit = 0; bit < 8; bit++) {
            String damaged = saved;
            damaged.SetChar(i, saved[i] ^ (1 << bit));
            ASSERT_TRUE(WriteWholeFile(path.c_str(), damaged));
            Value v = "as it was";
            flips++;
            if(!LoadChecked(path.c_str(), v)) {
                refused++;
                EXPECT_EQ(v, Value("as it was")) << "byte " << i << " bit " << bit;
            }
            Value framed;
            frame_loads += LoadFromString(framed, damaged);
        }
    EXPECT_EQ(refused, flips);
    // The check is what refuses them: the frame alone takes some damaged files for data.
    EXPECT_GT(frame_loads, 0);
}

} // namespace
