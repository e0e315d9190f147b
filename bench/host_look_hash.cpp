// What the host skin makes observable, hashed: after the window system's start-up (one host-skin
// run) every system colour, the standard font and its rendering settings, every image of the
// control image lists, the button and prompt images, and every look of the skinned style
// records painted at two sizes. Run under a pinned theme before and after a change to the host
// look: equal hashes mean equal looks. With --twice a second skin change runs first, so what
// a later skin change rebuilds is compared as well.
#include "app/lorvane.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/settings/skin_change.h"
#include "ctrl/topwindow/top_window.h"
#include "ctrl/x11/font/xft_settings.h"
#include "ctrl/x11/startup/window_system.h"
#include "draw/font/font_metrics.h"
#include "draw/image_list/image_list.h"
#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "draw/target/image_any_draw.h"
#include "foundation/app_startup.h"
#include "hostlook/hostlook.h"
#include "lists/header/header_ctrl.h"
#include "lists/popup/popup_table.h"
#include "widgets/button/button.h"
#include "widgets/button/style_record.h"
#include "widgets/edit/edit_field.h"
#include "widgets/frame/view_edge.h"
#include "widgets/menu/menu_style.h"
#include "widgets/multibutton/multi_button.h"
#include "widgets/progress/progress_indicator.h"
#include "widgets/prompt/prompt.h"
#include "widgets/scroll/scroll_bar.h"
#include "widgets/static/separator_ctrl.h"

#include <cstdio>
#include <cstring>

using namespace Qor;

namespace {

// Reduces what the skins set up to six printed hashes, one per group, so a difference points to
// the group it came from. Plain values go in as bytes, while looks are painted first and go in as
// pixels. The helpers for buttons, multi buttons and image lists feed a whole record into the hash
// they are given, and main runs the start-up before it reads any style. Hashes depend on the order
// of the calls, so two runs compare only if both feed the same items in the same order.
struct Hash {
    uint64 h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n)
    {
        // Each byte is mixed in before the multiplication, so the same bytes in another order give
        // another hash. The product wraps at 64 bits.
        for(size_t i = 0; i < n; i++)
            h = (h ^ ((const byte*)p)[i]) * 1099511628211ull;
    }
    void Int(int64 v) { Bytes(&v, sizeof(v)); }
    // A null colour has its own marker, -1, instead of its bits.
    void Colour(Color c) { Int(c.IsNullInstance() ? -1 : (int64)c.GetBits()); }
    // The length goes in after the characters, so "ab" followed by "c" does not feed the same
    // bytes as "a" followed by "bc".
    void Text(const String& s) { Bytes(s.Begin(), s.GetLength()), Int(s.GetLength()); }
    void Img(const Image& m)
    {
        // The size goes in ahead of the pixels, so a 2 x 8 image differs from a 4 x 4 one with the
        // same sixteen pixels. The two spots count too, since they can change without any pixel
        // changing. An image without pixels still adds these six numbers.
        Int(m.GetWidth()), Int(m.GetHeight());
        Int(m.GetHotSpot().x), Int(m.GetHotSpot().y), Int(m.GetSecondSpot().x), Int(m.GetSecondSpot().y);
        if(m.GetPixels())
            Bytes(m.GetPixels(), m.GetLength() * sizeof(RGBA));
    }
    // A look as controls meet it: painted over a face-coloured ground at two sizes.
    void Look(const Value& look)
    {
        for(Size sz : { Size(40, 24), Size(17, 17) }) {
            ImageAnyDraw w(sz);
            // The ground is a fixed colour, not one read from the theme. Where a look leaves the
            // ground visible, the pixels therefore do not vary with the system colours.
            w.DrawRect(0, 0, sz.cx, sz.cy, Color(0x12, 0x34, 0x56));
            PaintLook(w, Rect(sz), look);
            Img(w.GetImage());
        }
    }
    // Reads exactly n entries, so n must not exceed the length of the array passed in.
    void Looks(const Value* looks, int n)
    {
        for(int i = 0; i < n; i++)
            Look(looks[i]);
    }
};

