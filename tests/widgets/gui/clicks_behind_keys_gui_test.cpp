// Clicks among keys typed through an input method server (ibus and fcitx5 over XIM): a click
// acts after the keys typed before it, however late the server hands them back, and a Korean
// syllable still composing when a click or a shortcut ends it lands where it was typed, never
// brought back by a later key.
#include "tests/support/lambda_callback.h"
#include "tests/support/x11/ibus_run.h"
#include "tests/support/x11/input_window.h"
#include "tests/support/x11/starved_machine.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/charset.h"
#include "widgets/button/button.h"
#include "widgets/edit/edit_field.h"

#include <X11/keysym.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

// A search form: the field, another field and a Search button that reads the field (a button
// takes no focus when clicked).
struct SearchForm : Ctrl {
    EditField field, other;
    Button search;
    std::vector<std::string> searched;

    SearchForm()
    {
        for(EditField* f : { &field, &other })
            AppendChild(f->SetEditable());
        field.SetRect(10, 10, 200, 24);
        other.SetRect(10, 50, 200, 24);
        AppendChild(search);
        search.SetLabel("Search");
        search.SetRect(220, 10, 70, 24);
        search.SetPushAction(Lambda([this] { searched.push_back(Utf8(field.GetText())); }));
    }
    std::string Field() const { return Utf8(field.GetText()); }
    std::string Other() const { return Utf8(other.GetText()); }
};

const Point FIELD(20, 20), OTHER(20, 60), SEARCH(250, 20);

class ClicksBehindKeysTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

