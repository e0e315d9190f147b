// The X11 back end of the control library: every public header.
//
// It includes Xlib, whose global names stand beside the framework's: Font, Display and Time
// are both Xlib's and Qor's, so under `using namespace Qor` a file including this writes
// Qor::Font and its kin. A program that only starts the window system includes
// ctrl/x11/startup/window_system.h instead.
#pragma once

#include "ctrl/ctrl.h"
#include "ctrl/x11/clip/png_raster.h"
#include "ctrl/x11/clip/selection.h"
#include "ctrl/x11/display/x11_atoms.h"
#include "ctrl/x11/display/x11_display.h"
#include "ctrl/x11/display/x11_errors.h"
#include "ctrl/x11/display/xlib.h"
#include "ctrl/x11/dnd/dnd_loop.h"
#include "ctrl/x11/dnd/xdnd_protocol.h"
#include "ctrl/x11/dnd/xdnd_target.h"
#include "ctrl/x11/draw/system_draw.h"
#include "ctrl/x11/events/x_events.h"
#include "ctrl/x11/font/xft_font.h"
#include "ctrl/x11/font/xft_font_cache.h"
#include "ctrl/x11/font/xft_metrics.h"
#include "ctrl/x11/font/xft_settings.h"
#include "ctrl/x11/host/window_host.h"
#include "ctrl/x11/image/core_image_paint.h"
#include "ctrl/x11/image/cursor.h"
#include "ctrl/x11/image/image_draw.h"
#include "ctrl/x11/image/image_sys_data.h"
#include "ctrl/x11/image/x_image_pixels.h"
#include "ctrl/x11/loop/x_event_loop.h"
#include "ctrl/x11/platform/x11_platform.h"
#include "ctrl/x11/registrations.h"
#include "ctrl/x11/startup/window_system.h"
#include "ctrl/x11/topwindow/x_top_window.h"