void Print(const char* what, const Hash& h) { std::printf("%-12s %016llx\n", what, (unsigned long long)h.h); }

// Takes in the four entries of each state array, then the offsets, flags and font. The ok, cancel
// and exit images of a style are left out here; main hashes those of the plain style with the
// images.
void HashButton(Hash& h, const ButtonStyle& s)
{
    h.Looks(s.look, 4);
    for(int i = 0; i < 4; i++)
        h.Colour(s.glyph_colour[i]), h.Colour(s.text_colour[i]);
    h.Int(s.pressed_offset.x), h.Int(s.pressed_offset.y), h.Int(s.focus_margin), h.Int(s.overpaint);
    h.Int((int64)s.font.GetData()), h.Int(s.transparent);
}

void HashMultiButton(Hash& h, const MultiButtonStyle& s)
{
    // The arrays decay to pointers in this list, so their length is lost and the 4 has to match
    // their declarations.
    for(const Value* a : { s.edge, s.look, s.left, s.lmiddle, s.right, s.rmiddle, s.simple, s.trivial })
        h.Looks(a, 4);
    for(int i = 0; i < 4; i++)
        h.Colour(s.monocolor[i]), h.Colour(s.fmonocolor[i]);
    h.Int(s.activeedge), h.Int(s.border), h.Int(s.trivialborder), h.Int(s.sepm);
    h.Int(s.pressoffset.x), h.Int(s.pressoffset.y);
    h.Look(s.sep1), h.Look(s.sep2);
}

void HashList(Hash& h, const char* name)
{
    ImageList& list = GetImageList(FindImageListIndex(name));
    // The name goes in with each image, so renaming or reordering entries changes the hash even if
    // every picture stays the same.
    for(int i = 0; i < list.GetCount(); i++)
        h.Text(list.GetName(i)), h.Img(list.Get(i));
}

} // namespace

