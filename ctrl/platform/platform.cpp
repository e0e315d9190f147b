// The base window system, which answers as a process without one, and the installed one.

#include "ctrl/platform/platform.h"

#include "ctrl/clip/transfer.h"
#include "ctrl/defaults/ctrl_defaults.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/tree/ctrl_class.h"

namespace Qor {

// Supplies the neutral answers of a process without a window system and keeps the pointer to the
// platform in use. Commands do nothing and queries return false, null or empty values, except
// where a neutral answer has to be true or comes from the control tree. A few defaults call other
// virtual methods, so a back end that overrides one of those changes its dependants as well.
// Installing a platform swaps the pointer and raises a serial number by which kept answers can be
// recognised as stale.
void WindowPlatform::DestroyWindow(Ctrl&) {}
void WindowPlatform::ShowWindow(Ctrl&, bool) {}
void WindowPlatform::UpdateWindow(Ctrl&) {}
void WindowPlatform::ActivateWindow(Ctrl&) {}
bool WindowPlatform::EnableWindow(Ctrl&, bool) { return false; }
bool WindowPlatform::FocusWindow(Ctrl&) { return false; }
void WindowPlatform::SetWindowRect(Ctrl&, const Rect&) {}
void WindowPlatform::UpdateWindowRect(Ctrl&, const Rect&) {}
void WindowPlatform::ScrollWindow(Ctrl&, const Rect&, int, int) {}
void WindowPlatform::OpenPopup(Ctrl&, Ctrl*, bool, bool) {}
void WindowPlatform::WindowEvent(Ctrl&, WindowMapEntry*, _XEvent*) {}
void WindowPlatform::InvalidateHostArea(Ctrl&, const Rect&) {}
// Read from the tree's own record, so ownership is known even without host windows.
Ctrl* WindowPlatform::GetOwner(const Ctrl& top) { return top.GetOwnerCtrl(); }
Vector<Ctrl*> WindowPlatform::GetTopCtrls() { return Vector<Ctrl*>(); }
void WindowPlatform::EndPopupGrab(Ctrl&) {}
bool WindowPlatform::IsInFocusWindow(const Ctrl&) { return false; }
bool WindowPlatform::HasScreen() const { return false; }
Rect WindowPlatform::GetScreenRect() { return Rect(); }
Rect WindowPlatform::GetWorkArea() { return Rect(); }
// Goes through the virtual call, so a back end with a single work area need override just
// GetWorkArea.
Rect WindowPlatform::GetWorkAreaAt(Point) { return GetWorkArea(); }
String WindowPlatform::DescribeDetailed(const Ctrl& c) { return DescribeCtrl(&c); }
bool WindowPlatform::IsCompositorRunning() { return false; }
void WindowPlatform::CtrlConstructed() {}
void WindowPlatform::OpenTopWindow(TopWindow&, Ctrl*) {}
Ctrl* WindowPlatform::GetDefaultOwner() { return nullptr; }
void WindowPlatform::TopWindowEvent(TopWindow& w, WindowMapEntry* entry, _XEvent* event)
{
    // Also dispatched virtually: a back end's own WindowEvent receives top window events until it
    // overrides this method too.
    WindowEvent(w, entry, event);
}
void WindowPlatform::SyncTopWindowHints(TopWindow&) {}
void WindowPlatform::SyncTopWindowState(TopWindow&) {}
void WindowPlatform::SyncTopWindowSizeHints(TopWindow&) {}
void WindowPlatform::SyncTopWindowTitle(TopWindow&) {}
void WindowPlatform::SerializeTopWindowPlacement(TopWindow&, Stream&, bool) {}
void WindowPlatform::SetWindowOpacity(Ctrl&, int) {}
TopWindowHints* WindowPlatform::AllocTopWindowHints() { return nullptr; }
void WindowPlatform::FreeTopWindowHints(TopWindowHints*) {}

bool InputPlatform::IsCtrlDown() { return false; }
bool InputPlatform::IsShiftDown() { return false; }
bool InputPlatform::IsAltDown() { return false; }
bool InputPlatform::IsLeftDown() { return false; }
bool InputPlatform::IsRightDown() { return false; }
bool InputPlatform::IsMiddleDown() { return false; }
// Null coordinates rather than 0,0, which would be a valid screen position.
Point InputPlatform::GetMousePosition() { return Point(INT_NULL, INT_NULL); }
void InputPlatform::SetCursor(const Image&) {}
bool InputPlatform::GrabPointer(Ctrl&) { return false; }
bool InputPlatform::ReleasePointerGrab(Ctrl&) { return false; }
bool InputPlatform::HoldsPointerGrab(const Ctrl&) { return false; }
// True, unlike the neighbouring queries, since a false here would leave every active control
// unfocused.
bool InputPlatform::HasHostFocus(const Ctrl&) { return true; }
String InputPlatform::GetPunctuationKeyName(dword) { return String(); }
void InputPlatform::FocusLeaving(Ctrl&) {}
Image InputPlatform::GetArrowCursor() { return Image(); }
// This and the other cursor shapes fall back to the virtual arrow, so overriding GetArrowCursor
// alone gives them all a usable image.
Image InputPlatform::GetTextCursor() { return GetArrowCursor(); }
Image InputPlatform::GetHandCursor() { return GetArrowCursor(); }
Image InputPlatform::GetHorizontalResizeCursor() { return GetArrowCursor(); }
Image InputPlatform::GetVerticalResizeCursor() { return GetArrowCursor(); }
Image InputPlatform::GetCornerResizeCursor() { return GetArrowCursor(); }
bool InputPlatform::IsMoveResizeAvailable() { return false; }
void InputPlatform::StartMoveResize(Ctrl&) {}

// Returns at once without sleeping, so a caller must not rely on it to pass the time.
void LoopPlatform::WaitForEvents(int) {}
void LoopPlatform::RunEventLoop(Ctrl*) {}
bool LoopPlatform::ProcessPendingEvents() { return false; }
bool LoopPlatform::IsPaintingWindow() { return false; }
int LoopPlatform::RequestDrawnMark() { return 0; }
// True so that input is not held back waiting for a screen that does not exist.
bool LoopPlatform::IsDrawnBeforeInput(int) { return true; }

bool TransferPlatform::HasFormat(int, const String&) { return false; }
// Leaves data untouched; the caller has to test the result before using it.
bool TransferPlatform::Read(int, const String&, String&) { return false; }
void TransferPlatform::Claim(int) {}
bool TransferPlatform::GetLocalDragData(const String&, String&) { return false; }
int TransferPlatform::RunDrag(Ctrl*, const Vector<String>&, const Image&, dword, const TransferFormatMap&)
{
    return DROP_NONE;
}

namespace {

// A local static is built on first use, so the base is ready even when another static initialiser
// asks for the platform.
Platform& Base()
{
    static Platform base;
    return base;
}

Platform*& Installed()
{
    // Starts at the base and is replaced by non-null pointers in InstallPlatform, which lets
    // GetPlatform dereference it without a test.
    static Platform* installed = &Base();
    return installed;
}

int& Serial()
{
    static int serial = 0;
    return serial;
}

} // namespace

Platform& GetPlatform() { return *Installed(); }
int GetPlatformSerial() { return Serial(); }

// Ownership does not move: nothing is deleted here, and p must outlive its installation. The
// returned pointer may be the base itself; passing it back in restores the earlier state.
Platform* InstallPlatform(Platform* p)
{
    // Counts calls, not changes: installing a platform and then restoring the base takes the
    // serial from 0 to 2, and reinstalling the same one raises it as well.
    Serial()++;
    Platform* old = Installed();
    Installed() = p ? p : &Base();
    return old;
}

} // namespace Qor
