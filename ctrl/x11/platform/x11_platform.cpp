// The one X11 window system of the process, and its installation at start-up.

#include "ctrl/x11/platform/x11_platform.h"

namespace Qor {

X11Platform& GetX11Platform()
{
    static X11Platform platform;
    return platform;
}

void InstallX11Platform() { InstallPlatform(&GetX11Platform()); }

} // namespace Qor
