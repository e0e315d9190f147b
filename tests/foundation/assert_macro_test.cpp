// The report of a failed QOR_ASSERT in every build: this file turns the checks on for itself
// alone, so that builds which compile them out elsewhere still show the message reaching the
// report. It includes no header with inline code that asserts, so no other file sees a
// different definition of anything.
#ifndef QOR_CHECKS
#define QOR_CHECKS 1
#endif
#include "foundation/assert.h"
#include "tests/support/private_home.h"
#include <gtest/gtest.h>

namespace {

void CountThings(int count) { QOR_ASSERT(count >= 0, "negative count of things"); }

TEST(AssertDeathTest, MacroReportsMessageConditionAndPlace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    CountThings(0);
    EXPECT_DEATH(CountThings(-1),
                 "Assertion failed: negative count of things: count >= 0 \\(.*assert_macro_test\\.cpp:[0-9]+\\)");
}

} // namespace
