// EditField painting: paper by state, the hint of an empty field, runs of characters of one
// colour, the selection and the drop marker.

#include "widgets/edit/edit_field.h"

#include "draw/font/font_metrics.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "draw/text/text.h"
#include "draw/text/text_chars.h"
#include "widgets/images/ctrl_img.h"

#include <algorithm>

namespace Qor {

namespace {

// Stands in for units below 32, such as a tab, when the text is not a password.
constexpr int CONTROL_GLYPH = 0x25AF;

} // namespace

// Fills the run's paper first, then draws underline, text and space marks over it. Moving x and t
// past the run lets the next call continue where this one ended.
void EditField::PaintRun(Draw& w, int& x, int fcy, const wchar16*& t, Color ink, Color paper, int n, bool password,
                         Font f, Color underline, bool mark_spaces)
{
    if(n < 0)
        return;
    int width = GetTextWidth(t, n, password, f);
    w.DrawRect(x, 0, width, fcy, paper);
    WString shown;
    for(int i = 0; i < n; i++)
        if(!password)
            shown += wchar16(t[i] < 32 ? CONTROL_GLYPH : t[i]);
        else if(!IsTextPairTail(t, i)) // one star for a pair, as it is measured
            shown += wchar16('*');
    if(!password && !IsNull(underline))
        w.DrawRect(x, f.GetAscent() + 1, width, 1, underline);
    w.DrawText(x, 0, shown, f, ink);
    if(!password && mark_spaces) {
        Size space = GetTextSize(" ", f);
        Color dot = MixColors(SysColorHighlight(), SysColorPaper(), 128);
        // Without a password, shown has one unit for each unit of t, so the same index serves both
        // strings.
        for(int i = 0, sx = x; i < n; sx += GetCharWidthAt(shown.Begin(), i, n, false, f), i++)
            if(t[i] == ' ')
                w.DrawRect(sx + space.cx / 2, space.cy / 2, 2, 2, dot);
    }
    x += width;
    t += n;
}

void EditField::PaintText(Draw& w, int& x, int fcy, Color ink, Color paper, bool enabled)
{
    // Only the characters that can be seen get colours and are drawn: a pasted text of
    // millions of characters would otherwise cost a colour record each on every paint. One
    // character more on either side keeps glyphs that reach past their advance.
    const wchar16* t = text.Begin();
    int n = text.GetLength();
    bool password = IsPassword();
    auto width = [&](int i) { return GetCharWidthAt(t, i, n, password, font); };
    // Whole blocks first, measured at once, then character by character.
    constexpr int BLOCK = 4096;
    int first = 0;
    // The extra unit in the test keeps t[first + BLOCK] inside the text and leaves room for a
    // block lengthened by a pair's tail. With x at -50000 and blocks 30000 wide, one block is
    // skipped; the second would reach 10000, so the character loop takes over from -20000.
    while(n - first > BLOCK + 1) {
        // A block never ends inside a pair, which is measured whole.
        int block = IsTextPairTail(t, first + BLOCK) ? BLOCK + 1 : BLOCK;
        int bw = GetTextWidth(t + first, block, password, font);
        if(x + bw > 0)
            break;
        x += bw;
        first += block;
    }
    while(first < n && x + width(first) <= 0)
        x += width(first++);
    // With characters 10 wide and x at -25, the loop above stops at character 2 with x at -5; this
    // steps back to character 1 at -15.
    if(first > 0)
        x -= width(--first);
    // A pair's width belongs to its first unit, so a run must not start on the second.
    while(first > 0 && IsTextPairTail(t, first))
        x -= width(--first);
    // The limit is the clip width Paint sets, two pixels less on each side. Continuing the example
    // with a limit of 50, end stops at 8 and then becomes 9 for the extra character, capped at the
    // text length.
    int end = first;
    for(int right = x, limit = GetViewSize().cx - 4; end < n && right < limit; end++)
        right += width(end);
    end = std::min(end + 1, n);
    if(end < n && IsTextPairTail(t, end))
        end++;
    Vector<CharColors> colors;
    colors.SetCount(end - first);
    for(int i = 0; i < colors.GetCount(); i++) {
        CharColors& c = colors[i];
        c.tag = first + i;
        c.ink = ink;
        c.paper = paper;
        c.underline = Color();
    }
    AdjustCharColors(colors);
    // Applied after the adjuster, so the selection overrides its ink and paper but keeps its
    // underline. Indexes are shifted by first because colors covers only the visible part.
    int l, h;
    if(GetSelection(l, h))
        for(int i = std::max(l, first); i < std::min(h, first + colors.GetCount()); i++) {
            colors[i - first].ink = enabled ? style->selection_text : paper;
            colors[i - first].paper = enabled ? style->selection_paper : ink;
        }
    t += first;
    // The adjuster receives the vector itself and may change its length; the smaller count keeps
    // both the text and the colours in range.
    int count = std::min(end - first, colors.GetCount());
    // Neighbours with equal ink, paper and underline go out in one PaintRun call. If eight
    // characters are visible, [3, 5) is selected and nothing else differs, three runs are drawn: 0
    // to 2, 3 to 4 and 5 to 7.
    for(int i = 0; i < count;) {
        const CharColors& c = colors[i];
        int j = i + 1;
        while(j < count && colors[j].ink == c.ink && colors[j].paper == c.paper && colors[j].underline == c.underline)
            j++;
        PaintRun(w, x, fcy, t, c.ink, c.paper, j - i, password, font, c.underline, IsMarkSpaces());
        i = j;
    }
}

void EditField::Paint(Draw& w)
{
    Size sz = GetViewSize();
    int cx = sz.cx, cy = sz.cy;
    int fcy = font.GetMetrics().height;
    int top = GetTextTop();
    bool enabled = IsEnabledUpward();
    Color paper = enabled && IsEditable() ? (HasFocus() ? style->focused_paper : style->paper) : style->read_only_paper;
    if(HasOption(OPT_NO_PAPER))
        paper = Color();
    Color ink;
    if(enabled) {
        ink = style->text;
        // Tested after OPT_NO_PAPER, so an enabled field with invalid text gets the invalid paper
        // even when that option is set.
        if(HasOption(OPT_INVALID) || IsError(convert->Scan(Value(text))))
            paper = style->invalid_paper;
    }
    else
        ink = style->disabled_text;
    // These four fills cover only the border around the text row; the row's own paper is painted
    // along with the text.
    w.DrawRect(0, 0, 2, cy, paper);
    w.DrawRect(0, 0, cx, top, paper);
    w.DrawRect(0, top + fcy, cx, cy - top - fcy, paper);
    w.DrawRect(cx - 2, 0, 2, cy, paper);
    // From here to End, coordinates start at the text's top left corner, so x runs from 0 to cx -
    // 4.
    w.ClipOffset(Rect(2, top, cx - 2, top + fcy));
    int x = -scroll_offset;
    bool right_now = HasOption(OPT_RIGHT_ALIGN_IDLE) && !HasFocus();
    if(text.IsEmpty() && (!null_text.IsEmpty() || !null_icon.IsEmpty())) {
        if(!null_icon.IsEmpty()) {
            Size isz = null_icon.GetSize();
            w.DrawRect(x, 0, isz.cx + 4, fcy, paper);
            w.DrawImage(x, (fcy - isz.cy) / 2, null_icon);
            x += isz.cx + 4;
        }
        const wchar16* t = null_text.Begin();
        PaintRun(w, x, fcy, t, null_ink, paper, null_text.GetLength(), false, null_font, Color(), false);
    }
    else {
        if(right_now) {
            // The scroll offset is ignored here. With cx 104 and text 30 wide, x becomes 70 and
            // the gap before it is filled.
            x = (cx - 4) - GetTextWidth(text.GetLength());
            w.DrawRect(0, 0, x, fcy, paper);
        }
        PaintText(w, x, fcy, ink, paper, enabled);
    }
    // Fills what remains right of the text, cut off by the clip; right-aligned text already ends
    // at that edge.
    if(!right_now)
        w.DrawRect(x, 0, 9999, fcy, paper);
    // The drop marker is drawn after the offset ends, as its rectangle is in view coordinates.
    w.End();
    if(drop_marker.Width() > 0 || drop_marker.Height() > 0)
        w.DrawTiles(drop_marker, CtrlImg::checkers());
}

} // namespace Qor
