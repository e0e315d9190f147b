// Test controls that write every notification they get into a shared journal, and scopes
// that stand in for the window system: an open window, a keyboard focus, recorded refresh
// marks. Every scope puts the process-wide state back when it ends.
#pragma once

#include "ctrl/ctrl.h"
#include "tests/ctrl/support/test_platform.h"
#include "tests/support/printers.h"

#include <string>
#include <vector>

namespace QorTest {

using Journal = std::vector<std::string>;

// Writes "name:Event" lines; StateChanged as "name:State<reason>".
class Probe : public Qor::Ctrl {
public:
    Probe(const char* name, Journal& journal) : name(name), journal(journal) {}

    std::string name;
    Journal& journal;
    // Journal the mouse handlers (off by default: most tests only look at the tree).
    bool log_mouse = false;
    // What Describe answers.
    Qor::String description;

    void Note(const char* event) const { journal.push_back(name + ":" + event); }

    void ChildInserted(Qor::Ctrl* child) override;
    void ChildRemoving(Qor::Ctrl* child) override;
    void ParentChanged() override { Note("ParentChanged"); }
    void StateChanged(int reason) override { Note(("State" + std::to_string(reason)).c_str()); }
    void Layout() override { Note("Layout"); }
    void CancelInteraction() override { Note("CancelInteraction"); }
    void LeftButtonDown(Qor::Point, Qor::dword) override;
    void RightButtonDown(Qor::Point, Qor::dword) override;
    void MiddleButtonDown(Qor::Point, Qor::dword) override;
    void WheelRotated(Qor::Point p, int zdelta, Qor::dword keyflags) override;
    Qor::String Describe() const override { return description; }
};

// Restores the installed window system and the global references (pointer, capture,
// focus), so that no test leaves a dangling control in them.
class TreeStateScope {
public:
    TreeStateScope() : saved_platform(&Qor::GetPlatform()) {}
    ~TreeStateScope();

private:
    Qor::Platform* saved_platform;
};

// The root shows as an open window for as long as the scope lives.
class OpenWindow {
public:
    explicit OpenWindow(Qor::Ctrl& root);
    ~OpenWindow();

    Qor::HostWindowRecord record;

private:
    Qor::Ctrl& root;
};

// Refresh marks and window operations as a window system would take them: every window
// holds the input focus, so the real focus routing moves the focus to any control of an
// open window that can take it; every mark reaching a window is recorded, and so is every
// window shown, hidden, enabled, disabled or destroyed.
class FakeWindowSystem : public TreeStateScope {
public:
    FakeWindowSystem();
    ~FakeWindowSystem();

    static std::vector<Qor::Rect>& Marks();
    static std::vector<std::string>& Calls();

    // Records into Marks and Calls; the base of test window systems that need more.
    class Host : public Qor::Platform {
    public:
        void InvalidateHostArea(Qor::Ctrl&, const Qor::Rect& r) override { Marks().push_back(r); }
        bool HasHostFocus(const Qor::Ctrl&) override { return true; }
        void ShowWindow(Qor::Ctrl&, bool show) override;
        bool EnableWindow(Qor::Ctrl&, bool enable) override;
        void DestroyWindow(Qor::Ctrl&) override;
    };

private:
    Host host;
    PlatformScope installed{ host };
};

std::string Describe(const Qor::Rect& r);

} // namespace QorTest
