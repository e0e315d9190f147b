// DeferredImage: an image made on its first request. Skins hand out images that cost much to
// make (rendered by the desktop's toolkit) and that most windows never show.
#pragma once

#include "draw/image/image.h"
#include "draw/look/made_on_first_use.h"

namespace Qor {

// Made from an Image it is that image; made from a maker (DeferredImage([=] { ... })), the
// maker runs on the first Get of any copy.
using DeferredImage = MadeOnFirstUse<Image>;

} // namespace Qor