// "hello world" typed at 10 to 20 ms a key, the program reading as it comes, then at once a
// click: on Search in even rounds (it must read the whole text), on the other field in odd ones
// (every letter stays in the first field, and those typed right after the click go to the other).
// Also on a starved machine, and with ibus's loop 0.3 s late a turn, which hands the keys back
// long after the click was read; and with the daemon behind it late, while the front end answers
// every question at once.
TEST_F(ClicksBehindKeysTest, AClickActsAfterTheKeysTypedBeforeIt)
{
    HangGuard guard("clicks behind keys", 580);
    // ibus 0.3 s late a turn hands a key back two seconds after the one before: a letter before
    // the click, and one after it.
    const struct {
        const char* what;
        IbusRun::Server server;
        int lag_ms;
        bool daemon_late; // ibus-daemon late a turn, not the front end
        const char* text;
        const char* after; // typed at once after a click on the other field
        bool starved;      // the X server, the server and the program pinned to two busy CPUs
        int rounds = 20;
        // A key typed and handed back first: how late the server's keys come is then known.
        bool warmed = false;
    } cases[] = { { "ibus", IbusRun::IBUS, 0, false, "hello world", "xy", false },
                  { "fcitx5", IbusRun::FCITX5, 0, false, "hello world", "xy", false },
                  { "ibus, starved", IbusRun::IBUS, 0, false, "hello world", "xy", true },
                  { "fcitx5, starved", IbusRun::FCITX5, 0, false, "hello world", "xy", true },
                  { "ibus 0.3 s late a turn", IbusRun::IBUS, 300, false, "a", "x", false },
                  { "ibus-daemon 0.8 s late a turn", IbusRun::IBUS, 800, true, "a", "x", false, 6, true } };
    for(const auto& c : cases) {
        const char* const TEXT = c.text;
        SCOPED_TRACE(c.what);
        IbusRun server(c.server, IbusRun::ENGINE_US);
        ASSERT_TRUE(server.IsRunning());
        server.UseInThisProcess();
        SearchForm form;
        OpenInput window(form, Rect(Point(40, 40), Size(300, 100)));
        ASSERT_TRUE(window.IsOpen());
        if(c.lag_ms) {
            ASSERT_TRUE(c.daemon_late ? server.SlowDaemon(c.lag_ms) : server.SlowFrontEnd(c.lag_ms));
        }
        std::unique_ptr<StarvedMachine> starved;
        if(c.starved) {
            starved = std::make_unique<StarvedMachine>(PrivateDisplayServer(), server);
            ASSERT_TRUE(starved->IsStarving()) << starved->Describe();
        }
        if(c.warmed) {
            Click(window.GetWindow(), FIELD);
            ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }, 10000));
            TypeText("w");
            ASSERT_TRUE(PumpUntil([&] { return form.Field() == "w"; }, 30000)) << "the key typed first";
        }
        int whole = 0;
        for(int round = 0; round < c.rounds; round++) {
            SCOPED_TRACE("round " + std::to_string(round));
            bool on_search = round % 2 == 0;
            form.field.SetText(WString());
            form.other.SetText(WString());
            form.searched.clear();
            Click(window.GetWindow(), FIELD);
            ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }, 10000));
            for(const char* p = TEXT; *p; p++) {
                TypeText(std::string(1, *p).c_str());
                // The click comes at once after the last key, which the server still holds.
                if(p[1])
                    PumpFor(10 + (round + int(p - TEXT)) % 11);
            }
            Click(window.GetWindow(), on_search ? SEARCH : OTHER);
            // Typed on at once into the field clicked, its keys handed back right behind the rest.
            const char* const AFTER = on_search ? "" : c.after;
            TypeText(AFTER);
            if(on_search) {
                EXPECT_TRUE(PumpUntil([&] { return !form.searched.empty(); }, 30000)) << "Search acted";
                EXPECT_EQ(form.searched, std::vector<std::string>{ TEXT }) << "Search read the whole text";
            }
            else
                EXPECT_TRUE(PumpUntil([&] { return form.other.HasFocus(); }, 30000)) << "the other field has the focus";
            PumpUntil([&] { return form.Field() == TEXT; }, 30000);
            PumpFor(100);
            EXPECT_EQ(form.Field(), TEXT);
            PumpUntil([&] { return form.Other() == AFTER; }, 30000);
            EXPECT_EQ(form.Other(), AFTER)
                << "the keys typed before the click in the first field, those after in the other";
            whole += form.Field() == TEXT && form.Other() == AFTER &&
                     (!on_search || form.searched == std::vector<std::string>{ TEXT });
        }
        RecordProperty(std::string(c.what) + " whole", whole);
        if(c.lag_ms) {
            ASSERT_TRUE(c.daemon_late ? server.SlowDaemon(0) : server.SlowFrontEnd(0));
        }
    }
}

const char* const HAN = "\xED\x95\x9C";                // 한, committed as the next syllable starts
const char* const HANGUL = "\xED\x95\x9C\xEA\xB8\x80"; // 한글, once the server lets go of 글

// ibus's Hangul engine keeps composing across a click and passes Ctrl+A on while it composes: the
// syllable is ended there and typed where it was composed, so Ctrl+A then Delete empty the field
// and no later key brings it back. Once with a click on Search (which takes no focus) and a
// click back into the field before Ctrl+A, once with Ctrl+A typed while the syllable composes.
TEST_F(ClicksBehindKeysTest, ASyllableEndedByAClickOrAShortcutIsNeverRevived)
{
    HangGuard guard("a syllable ended by a click or a shortcut", 200);
    IbusRun ibus(IbusRun::ENGINE_HANGUL);
    ASSERT_TRUE(ibus.IsRunning());
    ibus.UseInThisProcess();
    for(bool click : { true, false }) {
        SCOPED_TRACE(click ? "a click on Search" : "Ctrl+A while composing");
        SearchForm form;
        OpenInput window(form, Rect(Point(40, 40), Size(300, 100)));
        ASSERT_TRUE(window.IsOpen());
        Click(window.GetWindow(), FIELD);
        ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }));
        // g k s r m f: 한 committed, 글 composing at the server.
        TypeText("gksrmf");
        ASSERT_TRUE(PumpUntil([&] { return form.Field() == HAN; }, 5000)) << form.Field();
        PumpFor(200);
        ASSERT_EQ(form.Field(), HAN) << "the server holds the second syllable";
        if(click) {
            Click(window.GetWindow(), SEARCH);
            EXPECT_TRUE(PumpUntil([&] { return !form.searched.empty(); }, 5000)) << "Search acted";
            EXPECT_EQ(form.searched, std::vector<std::string>{ HANGUL }) << "the click ended the syllable first";
            EXPECT_EQ(form.Field(), HANGUL) << "shown where it was typed";
            Click(window.GetWindow(), Point(40, 20));
            PumpFor(200);
            ASSERT_TRUE(form.field.HasFocus());
        }
        TypeKey(XK_a, { XK_Control_L });
        PumpFor(300);
        TypeKey(XK_Delete);
        PumpFor(500);
        EXPECT_EQ(form.Field(), "") << "Ctrl+A and Delete empty the field";
        TypeKey(XK_space);
        PumpUntil([&] { return !form.Field().empty(); }, 3000);
        PumpFor(200);
        EXPECT_EQ(form.Field(), " ") << "no later key brings the syllable back";
    }
}

