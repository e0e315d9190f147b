// The control library's one registration unit: every start-up registration runs from here.

#include "ctrl/registrations.h"

#include "ctrl/clip/image_formats.h"
#include "ctrl/images/ctrl_core_img.h"
#include "ctrl/settings/skin_change.h"

namespace Qor {

extern const char qor_ctrl_registrations = (RegisterSkinChange(), RegisterCtrlCoreImg(), RegisterImageClipFormats(), 0);

} // namespace Qor
