// Start-up installation of the skin change as the font-change hook.

#include "ctrl/settings/skin_change.h"
#include "draw/font/font_metrics.h"

namespace Qor {

void RegisterSkinChange() { StandardFontChangeHook = &ApplySkinChange; }

} // namespace Qor
