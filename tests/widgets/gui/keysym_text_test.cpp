// A character typed through either keysym form reaches the edit field as that character:
// its own keysym (eacute, 0xE9) or its Unicode keysym (0x1000000 + the code point), as
// on-screen keyboards, remote desktops and some layouts send them; with and without an input
// method, in a UTF-8 locale and in the C locale; and the clipboard gives it to another
// program as UTF-8.
#include "tests/support/x11/compose_keys.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/field_form.h"
#include "tests/x11/clip/peer_process.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "foundation/file_io.h"
#include "tests/support/temp_folder.h"

#include <X11/keysym.h>

namespace {

using namespace Qor;
using namespace QorTest;

using Form = FieldForm;

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

// Maps a key again as it is: the server announces a new key map, and the dispatcher reads
// it anew.
void ReloadKeyMap()
{
    KeySym sym = XK_eacute;
    XChangeKeyboardMapping(display, XKeysymToKeycode(display, sym), 1, &sym, 1);
    XSync(display, false);
    PumpFor(50);
}

using KeysymTextTest = PrivateDisplayTest;

TEST_F(KeysymTextTest, LatinOneCharactersArriveWholeByEitherKeysym)
{
    ASSERT_TRUE(HasXTest());
    // e acute, u diaeresis and y diaeresis by their Unicode keysyms, then by their own.
    const KeySym keys[] = { 0x10000E9, 0x10000FC, 0x10000FF, XK_eacute, XK_udiaeresis, XK_ydiaeresis };
    const std::string want = "\xC3\xA9\xC3\xBC\xC3\xBF\xC3\xA9\xC3\xBC\xC3\xBF";
    for(KeySym k : keys)
        ASSERT_TRUE(MapSpareKey(k)) << std::hex << k;
    ASSERT_NE(XKeysymToKeycode(display, 0x10000E9), XKeysymToKeycode(display, XK_eacute));
    // Xlib picks the character set of its lookups when it reads the key map, in the locale of
    // that moment, which a program may change later (GTK's start-up sets one, the program
    // another).
    struct Case {
        const char* map_locale;
        const char* locale;
        bool method;
    } cases[] = {
        { "en_US.UTF-8", "en_US.UTF-8", false },
        { "en_US.UTF-8", "en_US.UTF-8", true },
        { "C", "en_US.UTF-8", false },
        { "C", "en_US.UTF-8", true },
        { "C", "C", false },
        { "C", "C", true },
        { "en_US.UTF-8", "C", false },
        { "en_US.UTF-8", "C", true },
    };
    for(const Case& c : cases) {
        std::string what = std::string("map read in ") + c.map_locale + ", typed in " + c.locale +
                           (c.method ? " with an input method" : " without one");
        {
            LocaleScope map_locale(c.map_locale);
            ASSERT_TRUE(map_locale.ok) << what;
            ReloadKeyMap();
        }
        LocaleScope locale(c.locale);
        ASSERT_TRUE(locale.ok) << what;
        CloseInputMethod();
        if(c.method) {
            ASSERT_TRUE(OpenInputMethod()) << what;
        }
        Form form;
        OpenInput window(form, Rect(Point(40, 40), Size(300, 100)));
        ASSERT_TRUE(window.IsOpen()) << what;
        WindowMapEntry* e = GetWindowMapEntry(form);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->xic != nullptr, c.method) << what;
        Click(window.GetWindow(), Point(20, 20));
        ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); })) << what;
        for(KeySym k : keys)
            TypeKey(k);
        PumpUntil([&] { return form.field.GetText().GetLength() >= 6; });
        PumpFor(20);
        EXPECT_EQ(Utf8(form.field.GetText()), want) << what;
        TypeKey(XK_a, { XK_Control_L });
        TypeKey(XK_c, { XK_Control_L });
        PumpFor(50);
        PeerProcess peer;
        ASSERT_TRUE(peer.Start({ "/usr/bin/xclip", "-o", "-selection", "clipboard" })) << what;
        ASSERT_TRUE(peer.PumpUntilExit()) << what;
        EXPECT_EQ(peer.Output(), want) << what;
        ClearClipboard();
    }
    CloseInputMethod();
}

// A character beyond U+FFFF (U+1F600 by its Unicode keysym) is a surrogate pair in the field
// and its own four bytes outside: on the clipboard, and in a UTF-8 file written from the
// field's text and read back into it.
TEST_F(KeysymTextTest, ACharacterBeyondSixteenBitsKeepsItsFourBytes)
{
    ASSERT_TRUE(HasXTest());
    const KeySym grin = 0x101F600;
    ASSERT_TRUE(MapSpareKey(grin));
    const std::string want = "\xF0\x9F\x98\x80x\xF0\x9F\x98\x80";
    const wchar16 units[] = { 0xD83D, 0xDE00, 'x', 0xD83D, 0xDE00 };
    TempFolder folder;
    std::string file = folder.Path("grin.txt");
    auto clipboard = [](const std::string& what) {
        PeerProcess peer;
        EXPECT_TRUE(peer.Start({ "/usr/bin/xclip", "-o", "-selection", "clipboard" })) << what;
        EXPECT_TRUE(peer.PumpUntilExit()) << what;
        return peer.Output();
    };
    for(const char* name : { "en_US.UTF-8", "C" })
        for(bool method : { false, true }) {
            std::string what = std::string("typed in ") + name + (method ? " with an input method" : " without one");
            LocaleScope locale(name);
            ASSERT_TRUE(locale.ok) << what;
            ReloadKeyMap();
            CloseInputMethod();
            if(method) {
                ASSERT_TRUE(OpenInputMethod()) << what;
            }
            Form form;
            OpenInput window(form, Rect(Point(40, 40), Size(300, 100)));
            ASSERT_TRUE(window.IsOpen()) << what;
            Click(window.GetWindow(), Point(20, 20));
            ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); })) << what;
            TypeKey(grin);
            TypeKey(XK_x);
            TypeKey(grin);
            PumpUntil([&] { return form.field.GetText().GetLength() >= 5; });
            PumpFor(20);
            EXPECT_TRUE(form.field.GetText() == WString(units, 5)) << what << ": " << Utf8(form.field.GetText());
            TypeKey(XK_a, { XK_Control_L });
            TypeKey(XK_c, { XK_Control_L });
            PumpFor(50);
            EXPECT_EQ(clipboard(what), want) << what;
            ClearClipboard();

            // Saved as a program saves a text, and opened again into an empty field.
            ASSERT_TRUE(WriteWholeFile(file.c_str(), String(form.field.GetText()))) << what;
            String saved = ReadWholeFile(file.c_str());
            EXPECT_EQ(std::string(saved.Begin(), size_t(saved.GetLength())), want) << what;
            form.field.SetText(WString());
            form.field.SetText(WString(ReadWholeFile(file.c_str())));
            EXPECT_TRUE(form.field.GetText() == WString(units, 5)) << what;
            TypeKey(XK_a, { XK_Control_L });
            TypeKey(XK_c, { XK_Control_L });
            PumpFor(50);
            EXPECT_EQ(clipboard(what), want) << what << ", reopened";
            ClearClipboard();
        }
    CloseInputMethod();
}

} // namespace
