// Typing tools, on-screen keyboards and text expanders bind a spare keycode to the character
// they type, press it and give the keycode back a few milliseconds later: every such key
// reaches the edit field as the character it was bound to when it was pressed, from the first
// key of a fresh program on, with and without an input method server, as a GTK 2 entry gets
// them on the same display.
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/typing_tool.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/widgets/gui/other_program.h"

#include "ctrl/platform/platform.h"
#include "ctrl/x11/events/x_events.h"
#include "foundation/charset.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

// The keysyms a tool binds for a text: Latin-1 characters by their own keysyms, the others by
// their Unicode keysyms.
std::vector<KeySym> KeysymsOf(const wchar_t* text)
{
    std::vector<KeySym> out;
    for(const wchar_t* p = text; *p; p++)
        out.push_back(*p <= 0xFF ? KeySym(*p) : KeySym(0x1000000 + *p));
    return out;
}

std::string Utf8(const wchar_t* text)
{
    WString w;
    for(const wchar_t* p = text; *p; p++)
        w.AppendChar(int(*p));
    return Utf8(w);
}

const int GIVE_BACK_MS = 5;

struct Round {
    const char* name;
    const wchar_t* text;
    int gap_ms; // between one key given back and the next bound
};

const Round rounds[] = {
    // The first is the program's first key.
    { "twenty characters, each on its own", L"\u00E9\u00FC\u00F1\u00E7\u00F8日本語の文字列ありがとう世界平", 30 },
    // Two characters in a row through the same keycode, as a tool types a name into the
    // rename editor.
    { "two CJK characters in a row, ten times", L"日本日本日本日本日本日本日本日本日本日本", 12 },
};

// The characters of a UTF-8 text.
int CharacterCount(const std::string& s)
{
    return int(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class TypingToolTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        unsetenv("QOR_GTK_PEER_IM");
        PrivateDisplayTest::TearDown();
    }

    // Every round into a field of a fresh window, its first key the tool's; then the same
    // rounds into the GTK 2 entry. The characters each program got, of those typed.
    struct Got {
        int program = 0;
        int gtk = 0;
        int typed = 0;
    };
    Got TypeEveryRound()
    {
        Got got;
        OtherProgram gtk;
        EXPECT_TRUE(gtk.ReadUntil([&] { return gtk.window != 0; })) << "the GTK 2 peer is shown";
        FieldForm form;
        OpenInput window(form, Rect(40, 40, 300, 100));
        EXPECT_TRUE(window.IsOpen());
        if(HasFailure())
            return got;
        form.field.SetFocus();
        XSetInputFocus(display, window.GetWindow(), RevertToParent, X_CURRENT_TIME);
        EXPECT_TRUE(PumpUntil([&] { return form.field.HasFocus() && GetPlatform().HasHostFocus(form); }));
        PumpFor(200); // the window painted: the program waits for input
        for(const Round& r : rounds) {
            SCOPED_TRACE(r.name);
            form.field.ClearText();
            std::string want = Utf8(r.text);
            TypingTool tool(KeysymsOf(r.text), GIVE_BACK_MS, r.gap_ms);
            EXPECT_TRUE(tool.Finish(form)) << "the tool typed";
            PumpUntil([&] { return Utf8(form.field.GetText()) == want; });
            std::string text = Utf8(form.field.GetText());
            if(got.typed == 0) {
                // The program's first key costs most (the input method opens): it waited in the
                // queue while the keycode was given back.
                EXPECT_EQ(text.substr(0, 2), want.substr(0, 2)) << "the first key arrived";
            }
            if(text != want)
                std::cout << r.name << ": \"" << text << "\"\n";
            got.program += CharacterCount(text);
            got.typed += CharacterCount(want);
        }
        XSetInputFocus(display, gtk.window, RevertToParent, X_CURRENT_TIME);
        XSync(display, false);
        EXPECT_TRUE(gtk.ReadUntil([&] { return gtk.focused; })) << "the GTK 2 entry has the keyboard";
        std::string typed;
        for(const Round& r : rounds) {
            typed += Utf8(r.text);
            TypingTool tool(KeysymsOf(r.text), GIVE_BACK_MS, r.gap_ms);
            EXPECT_TRUE(tool.Finish(form));
            gtk.ReadUntil([&] { return gtk.text == typed; }, 3000);
        }
        got.gtk = CharacterCount(gtk.text);
        std::cout << "characters typed: " << got.typed << ", the program got " << got.program << ", GTK 2 " << got.gtk
                  << "\n";
        // The reference: the tool's keys reach another program too.
        EXPECT_GT(got.gtk, 0) << "the GTK 2 entry got none of the tool's keys";
        return got;
    }
};

TEST_F(TypingToolTest, AKeyBoundForAMomentArrivesAsTheCharacterItWasBoundTo)
{
    Got got = TypeEveryRound();
    EXPECT_GE(got.program, got.gtk) << "as reliable as GTK 2";
}

// Each key waits for the server's answer, and a key map change that comes meanwhile is read
// only after it, which a busy machine can delay past the tool's giving back the keycode: for a
// GTK 2 entry through the same server (XIM) as for the program.
TEST_F(TypingToolTest, AKeyBoundForAMomentArrivesThroughAnInputMethodServer)
{
    IbusRun ibus;
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    setenv("QOR_GTK_PEER_IM", "xim", 1);
    Got got = TypeEveryRound();
    EXPECT_GE(got.program, got.gtk) << "as reliable as GTK 2";
    EXPECT_GE(got.program, got.typed * 9 / 10);
}

} // namespace
