// The look code of the four visual states, refused when it is not eight decimal digits.
#include "hostlook/gtk/gtk_element.h"

#include "foundation/panic.h"
#include "tests/support/private_home.h"

#include <gtest/gtest.h>

namespace {

using namespace Qor;

#ifdef QOR_CHECKS

TEST(GtkElementDeathTest, LookCodeOtherThanEightDigitsIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    const char* codes[] = { nullptr, "0214221", "021422122", "0214221x", "02142 12", "/2142212" };
    for(const char* code : codes) {
        SCOPED_TRACE(code ? code : "null");
        Value looks[4];
        // The report goes to standard error only: the window system's panic box would wait
        // for a click on whatever display the tests run under.
        EXPECT_DEATH(
            {
                SetFatalMessageHook(nullptr);
                SetGtkElementLooks(looks, code);
            },
            "Assertion failed: a look code other than eight digits");
    }
}

#endif

} // namespace
