// Typing through a real input method server (ibus over XIM) into an edit field: the server
// stopped and started again while the program runs, a held key against the presses the server
// really made, and keys bound to texts, each also without the server.
#include "tests/support/x11/held_key.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/field_form.h"

#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"

#include <X11/keysym.h>

#include <cstring>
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
        EXPECT_FALSE(f.HasInputContext()) << "the context of the server that went is forgotten";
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

// Keys bound to texts (XRebindKeysym, in the program's own connection): a letter key bound to
// "ab" and to a text with a character beyond 16 bits, and a function key bound to "xy", each
// type their whole text, once for a press and once for every repeat of a held key; with the
// server and without it.
void CheckBoundTexts(const char* what)
{
    const struct {
        KeySym key;
        const char* text;
    } bindings[] = { { XK_q, "ab" }, { XK_w, "\xF0\x9F\x98\x80x" }, { XK_F5, "xy" } };
    for(const auto& b : bindings)
        XRebindKeysym(display, b.key, nullptr, 0, reinterpret_cast<const unsigned char*>(b.text), int(strlen(b.text)));
    RepeatKeysFast();
    for(const auto& b : bindings) {
        std::string where = std::string(what) + ", " + XKeysymToString(b.key) + " bound to " + b.text;
        Field f;
        ASSERT_TRUE(f.Ready()) << where;
        TypeKey(b.key);
        TypeKey(b.key);
        std::string twice = std::string(b.text) + b.text;
        PumpUntil([&] { return f.Text().size() >= twice.size(); }, 5000);
        PumpFor(50);
        EXPECT_EQ(f.Text(), twice) << where << ": typed twice";
        int presses = HoldKey(b.key, 600, 200, 200);
        EXPECT_GE(presses, 5) << where << ": the server repeated the held key";
        std::string want = twice;
        for(int i = 0; i < presses; i++)
            want += b.text;
        PumpUntil([&] { return f.Text().size() >= want.size(); }, 5000);
        PumpFor(100);
        EXPECT_EQ(f.Text(), want) << where << ": held for " << presses << " presses";
    }
    const char* plain[] = { "q", "w", "" };
    for(size_t i = 0; i < std::size(bindings); i++)
        XRebindKeysym(display, bindings[i].key, nullptr, 0, reinterpret_cast<const unsigned char*>(plain[i]),
                      int(strlen(plain[i])));
}

TEST_F(InputMethodServerTest, AKeyBoundToATextTypesAllOfItPerPressAndRepeat)
{
    CheckBoundTexts("without an input method server");
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    CheckBoundTexts("through the input method server");
}

} // namespace
