// What the input method server tests share: an edit field to type into, focused by a click, a
// window holding one that notes what it is typed, and a guard that ends a test whose call into a
// gone server never returns.
#pragma once

#include "tests/support/x11/input_window.h"

#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/host/window_host.h"
#include "foundation/charset.h"
#include "widgets/edit/edit_field.h"

#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>

namespace QorTest {

// The edit field of a window, focused, for one test; Form holds it as `field`.
template <class Form>
struct InputMethodField {
    Form form;
    OpenInput window;

    explicit InputMethodField(Qor::Point at = Qor::Point(40, 40)) : window(form, Qor::Rect(at, Qor::Size(300, 100))) {}

    bool Ready()
    {
        if(!window.IsOpen())
            return false;
        Click(window.GetWindow(), Qor::Point(20, 20));
        return PumpUntil([&] { return form.field.HasFocus(); });
    }
    std::string Text() const
    {
        Qor::WString t = form.field.GetText();
        return Qor::EncodeUtf8(t.Begin(), t.GetLength()).Begin();
    }
    // Whether the window's keys go through the input method now.
    bool HasInputContext()
    {
        Qor::WindowMapEntry* e = Qor::GetWindowMapEntry(form);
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

// An edit field that also notes every character it is typed, in order (the keyboard coming
// back to the window may select the text, and the next letter replace it).
struct NotingField : Qor::EditField {
    std::u16string typed;
    bool ProcessKey(Qor::dword key, int count) override
    {
        if(key >= ' ' && key < 0x10000)
            typed += char16_t(key);
        return EditField::ProcessKey(key, count);
    }
};

// A top window with one edit field: it answers a window manager's ping.
struct FieldWindow : Qor::TopWindow {
    NotingField field;

    FieldWindow()
    {
        AppendChild(field);
        field.SetRect(10, 10, 280, 24);
        field.SetEditable();
    }
};

// What the field of a FieldWindow was typed, a byte a character (the tests type ASCII).
inline std::string Typed(const InputMethodField<FieldWindow>& f)
{
    return std::string(f.form.field.typed.begin(), f.form.field.typed.end());
}

// A call that waits for a gone server's answer never returns to the test: past the limit the
// process ends, failing, and says where it hung.
class HangGuard {
public:
    HangGuard(const char* what, int seconds)
    {
        doing = what;
        signal(SIGALRM, Hung);
        alarm(unsigned(seconds));
    }
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    static inline const char* doing = "";
    static void Hung(int)
    {
        const char* head = "\nFAILED: the program hung: ";
        (void)!write(2, head, strlen(head));
        (void)!write(2, doing, strlen(doing));
        (void)!write(2, "\n", 1);
        _exit(1);
    }
};

} // namespace QorTest
