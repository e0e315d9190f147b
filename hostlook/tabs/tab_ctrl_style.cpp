// The tab-control style's defaults: the CtrlsImg tab images and the standard font.

#include "hostlook/tabs/tab_ctrl_style.h"

#include "draw/look/sys_colors.h"
#include "draw/look/made_on_first_use.h"
#include "widgets/images/ctrls_img.h"

namespace Qor {

// Builds the tab-control style that stands until a skin changes it. One shared record sits behind
// GetSkinnableDefaultStyle, and GetDefaultStyle reads through it; SetDefaultStyle is handed over
// as the function that fills it with metrics, images, colours and font.
void TabCtrl::SetDefaultStyle(TabCtrlStyle& s)
{
    // The tab height follows the standard font: a font 16 high gives 16 + 8 = 24.
    const int32 metrics[11] = { GetStandardFont().GetHeight() + 8, 2, 0, 2, 2, 2, 2, 6, 6, 6, 6 };
    for(int i = 0; i < 11; i++)
        s.metric[i] = metrics[i];
    LoadCtrlsImgLooks(s.tabs, CtrlsImg::I_TAB, VISUAL_COUNT);
    LoadCtrlsImgLooks(s.first, CtrlsImg::I_FTAB, VISUAL_COUNT);
    LoadCtrlsImgLooks(s.last, CtrlsImg::I_LTAB, VISUAL_COUNT);
    LoadCtrlsImgLooks(s.both, CtrlsImg::I_BTAB, VISUAL_COUNT);
    s.body = ImageToValue(CtrlsImg::TABB());
    for(Color& c : s.text_colour)
        c = SysColorText();
    s.font = GetStandardFontReference();
}

SkinnableStyle<TabCtrlStyle>& TabCtrl::GetSkinnableDefaultStyle()
{
    static SkinnableStyle<TabCtrlStyle> s([] { TabCtrl::GetDefaultStyle(); }, SetDefaultStyle);
    return s;
}

TabCtrlStyle& TabCtrl::GetDefaultStyle() { return GetSkinnableDefaultStyle().Get(); }

} // namespace Qor
