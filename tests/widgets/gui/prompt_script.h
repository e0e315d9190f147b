// Driving modal prompts from inside their own loop: a timer waits until the dialog of the
// asked type is open and exposed, then runs a step on it (checks, XTest input).
#pragma once

#include "tests/support/x11/input_window.h"
#include "tests/support/x11/screen_setup.h"

#include "ctrl/loop/event_loop.h"
#include "ctrl/timer/timer.h"
#include "foundation/callback_action.h"
#include "widgets/prompt/prompt.h"

#include <functional>

namespace QorTest {

template <class Dialog>
class DialogScript {
public:
    // step runs once, on the first open, exposed dialog of type Dialog for which ready
    // answers true (when given).
    explicit DialogScript(std::function<void(Dialog&)> step, std::function<bool(Dialog&)> ready = nullptr)
        : step(std::move(step)), ready(std::move(ready))
    {
        Qor::ScheduleTimer(20, Qor::MakeCallbackArg(&DialogScript::Poll, this), this);
    }
    ~DialogScript() { Qor::CancelTimers(this); }
    bool Ran() const { return ran; }

private:
    std::function<void(Dialog&)> step;
    std::function<bool(Dialog&)> ready;
    bool ran = false;
    int polls = 0;

    static void Poll(DialogScript* s)
    {
        for(Qor::Ctrl* c : Qor::GetTopCtrls()) {
            Dialog* d = dynamic_cast<Dialog*>(c);
            Qor::WindowMapEntry* e = d ? Qor::GetWindowMapEntry(*d) : nullptr;
            if(e && e->exposed && d->IsVisible() && (!s->ready || s->ready(*d))) {
                s->ran = true;
                s->step(*d);
                return;
            }
        }
        // Bounded: a dialog that never shows fails the test instead of hanging it.
        if(++s->polls < 250)
            Qor::ScheduleTimer(20, Qor::MakeCallbackArg(&DialogScript::Poll, s), s);
        else {
            ADD_FAILURE() << "the dialog never opened";
            if(Qor::Ctrl* loop = Qor::LoopCtrl())
                loop->EndLoop(0);
        }
    }
};

// Ends the running loops, innermost first, once limit_ms has passed while it lives: a run
// that a test's steps failed to end (a prompt nobody answered) fails instead of hanging.
class LoopTimeLimit {
public:
    explicit LoopTimeLimit(int limit_ms) { Qor::ScheduleTimer(limit_ms, Qor::MakeCallbackArg(&Fire, this), this); }
    ~LoopTimeLimit() { Qor::CancelTimers(this); }
    bool Fired() const { return fired; }

private:
    bool fired = false;

    static void Fire(LoopTimeLimit* l)
    {
        l->fired = true;
        if(Qor::Ctrl* loop = Qor::LoopCtrl()) {
            loop->EndLoop(-1);
            Qor::ScheduleTimer(200, Qor::MakeCallbackArg(&Fire, l), l);
        }
    }
};

// Where the information prompt with the text lies as the server shows it; it is answered at
// once, and fails the test when it never shows.
inline Qor::Rect ShownInformationRect(const char* text)
{
    Qor::Rect shown;
    LoopTimeLimit limit(15000);
    DialogScript<Qor::PromptDlgWnd__> script([&](Qor::PromptDlgWnd__& d) {
        shown = ShownRect(Qor::GetHostWindow(d));
        d.Break(Qor::IDOK);
    });
    Qor::ShowInformation(text);
    EXPECT_TRUE(script.Ran());
    EXPECT_FALSE(limit.Fired());
    return shown;
}

} // namespace QorTest
