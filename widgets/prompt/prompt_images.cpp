// The four skinnable images of prompt buttons, each a static that a skin change resets.

#include "widgets/prompt/prompt.h"

#include "draw/look/made_on_first_use.h"

namespace Qor {

namespace {

template <int I>
SkinnableStatic<DeferredImage>& Slot()
{
    static SkinnableStatic<DeferredImage> s;
    return s;
}

DeferredImage NoImage() { return DeferredImage(); }

template <int I>
using PromptImage = SkinnableAccess<DeferredImage, Slot<I>, NoImage>;

template <int I>
Image Get()
{
    // The first Get reads the slot's DeferredImage, the second turns that into the Image.
    return PromptImage<I>::Get().Get();
}

template <int I>
void Set(const DeferredImage& m)
{
    PromptImage<I>::Set(m);
}

// The values serve only as template arguments and must stay distinct: two equal ones would share
// one slot.
enum : int { YES, NO, ABORT, RETRY };

} // namespace

void SetPromptYesImage(const DeferredImage& m) { Set<YES>(m); }
void SetPromptNoImage(const DeferredImage& m) { Set<NO>(m); }
void SetPromptAbortImage(const DeferredImage& m) { Set<ABORT>(m); }
void SetPromptRetryImage(const DeferredImage& m) { Set<RETRY>(m); }
Image GetPromptYesImage() { return Get<YES>(); }
Image GetPromptNoImage() { return Get<NO>(); }
Image GetPromptAbortImage() { return Get<ABORT>(); }
Image GetPromptRetryImage() { return Get<RETRY>(); }

} // namespace Qor
