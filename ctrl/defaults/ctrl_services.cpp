// The small services of the base operations: update and action, access-key bits, value
// errors, descriptions and the writing of user-action log lines, and the back-buffer query.

#include "ctrl/defaults/ctrl_defaults.h"
#include "ctrl/platform/platform.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/tree/child_walk_internal.h"
#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/global_refs.h"
#include "foundation/log.h"
#include "foundation/process_environment.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace Qor {

// Marking a control updated sets its modified flag and then calls AfterUpdate; the longer variants
// add a repaint, the action callback, or the action and then a repaint. Access keys are gathered
// as one bit mask from a control's subtree, and that mask tells the assignment which keys are
// taken. Log descriptions are put together from the type name, the control's own text and that of
// its neighbours.
void Ctrl::MarkUpdated()
{
    SetModified();
    AfterUpdate();
}

void Ctrl::MarkUpdatedRefresh()
{
    MarkUpdated();
    Refresh();
}

void Ctrl::RunAction()
{
    // A copy: the action may replace itself or destroy the control.
    Callback cb = action;
    cb();
}

void Ctrl::MarkUpdatedAction()
{
    MarkUpdated();
    RunAction();
}

void Ctrl::MarkUpdatedActionRefresh()
{
    // The action can destroy this control, so the repaint is reached only while the weak pointer
    // still holds.
    WeakPointer<Ctrl> alive(this);
    MarkUpdatedAction();
    if(alive)
        Refresh();
}

// Letters start at bit 1 and any other non-zero byte shares bit 0: 'A' gives 2, 'C' gives 8, and a
// lower-case 'a' gives 1. Only the low byte of key counts.
dword AccessKeyMask(dword key)
{
    byte b = byte(key);
    if(b >= 'A' && b <= 'Z')
        return dword(2) << (b - 'A');
    return b ? 1 : 0;
}

dword Ctrl::CollectAccessKeys() const
{
    dword keys = OwnAccessKeys();
    WalkSiblings(first_child, [&](Ctrl* q) {
        keys |= q->CollectAccessKeys();
        return false;
    });
    return keys;
}

void Ctrl::AutoAssignAccessKeys() { AssignFreeAccessKeys(CollectAccessKeys()); }

bool IsAccessKeyMarkShown(const Ctrl* c)
{
    if(!GetAccessKeysOnAltOnly())
        return true;
    if(!c || !GetPlatform().IsAltDown())
        return false;
    Ctrl* focus = GetCtrlGlobalRefs().focus_ctrl;
    return focus && focus->GetRootCtrl() == c->GetRootCtrl();
}

ValueErrorHook& GetValueErrorHook()
{
    static ValueErrorHook hook = PrintValueErrorToStderr;
    return hook;
}

bool PrintValueErrorToStderr(const Value& v)
{
    if(!IsError(v))
        return false;
    String line = ExecutableTitle() + ": " + ErrorValueText(v) + "\n";
    std::fwrite(line.Begin(), 1, size_t(line.GetLength()), stderr);
    std::fflush(stderr);
    return true;
}

String GetCtrlTypeName(const Ctrl* c)
{
    // The dereference yields the run-time class; a null c would throw std::bad_typeid, so callers
    // test for null first.
    const char* name = typeid(*c).name();
    if(*name == '*')
        name++;
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    String out(status == 0 && readable ? readable : name);
    // The demangler allocates its result with malloc, so it is released with free, which accepts
    // null after a failure.
    std::free(readable);
    return out;
}

String DescribeCtrl(const Ctrl* c)
{
    if(!c)
        return "NULL";
    String s = GetCtrlTypeName(c);
    String own = c->Describe();
    if(own.GetLength())
        s = s + " \"" + own + "\"";
    else if(c->GetParent() && c->GetPrev()) {
        // A control without text of its own is identified by the sibling before it: after a label
        // "Name" it logs as its type and <<"Name">>.
        String label = c->GetPrev()->Describe();
        if(label.GetLength())
            s = s + " <<\"" + label + "\">>";
    }
    const Ctrl* top = c->FindTopWindowCtrl();
    if(top && top != c) {
        String title = top->Describe();
        s = title.GetLength() ? s + " (\"" + title + "\")" : s + " (" + GetCtrlTypeName(top) + ")";
    }
    return s;
}

String DescribeCtrlDetailed(const Ctrl* c)
{
    if(!c)
        return "NULL";
    return GetPlatform().DescribeDetailed(*c);
}

void LogUserAction(const String& line)
{
    // Through the stream, which opens the log file on first use and cuts lines at the feed.
    CurrentLog().PutLine(line);
}

bool CanUseBackBuffer() { return true; }

} // namespace Qor
