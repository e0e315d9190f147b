// The registry of resettable statics: every skinnable static (a colour, look or style
// built on first use) enters it once, so that a skin change can send them all back to
// their defaults and rebuild them.
#pragma once

#include "foundation/callback.h"
#include "foundation/types.h"
#include "foundation/vector.h"

namespace Qor {

// A skinnable static's state byte: 0 not initialised (the next read fills the default),
// 1 holds its default, 2 set by a skin.
enum : byte { STATIC_UNSET = 0, STATIC_DEFAULT = 1, STATIC_SKINNED = 2 };

struct ResettableStatic {
    byte* state;
    // Fills the default when the state is 0; does nothing otherwise.
    void (*init)();
};

// Appends (state, init) unless *registered is already set; then sets *registered to 1.
void RegisterResettableStatic(byte* state, byte* registered, void (*init)());

// Every registered static in the order of registration; entries are never removed.
const Vector<ResettableStatic>& GetResettableStatics();

// Deferred skinning: a skin may leave a static to be filled on its first read, so that what
// no window reads costs nothing. The static's state byte goes to STATIC_UNSET, which sends
// its getter (one compare) to RunDeferredSkinning. Giving one filler for several statics
// runs it once, on the first read of any of them. The next ResetThemeStatics drops what is
// still pending; deferring a static again replaces its filler.
void DeferSkinning(byte* state, const Callback& fill);
// The slow path of a getter whose state is STATIC_UNSET: when a filler is pending for state,
// gives every static of that filler its state from before DeferSkinning back, so that the
// filler reads and writes them as the skin run would have, and runs it, keeping the
// look-modified flag. True when the getter must hand out the static as it is now: after the
// filler gave it a state, or while BeginDeferring holds.
bool RunDeferredSkinning(byte* state);
bool IsSkinningDeferred(const byte* state);
void DropDeferredSkinning();
// Between these a getter hands out its static without filling it or running a filler, so
// that a skin can find the static it defers.
void BeginDeferring();
void EndDeferring();

// Set by every setter of a colour, look or look setting; cleared by the rebuild of the
// statics after a skin change. Starts true.
void MarkLookModified();
void ClearLookModified();
bool IsLookModified();

} // namespace Qor
