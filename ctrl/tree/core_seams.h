// What the control tree asks of the parts of the control library beside it: timers, mouse
// and keyboard routing, the caret, settings and zoom. Each part installs its entry when it
// registers; an empty entry means the part is absent, and the tree then behaves as for a
// control without a window (nothing focused, no zoom). The window system is never reached
// through this table: the tree calls its weak window operations (ctrl/window_ops) directly.
#pragma once

namespace Qor {

class Ctrl;
class TopWindow;

struct CtrlCoreSeams {
    // Kills every timer whose owner id lies in [begin, end).
    void (*kill_timers_in)(const void* begin, const void* end) = nullptr;

    // Mouse and keyboard routing.
    bool (*release_capture)() = nullptr;
    bool (*move_focus_here)(Ctrl& c, bool activate) = nullptr;
    void (*send_focus_lost)(Ctrl* old, Ctrl* now) = nullptr;
    void (*focus_top_control)(Ctrl* top) = nullptr;
    void (*sync_caret)() = nullptr;

    // Top-level windows: the run-time type test of a TopWindow.
    TopWindow* (*as_top_window)(Ctrl* c) = nullptr;

    // Settings and the layout zoom.
    int (*zoom_x)(int x) = nullptr;
    int (*zoom_y)(int y) = nullptr;
    int (*look_style_level)() = nullptr;
    int (*access_keys_on_alt_only)() = nullptr;
};

CtrlCoreSeams& GetCtrlCoreSeams();

} // namespace Qor
