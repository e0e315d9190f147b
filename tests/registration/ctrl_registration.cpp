// Start-up registrations of the control library hold in a program that links only it and
// the libraries below it: a new standard font runs the skin change, and rich-text images use
// the image clipboard formats; without a back end a control answers that it has no window.
// Exits non-zero when a check fails.

#include "ctrl/ctrl.h"
#include "draw/font/font_metrics.h"
#include "richtext/objects/image_objects.h"
#include "tests/registration/registration_check.h"

#include <typeinfo>

using namespace Qor;

using QorRegistration::Check;

int main()
{
    Check(StandardFontChangeHook == &ApplySkinChange, "a new standard font runs the skin change");

    Check(GetRichImage().GetClipFormats() == GetImageClipFormats(),
          "rich-text images reach the clipboard through the image clipboard formats");
    // No window system in this program: the tree asks the base one, and a control answers that
    // it has no window.
    Platform& installed = GetPlatform();
    Check(typeid(installed) == typeid(Platform), "without a back end the base window system answers");
    Ctrl c;
    Check(!c.EnableWindowCall(true), "without a window host a control has no window");
    return QorRegistration::Finish("ctrl registrations");
}
