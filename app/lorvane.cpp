// Lorvane's window: construction and the program body.
#include "app/lorvane.h"

#include "app/word_list.h"
#include "app/word_match.h"
#include "ctrl/settings/gui_settings.h"
#include "ctrl/settings/layout_zoom.h"
#include "draw/font/font.h"
#include "draw/text/text.h"
#include "foundation/callback_action.h"

#include <algorithm>

using namespace Qor;

namespace {

const lorvane::LineNumber& LineNumberConvert()
{
    static const lorvane::LineNumber convert;
    return convert;
}

// Wide enough for every row number of the list in the font its cells are painted with (the
// desktop's, under the host look): list-all gives every line of the word list a row. The widest
// digit as often as the largest number has digits, both cell margins and the grid line.
int RowNumberWidth(ArrayCtrl& list, int column)
{
    Font font = GetStandardFontReference();
    int digit = 0;
    for(const char* d = "0123456789"; *d; d++)
        digit = std::max(digit, GetTextSize(d, font, 1).cx);
    int digits = 1;
    for(int n = CompiledWordListLines(); n >= 10; n /= 10)
        digits++;
    int grid = list.HasOption(ArrayCtrl::VERT_GRID) ? 1 : 0;
    return digits * digit + 2 * list.GetCellMargin(column) + grid;
}

} // namespace

lorvane::LineNumber::~LineNumber() = default;

Value lorvane::LineNumber::Format(const Value& q) const { return q.ToInt64() + 1; }

lorvane::lorvane() : listAllTotal(0), rowsFound(0)
{
    InitlorvaneLayout(*this);
    Size sz = GrowByFrames(ZoomSize(668, 472));
    SetMinSize(sz);
    SetRect(0, 0, sz.cx, sz.cy);
    SetTitle("Lorvane");
    AllowResize(true);
    // The list's margins and columns are pixels at 96 dpi; a font for more dots per inch grows
    // the zoomed controls above the list, and these with them, so the list stays clear of them.
    array.StretchVertical(ScaleFixedLayout(85), ScaleFixedLayout(30));
    array.StretchHorizontal(ScaleFixedLayout(5), ScaleFixedLayout(5));
    array.GetHeader().SetAbsoluteWidths();
    array.GetScrollBar().SetAutoHide(false);
    array.AddRowNumberColumn("", 16).SetConvert(LineNumberConvert());
    // Never narrower than its numbers, whatever the font.
    array.GetHeader().Tab(0).SetMinWidth(RowNumberWidth(array, 0));
    array.AddColumn("Word", ScaleFixedLayout(300));
    array.AddColumn("Meaning", ScaleFixedLayout(600));
    array.SetAllSortable();
    array.WhenLeftClick = MakeCallback(this, &lorvane::ShowMeaning);
    searchbutton.SetAction(MakeCallback(this, &lorvane::DoSearch));
    for(int type = MATCH_CONTAINS; type <= MATCH_SOUNDEX; type++)
        match.Add(type, MatchTypeCaption(type));
    match.SetValue(MATCH_CONTAINS);
    // The window opens with the focus in the word field, ready for typing, not on the empty list.
    array.SetInitialFocus(false);
}

lorvane::~lorvane() = default;

void LookupMain()
{
    lorvane window;
    window.RunLoop(false);
}
