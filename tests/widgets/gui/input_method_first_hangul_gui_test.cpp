// A program's first Korean through uim-xim (its Hangul engine, byeoru), typed at a person's pace
// into a window with two fields while the server is slow with it, as on a loaded machine: the
// keyboard moved to the other field and back first, then a sentence, a click into the second field
// and the sentence again. Each field reads its sentence, composed, and the first syllable shows
// while the person types, as in every later sentence.
#include "tests/support/x11/ibus_run.h"
#include "tests/widgets/gui/input_method_field.h"

#include "ctrl/x11/events/x_events.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

class FirstHangulTest : public PrivateDisplayTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        PrivateDisplayTest::TearDown();
    }
};

struct TwoFieldWindow : TopWindow {
    EditField first, second;

    TwoFieldWindow()
    {
        AppendChild(first);
        AppendChild(second);
        first.SetRect(10, 10, 280, 24);
        second.SetRect(10, 50, 280, 24);
        first.SetEditable();
        second.SetEditable();
    }
};

std::string Utf8Of(const EditField& f)
{
    WString t = f.GetText();
    return EncodeUtf8(t.Begin(), t.GetLength()).Begin();
}

// A person at the keyboard and the mouse, on a connection of their own: each step a key (with
// Shift where asked), a click at a screen point or something done between, then a pause.
class Person {
public:
    struct Step {
        KeySym key = 0; // 0: a click at `at`, unless `then` is set
        bool shift = false;
        Point at;
        std::function<void()> then;
        bool mark = false; // when this step began is noted (MarkMs)
    };
    Person(std::vector<Step> steps, int pause_ms)
    {
        thread = std::thread([this, steps = std::move(steps), pause_ms] {
            if(::Display* d = XOpenDisplay(DisplayString(display))) {
                KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
                for(const Step& s : steps) {
                    if(s.mark)
                        mark_ms = MonotonicMs();
                    if(s.then) {
                        s.then();
                        continue;
                    }
                    if(!s.key) {
                        XTestFakeMotionEvent(d, -1, s.at.x, s.at.y, 0);
                        XTestFakeButtonEvent(d, 1, true, 0);
                        XTestFakeButtonEvent(d, 1, false, 0);
                    }
                    else {
                        KeyCode code = XKeysymToKeycode(d, s.key);
                        if(s.shift)
                            XTestFakeKeyEvent(d, shift, true, 0);
                        XTestFakeKeyEvent(d, code, true, 0);
                        XTestFakeKeyEvent(d, code, false, 0);
                        if(s.shift)
                            XTestFakeKeyEvent(d, shift, false, 0);
                    }
                    XSync(d, false);
                    usleep(useconds_t(pause_ms) * 1000);
                }
                XCloseDisplay(d);
            }
            done = true;
        });
    }
    ~Person() { thread.join(); }
    bool Done() const { return done; }
    uint32 MarkMs() const { return mark_ms; }

    static Step Click(Point at) { return { 0, false, at, nullptr }; }
    static Step Key(KeySym k, bool shift = false) { return { k, shift, Point(), nullptr }; }
    static Step Then(std::function<void()> f) { return { 0, false, Point(), std::move(f) }; }
    // Letters and spaces, one key each.
    static std::vector<Step> Keys(const char* text)
    {
        std::vector<Step> steps;
        for(const char* c = text; *c; c++)
            steps.push_back(Key(*c == ' ' ? XK_space : XStringToKeysym(std::string(1, *c).c_str())));
        return steps;
    }

private:
    std::thread thread;
    std::atomic<bool> done{ false };
    std::atomic<uint32> mark_ms{ 0 };
};

// A person's pace.
constexpr int PACE_MS = 120;
// How late each turn of the server's loop comes while it takes up the program's first Korean, as
// on a loaded machine: its answers then take a third of a second and more.
constexpr int FIRST_TURNS_LATE_MS = 300;
// The first syllable shows within this of the sentence's first key, its fourth: at a person's pace
// it shows 0.4 s after; the program held it nine seconds.
constexpr int FIRST_SYLLABLE_MS = 4000;

// Hangul switched on (Shift+space, which the server keeps) while the server is slow with the
// program's first Korean, the keyboard to the second field and back, the server on time again;
// then a sentence, a click into the second field and the sentence there. Each field reads its
// sentence, every syllable composed, and the first shows while the sentence is typed.
TEST_F(FirstHangulTest, AProgramsFirstSentenceComesInOrderIntoEachFieldWhileTyped)
{
    HangGuard guard("a program's first Korean through uim-xim", 150);
    IbusRun uim(IbusRun::UIM, "");
    ASSERT_TRUE(uim.IsRunning());
    uim.UseInThisProcess();
    TwoFieldWindow form;
    OpenInput window(form, Rect(Point(40, 40), Size(300, 100)));
    ASSERT_TRUE(window.IsOpen());
    Click(window.GetWindow(), Point(20, 20));
    ASSERT_TRUE(PumpUntil([&] { return form.first.HasFocus(); }));
    Point first = ScreenPointOf(window.GetWindow(), Point(20, 20));
    Point second = ScreenPointOf(window.GetWindow(), Point(20, 60));

    const char* sentence = "dkssud gksrmf gksrmf ";
    const std::string want = "\uC548\uB155 \uD55C\uAE00 \uD55C\uAE00 "; // 안녕 한글 한글
    ASSERT_TRUE(uim.SlowFrontEnd(FIRST_TURNS_LATE_MS));
    std::vector<Person::Step> steps = { Person::Key(XK_space, true), Person::Click(second), Person::Click(first),
                                        Person::Then([&] { uim.SlowFrontEnd(0); }) };
    std::vector<Person::Step> keys = Person::Keys(sentence);
    keys.front().mark = true;
    steps.insert(steps.end(), keys.begin(), keys.end());
    steps.push_back(Person::Click(second));
    keys.front().mark = false;
    steps.insert(steps.end(), keys.begin(), keys.end());

    int first_syllable_ms = -1;
    {
        Person person(steps, PACE_MS);
        PumpUntil(
            [&] {
                if(first_syllable_ms < 0 && person.MarkMs() && Utf8Of(form.first).find("\uC548") != std::string::npos)
                    first_syllable_ms = int(MonotonicMs() - person.MarkMs());
                return person.Done() && Utf8Of(form.first) == want && Utf8Of(form.second) == want;
            },
            60000);
    }
    PumpFor(500); // nothing more comes
    EXPECT_EQ(Utf8Of(form.first), want) << "the first field: each key once, in order, composed";
    EXPECT_EQ(Utf8Of(form.second), want) << "the second field: each key once, in order, composed";
    EXPECT_GE(first_syllable_ms, 0) << "the first syllable showed";
    EXPECT_LT(first_syllable_ms, FIRST_SYLLABLE_MS) << "the first syllable shows as the sentence is typed";
}

} // namespace
