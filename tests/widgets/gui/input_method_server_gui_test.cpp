// Typing through a real input method server (ibus over XIM) into an edit field: the server
// stopped and started again while the program runs, and a held key against the presses the
// server really made, also without the server.
#include "tests/support/x11/held_key.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/field_form.h"

#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "foundation/process.h"

#include <X11/keysym.h>

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

class InputMethodServerTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        RepeatKeysAsUsual();
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// The edit field of a window, focused, for one test.
struct Field {
    FieldForm form;
    OpenInput window{ form, Rect(Point(40, 40), Size(300, 100)) };

    bool Ready()
    {
        if(!window.IsOpen())
            return false;
        Click(window.GetWindow(), Point(20, 20));
        return PumpUntil([&] { return form.field.HasFocus(); });
    }
    std::string Text() const { return Utf8(form.field.GetText()); }
    // Whether the window's keys go through the input method now.
    bool HasInputContext()
    {
        WindowMapEntry* e = GetWindowMapEntry(form);
        return e && e->xic;
    }
    // Types text and waits until the field ends with everything typed so far.
    bool Type(const char* text, const std::string& want)
    {
        TypeText(text);
        PumpUntil([&] { return Text() == want; }, 5000);
        return Text() == want;
    }
};

// The server stopped while the program runs (a user restarting it, or a crash): the program
// goes on taking keys without it, and through it again once it is back.
TEST_F(InputMethodServerTest, TheProgramTypesOnWhileTheServerStopsAndStartsAgain)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.Type("abc", "abc")) << f.Text();
    EXPECT_TRUE(f.HasInputContext()) << "the keys went through the server";
    // Twice: the keys typed right after the server went, read with its going, and typed once
    // the program had noticed.
    std::string want = "abc";
    for(const char* typed : { "def", "ghi" }) {
        ASSERT_TRUE(ibus.Stop());
        if(want.size() > 3)
            PumpFor(100);
        want += typed;
        EXPECT_TRUE(f.Type(typed, want)) << f.Text();
        ASSERT_TRUE(ibus.Start());
        EXPECT_TRUE(PumpUntil([&] { return f.HasInputContext(); }, 5000)) << "the window takes the server up again";
        want += "xyz";
        EXPECT_TRUE(f.Type("xyz", want)) << f.Text();
    }
}

// A held letter types exactly as many letters as the server made presses of it, while the
// program is free and when it is busy for a moment during the hold; with the server and
// without it.
void CheckHeldLetter(const char* what)
{
    RepeatKeysFast();
    const struct {
        int busy_at, busy_ms;
    } holds[] = { { 0, 0 }, { 400, 300 }, { 100, 600 } };
    for(const auto& h : holds) {
        std::string where = std::string(what) + ", busy for " + std::to_string(h.busy_ms) + " ms";
        Field f;
        ASSERT_TRUE(f.Ready()) << where;
        int presses = HoldKey(XK_x, 1500, h.busy_at, h.busy_ms);
        EXPECT_GE(presses, 20) << where << ": the server repeated the held key";
        PumpUntil([&] { return int(f.Text().size()) >= presses; }, 5000);
        PumpFor(200); // nothing more comes
        EXPECT_EQ(f.Text(), std::string(size_t(std::max(presses, 0)), 'x')) << where << ": " << presses << " presses";
    }
}

TEST_F(InputMethodServerTest, AHeldLetterTypesOncePerPressOfTheServer)
{
    CheckHeldLetter("without an input method server");
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    CheckHeldLetter("through the input method server");
    Field f;
    ASSERT_TRUE(f.Ready());
    EXPECT_TRUE(f.HasInputContext()) << "the keys went through the server";
}

} // namespace
