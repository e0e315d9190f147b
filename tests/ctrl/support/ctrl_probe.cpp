// Test controls that journal their notifications, and the window-system stand-ins.

#include "tests/ctrl/support/ctrl_probe.h"

namespace QorTest {

using namespace Qor;

namespace {

// Gives "?" for a control that is no probe, and also for a probe whose destruction has already
// reached its base class, since the cast then fails.
std::string NameOf(Ctrl* c)
{
    Probe* p = dynamic_cast<Probe*>(c);
    return p ? p->name : "?";
}

} // namespace

void Probe::ChildInserted(Ctrl* child) { Note(("ChildInserted(" + NameOf(child) + ")").c_str()); }

void Probe::ChildRemoving(Ctrl* child) { Note(("ChildRemoving(" + NameOf(child) + ")").c_str()); }

void Probe::LeftButtonDown(Point p, dword)
{
    if(log_mouse)
        Note(("LeftButtonDown" + std::to_string(p.x) + "," + std::to_string(p.y)).c_str());
}

void Probe::RightButtonDown(Point, dword)
{
    if(log_mouse)
        Note("RightButtonDown");
}

void Probe::MiddleButtonDown(Point, dword)
{
    if(log_mouse)
        Note("MiddleButtonDown");
}

void Probe::WheelRotated(Point p, int zdelta, dword keyflags)
{
    if(log_mouse)
        Note(("Wheel" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(zdelta)).c_str());
    // Runs whether or not the event is journaled, so a probe keeps the base class's wheel
    // handling.
    Ctrl::WheelRotated(p, zdelta, keyflags);
}

// The platform goes back to the saved one, but the references are emptied rather than restored,
// because the controls they named may belong to the finished test.
TreeStateScope::~TreeStateScope()
{
    InstallPlatform(saved_platform);
    CtrlGlobalRefs& g = GetCtrlGlobalRefs();
    g.pointer_ctrl.Clear();
    g.capturing_ctrl.Clear();
    g.focus_ctrl.Clear();
    g.active_window.Clear();
    g.deferred_focus_target.Clear();
    g.deferred_focus_lost.Clear();
    g.wheel_passed_up = false;
}

OpenWindow::OpenWindow(Ctrl& root) : root(root)
{
    root.SetHostRecord(&record);
    root.SetOpenFlag(true);
}

// Undoes the constructor in reverse; the root must let go of the record before this scope's member
// is destroyed.
OpenWindow::~OpenWindow()
{
    root.SetOpenFlag(false);
    root.SetHostRecord(nullptr);
}

// The lists are shared by the whole process, so they are emptied at both ends of the scope.
FakeWindowSystem::FakeWindowSystem()
{
    Marks().clear();
    Calls().clear();
}

FakeWindowSystem::~FakeWindowSystem()
{
    Marks().clear();
    Calls().clear();
}

void FakeWindowSystem::Host::ShowWindow(Ctrl&, bool show) { Calls().push_back(show ? "show" : "hide"); }

bool FakeWindowSystem::Host::EnableWindow(Ctrl&, bool enable)
{
    Calls().push_back(enable ? "enable" : "disable");
    return true;
}

void FakeWindowSystem::Host::DestroyWindow(Ctrl&) { Calls().push_back("destroy"); }

// Returned by reference so that a test can clear the list between two steps.
std::vector<Rect>& FakeWindowSystem::Marks()
{
    static std::vector<Rect> marks;
    return marks;
}

std::vector<std::string>& FakeWindowSystem::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Writes the four edges, not a size: Rect(10, 10, 30, 30) gives "10,10,30,30".
std::string Describe(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace QorTest
