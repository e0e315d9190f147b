// The skinnable GUI settings, each built with its default on first use and registered
// with the look-reset registry, and the application title.

#include "ctrl/settings/gui_settings.h"

#include "draw/look/made_on_first_use.h"
#include "foundation/process_environment.h"

#include <algorithm>

namespace Qor {

namespace {

struct GuiSetting {
    SkinnableStatic<int> value;
    const int default_value;
};

template <GuiSetting& s>
SkinnableStatic<int>& ValueOf()
{
    return s.value;
}

template <GuiSetting& s>
int DefaultOf()
{
    return s.default_value;
}

template <GuiSetting& s>
using Setting = SkinnableAccess<int, ValueOf<s>, DefaultOf<s>>;

template <GuiSetting& s>
int Get()
{
    return Setting<s>::Get();
}

template <GuiSetting& s>
void Set(int value)
{
    Setting<s>::Set(value);
}

GuiSetting look_style_level = { {}, 1 };
GuiSetting popup_animation = { {}, 1 };
GuiSetting tip_hover_delay = { {}, 1000 };
GuiSetting access_keys_on_alt_only = { {}, 1 };
GuiSetting auto_access_keys_when_none = { {}, 0 };
GuiSetting mouse_slop = { {}, 4 };
GuiSetting multi_click_time = { {}, 500 };
GuiSetting unused_gui_flag = { {}, 1 };
GuiSetting popup_open_flag = { {}, 1 };
GuiSetting gui_font_dpi = { {}, 96 };

} // namespace

int GetLookStyleLevel() { return Get<look_style_level>(); }
void SetLookStyleLevel(int level) { Set<look_style_level>(level); }
int GetPopupAnimation() { return Get<popup_animation>(); }
void SetPopupAnimation(int animation) { Set<popup_animation>(animation); }
int GetTipHoverDelay() { return Get<tip_hover_delay>(); }
int GetAccessKeysOnAltOnly() { return Get<access_keys_on_alt_only>(); }
void SetAccessKeysOnAltOnly(int on_alt_only) { Set<access_keys_on_alt_only>(on_alt_only); }
int GetAutoAccessKeysWhenNone() { return Get<auto_access_keys_when_none>(); }
void SetAutoAccessKeysWhenNone(int when_none) { Set<auto_access_keys_when_none>(when_none); }
int GetMouseSlop() { return Get<mouse_slop>(); }
int GetMultiClickTime() { return Get<multi_click_time>(); }
bool IsGlobalClickFocus() { return false; }
void SetUnusedGuiFlag(int flag) { Set<unused_gui_flag>(flag); }
int GetPopupOpenFlag() { return Get<popup_open_flag>(); }
void SetPopupOpenFlag(int flag) { Set<popup_open_flag>(flag); }
int GetGuiFontDpi() { return Get<gui_font_dpi>(); }
void SetGuiFontDpi(int dpi) { Set<gui_font_dpi>(dpi > 0 ? dpi : 96); }

int ScaleFixedLayout(int px)
{
    // A font for more dots per inch grows the zoomed layout by as much, so pixels fixed at
    // 96 dpi grow with it; never shrunk, as the layout zoom never shrinks.
    return int(int64(px) * std::max(GetGuiFontDpi(), 96) / 96);
}

String GetAppTitle()
{
    static String title;
    if(title.IsEmpty())
        title = ExecutableTitle();
    return title;
}

} // namespace Qor