int main(int argc, char** argv, char** envp)
{
    ProcessStartUp(argc, argv, envp);
    InitWindowSystem();
    // Only the first argument is looked at. The change has to run here, before the first style is
    // read, so that all the hashes below describe the rebuilt state.
    if(argc > 1 && !std::strcmp(argv[1], "--twice"))
        ApplySkinChange();
    std::printf("host-skin runs %d\n", GetGtkHostSkinRunCount());

    Hash colours;
    for(Color c : { SysColorPaper(), SysColorFace(), SysColorText(), SysColorHighlight(), SysColorHighlightText(),
                    SysColorMenu(), SysColorMenuText(), SysColorInfo(), SysColorInfoText(), SysColorDisabled(),
                    SysColorLight(), SysColorShadow(), SysColorMark(), SysColorMenuMark(), SysColorLabel() })
        colours.Colour(c);
    Print("colours", colours);

    Hash font;
    const XftRenderSettings& xft = GetXftRenderSettings();
    // No label is drawn by this program, so the font and its rendering settings are hashed as
    // values instead of as painted text.
    font.Int((int64)GetStandardFont().GetData()), font.Int(xft.antialias), font.Int(xft.hinting);
    font.Text(xft.hint_style), font.Text(xft.sub_pixel);
    Print("font", font);

    Hash images;
    HashList(images, "CtrlImg");
    HashList(images, "CtrlsImg");
    const ButtonStyle& plain = Button::GetPlainStyle();
    images.Img(plain.ok_image), images.Img(plain.cancel_image), images.Img(plain.exit_image);
    for(const Image& m : { GetPromptYesImage(), GetPromptNoImage(), GetPromptAbortImage(), GetPromptRetryImage() })
        images.Img(m);
    Print("images", images);

    Hash buttons;
    // The list holds addresses, so the style records are hashed in place and not copied.
    for(const ButtonStyle* s :
        { &Button::GetPlainStyle(), &Button::GetOkStyle(), &Button::GetEdgeStyle(), &Button::GetLeftEdgeStyle(),
          &Button::GetScrollStyle(), &GetSpinButtonStyle().increase, &GetSpinButtonStyle().decrease })
        HashButton(buttons, *s);
    HashMultiButton(buttons, MultiButton::DefaultStyleRecord());
    HashMultiButton(buttons, MultiButton::AltStyleRecord());
    Print("buttons", buttons);

    Hash bars;
    const ScrollBarStyle& sb = ScrollBar::GetDefaultStyle();
    // The flag is cast because a braced list in a range loop needs one common type.
    for(int v : { sb.bar_width, sb.arrow_size, sb.min_thumb, sb.thumb_overlap, (int)sb.tracks_span_bar })
        bars.Int(v);
    for(const Value* a : { sb.vertical_before, sb.vertical_thumb, sb.vertical_after, sb.horizontal_after,
                           sb.horizontal_thumb, sb.horizontal_before })
        bars.Looks(a, 4);
    // The arrow buttons are full button styles, so they go through the same helper as ordinary
    // buttons.
    for(const ButtonStyle* s :
        { &sb.up, &sb.down, &sb.left, &sb.right, &sb.second_up, &sb.second_down, &sb.second_left, &sb.second_right })
        HashButton(bars, *s);
    Print("scroll bars", bars);

    Hash other;
    const EditFieldStyle& es = EditField::GetDefaultStyle();
    other.Looks(es.edge, 4);
    other.Int(es.active_edge);
    const MenuBarStyle& ms = GetMenuBarDefaultStyle();
    other.Look(ms.hot_item_look), other.Looks(ms.top_item_look, 3), other.Look(ms.top_bar_look);
    other.Colour(ms.item_text_colour), other.Colour(ms.hot_item_text_colour);
    for(Color c : ms.top_item_text_colour)
        other.Colour(c);
    other.Look(ms.look), other.Look(ms.area_look), other.Look(ms.popup_frame), other.Look(ms.popup_body);
    other.Look(ms.popup_icon_column), other.Int(ms.icon_column_width), other.Int(ms.pull_shift.y);
    other.Look(ms.row_separator.first_line), other.Look(ms.row_separator.second_line);
    const ToolBarStyle& tb = ToolBar::GetDefaultStyle();
    // The counts differ by record: six looks for a tool bar button, three for a top menu item
    // above, four for most other arrays. Each must follow its array if that changes size.
    other.Looks(tb.button_style.looks, 6), other.Look(tb.look), other.Look(tb.area_look);
    other.Look(tb.row_separator.first_line), other.Look(tb.row_separator.second_line);
    const HeaderCtrlStyle& hs = HeaderCtrl::GetDefaultStyle();
    other.Looks(hs.look, 4), other.Int(hs.pressed_shift);
    const ProgressStyle& ps = ProgressIndicator::GetDefaultStyle();
    other.Look(ps.hlook), other.Look(ps.hchunk), other.Look(ps.vlook), other.Look(ps.vchunk), other.Int(ps.bound);
    other.Look(GetViewEdgeLook()), other.Look(GetPopUpListFrameLook()), other.Look(GetEditFieldEdgeLook());
    const TabCtrlStyle& ts = TabCtrl::GetDefaultStyle();
    // Looping over the array itself takes in every metric without a count to keep in step.
    for(int m : ts.metric)
        other.Int(m);
    for(const Value* a : { ts.tabs, ts.first, ts.last, ts.both })
        other.Looks(a, 4);
    other.Look(ts.body);
    for(Color c : ts.text_colour)
        other.Colour(c);
    // These two are behaviour settings that no painted look would show, so they are hashed as
    // numbers.
    other.Int(IsButtonOrderReversed()), other.Int(GetPopupAnimation());
    Print("other looks", other);

    // All hashes are printed by now, and the style references taken above are not used after this
    // call.
    ExitWindowSystem();
    ClearMainRunning();
    // The status is 0 whatever the hashes are; a changed look shows only in the printed lines.
    return 0;
}
