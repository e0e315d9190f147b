// Window operations of top-level controls. Those without a result reach the window system
// through a callback on a weak target that RunOnGuiThread runs at once; EnableWindowCall,
// FocusWindowCall and OpenPopupCall call GetPlatform() directly.
#pragma once

#include "foundation/callback.h"
#include "foundation/values/rect.h"

namespace Qor {

class Ctrl;

// Runs cb at once on the calling thread (there is one GUI thread): no queue, no other thread.
// An empty callback does nothing. The event loop, the wait and the window operations without a
// result pass through here; the callbacks they hand in call GetPlatform().
void RunOnGuiThread(Callback& cb);
void WaitForEventsCall(int ms);
void EventLoopCall(Ctrl* owner);
void OpenPopupCall(Ctrl& c, Ctrl* owner, bool save_under, bool activate);
// The work area containing p; an empty rectangle without a window system.
Rect GetWorkAreaAtCall(Point p);

} // namespace Qor
