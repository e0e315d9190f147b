// Moved children, immediate repaint and the end of a full refresh.

#include "ctrl/loop/caret.h"
#include "ctrl/platform/platform.h"
#include "ctrl/tree/ctrl_class.h"
#include "ctrl/tree/host_window_record.h"

namespace Qor {

// Turns recorded child moves into repaints of the old and new place, skipping entries a scroll
// cleared because its copy moved the child, and lets a control paint at once or drop the
// full-refresh marks of its subtree.
void Ctrl::RefreshMovedChildren()
{
    if(!host)
        return;
    // host is tested before list, which points into the host record.
    for(Vector<ChildMove>* list : { &host->moves, &host->scroll_moves })
        for(int i = 0; host && i < list->GetCount(); i++) {
            const ChildMove& m = (*list)[i];
            if(!m.ctrl)
                continue;
            Rect from = m.from;
            Rect to = m.to;
            RefreshFrameArea(from);
            RefreshFrameArea(to);
        }
    if(host) {
        host->moves.Clear();
        host->scroll_moves.Clear();
    }
}

void Ctrl::RepaintNow()
{
    if(host && IsInOpenWindow()) {
        // Queued copies run before the update, so old pixels shift first and the strips they
        // uncover are painted after.
        ApplyPendingScrolls();
        UpdateWindowCall();
    }
    else if(parent) {
        Rect r = GetRectInParent();
        Ctrl* root = parent->MapRectToRoot(r, IsInFrameArea());
        root->ApplyPendingScrolls();
        root->UpdateWindowRectCall(r);
    }
    SyncCaret();
}

void Ctrl::ClearRefreshPending()
{
    SetFullRefreshPending(false);
    for(Ctrl* q = first_child; q; q = q->next)
        q->ClearRefreshPending();
}

void Ctrl::InvalidateHostArea(const Rect& r) { GetPlatform().InvalidateHostArea(*this, r); }

} // namespace Qor
