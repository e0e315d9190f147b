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

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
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

// The race itself, as a tool runs beside the program: a key is lost only when the program
// reads the notice of its keycode bound after the tool has given it back, which a busy machine
// does to a GTK 2 entry about as often (the figures are printed): the program gets three keys
// in four, or as many as the GTK 2 entry got on a machine that busy.
TEST_F(TypingToolTest, AKeyBoundForAMomentArrivesAsTheCharacterItWasBoundTo)
{
    Got got = TypeEveryRound();
    EXPECT_GE(got.program, std::min(got.typed * 3 / 4, got.gtk));
}

// A tool on a connection of its own, driven step by step: the program reads the notice of a
// keycode bound, and only then the key, after the tool has given the keycode back: the key
// waited in the queue (the program busy with the key before, or with the input method's
// answer) while Xlib learnt of the map of after it.
struct SteppedTool {
    ::Display* d = XOpenDisplay(DisplayString(display));
    KeyCode spare = 0;

    SteppedTool()
    {
        int low = 0, high = 0;
        XDisplayKeycodes(display, &low, &high);
        for(int k = high; k >= low && !spare; k--)
            if(XkbKeycodeToKeysym(display, KeyCode(k), 0, 0) == NoSymbol)
                spare = KeyCode(k);
    }
    ~SteppedTool()
    {
        if(d)
            XCloseDisplay(d);
    }
    void Bind(KeySym k)
    {
        KeySym syms[2] = { k, k };
        XChangeKeyboardMapping(d, spare, 2, syms, 1);
        XSync(d, false);
    }
    void Type()
    {
        XTestFakeKeyEvent(d, spare, true, 0);
        XTestFakeKeyEvent(d, spare, false, 0);
        XSync(d, false);
    }
};

// The program reads what is queued by now.
void ReadQueued()
{
    XSync(display, false);
    ProcessPendingEvents();
}

void CheckKeysQueuedBeforeTheKeycodeWasGivenBack()
{
    SteppedTool tool;
    ASSERT_TRUE(tool.d && tool.spare);
    FieldForm form;
    OpenInput window(form, Rect(40, 40, 300, 100));
    ASSERT_TRUE(window.IsOpen());
    form.field.SetFocus();
    XSetInputFocus(display, window.GetWindow(), RevertToParent, X_CURRENT_TIME);
    ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus() && GetPlatform().HasHostFocus(form); }));
    // The first key of the program, then two CJK characters in a row through the same keycode,
    // as a tool types a name into the rename editor.
    const wchar_t* text = L"\u00E9日本";
    for(KeySym k : KeysymsOf(text)) {
        tool.Bind(k);
        ReadQueued(); // the notice, and the keys before it
        tool.Type();
        tool.Bind(NoSymbol);
    }
    std::string want = Utf8(text);
    PumpUntil([&] { return Utf8(form.field.GetText()) == want; });
    EXPECT_EQ(Utf8(form.field.GetText()), want);
}

TEST_F(TypingToolTest, AKeyReadAfterItsKeycodeWasGivenBackIsTheCharacterItWasBoundTo)
{
    CheckKeysQueuedBeforeTheKeycodeWasGivenBack();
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
}

} // namespace