const char* const GEUL_SPACE = "\xEA\xB8\x80 "; // 글, committed by a space

// A syllable still composing as the user clicks into the other field and types on, at once or
// a moment later: the syllable stays in the first field, and the keys typed after the click
// compose in the other, though the server had not handed the first field's last key back when
// they were typed. fcitx5 drops what it is asked to end: the first field is then empty. Also on
// a starved machine.
TEST_F(ClicksBehindKeysTest, KeysTypedAfterAClickIntoAnotherFieldComposeThere)
{
    HangGuard guard("keys typed after a click into another field", 400);
    for(bool starving : { false, true })
        for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 }) {
            const std::string first = server == IbusRun::IBUS ? HAN : "";
            SCOPED_TRACE(std::string(IbusRun::MethodName(server)) + (starving ? ", starved" : ""));
            IbusRun ime(server, IbusRun::ENGINE_HANGUL);
            ASSERT_TRUE(ime.IsRunning());
            ime.UseInThisProcess();
            SearchForm form;
            OpenInput window(form, Rect(Point(40, 40), Size(300, 100)));
            ASSERT_TRUE(window.IsOpen());
            std::unique_ptr<StarvedMachine> starved;
            if(starving) {
                starved = std::make_unique<StarvedMachine>(PrivateDisplayServer(), ime);
                ASSERT_TRUE(starved->IsStarving()) << starved->Describe();
            }
            // The server composes before the rounds begin: starved, fcitx5 once passed the first
            // round's keys on as Latin.
            Click(window.GetWindow(), FIELD);
            ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }));
            TypeText("gks ");
            ASSERT_TRUE(PumpUntil([&] { return form.Field() == std::string(HAN) + " "; }, 30000)) << form.Field();
            for(int round = 0; round < 6; round++) {
                int pause_ms = round % 3 * 150;
                SCOPED_TRACE("round " + std::to_string(round) + ", typed " + std::to_string(pause_ms) + " ms after");
                form.field.SetText(WString());
                form.other.SetText(WString());
                Click(window.GetWindow(), FIELD);
                ASSERT_TRUE(PumpUntil([&] { return form.field.HasFocus(); }));
                TypeText("gks"); // 한, composing at the server
                PumpFor(200);
                Click(window.GetWindow(), OTHER);
                PumpFor(pause_ms);
                TypeText("rmf "); // 글, then a space that commits it
                PumpUntil([&] { return form.Other() == GEUL_SPACE; }, 15000);
                PumpFor(300);
                EXPECT_EQ(form.Field(), first) << "the syllable composing at the click stays where it was typed";
                EXPECT_EQ(form.Other(), GEUL_SPACE) << "the keys typed after the click compose there";
            }
        }
}

} // namespace
