// The target side of drag and drop: a drag over a top-level control is offered to the
// controls under the pointer, and the one that takes it hears of the drag while it rests
// there.
#pragma once

#include "ctrl/clip/transfer.h"
#include "ctrl/tree/ctrl_class.h"

namespace Qor {

// How the window system ends a drop: whether a control took its data, and the action it left.
using DropEnd = Callback2<bool, byte>;

// Milliseconds between the hover ticks (and fresh offers) a resting drag sends its target.
constexpr int DRAG_HOVER_MS = 40;

// Walks from top to the control under p (screen coordinates) that accepts the offer, offering
// it to each control on the way that takes mouse input; the first disabled control met or
// the accepting one becomes the drop target (DragLeft and DragEntered as it changes) and gets
// the hover ticks.
void DispatchDragAndDrop(Ctrl* top, Point p, TransferOffer& offer);
// A drop that fetches its data: dispatched as DispatchDragAndDrop does, then ended through end
// at once, unless the control it came to takes it later (DeferDrop).
void DispatchDrop(Ctrl* top, Point p, TransferOffer& offer, DropEnd end);
// The control a drop being dispatched came to takes its data later, when it comes (a read that
// went on past a paste's hold): the drop is ended by EndDrop then, or as not taken once the
// control is gone or its window closed. The drop's number; 0 when no drop is being dispatched
// (one within the program ends with the drag's own loop).
int DeferDrop(Ctrl& ctrl, byte action);
// The control took the data of the drop it deferred, or not; nothing for one ended already.
void EndDrop(int drop, bool taken, byte action);
// The drop target gets DragLeft, its ticks stop and it is forgotten.
void EndDropTarget();
// The control the drag is over now, or null.
Ctrl* GetDropTarget();

} // namespace Qor
