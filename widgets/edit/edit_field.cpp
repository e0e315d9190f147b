// EditField: its data, settings, measuring and editing.

#include "widgets/edit/edit_field.h"

#include "ctrl/clip/clipboard.h"
#include "ctrl/clip/text_formats.h"
#include "ctrl/clip/transfer_session.h"
#include "draw/font/font_metrics.h"
#include "draw/text/text_chars.h"
#include "foundation/callback_action.h"
#include "foundation/charset.h"
#include "foundation/chartable.h"
#include "foundation/text_utils.h"
#include "widgets/bar/bar.h"

#include <algorithm>

namespace Qor {

namespace {

// Control characters are shown and measured as this box.
constexpr int CONTROL_GLYPH = 0x25AF;
// The gap between the view's left edge and the text.
constexpr int TEXT_MARGIN = 2;

int ShownChar(int ch) { return ch < 32 ? CONTROL_GLYPH : ch; }

} // namespace

// Zero means refused. Codes above 0xFFFF are dropped because InsertText stores each accepted code
// in one wchar16; the two units of a pair pass one by one.
int EditField::DefaultCharFilter(int ch) { return ch >= 32 && ch <= 0xFFFF ? ch : 0; }

EditField::EditField() : convert(&SharedNoConvert())
{
    SetUnicodeKeys();
    null_ink = Color();
    Reset();
    menu_builder = MakeCallback(this, &EditField::StandardMenu);
}

EditField::~EditField() = default;

// Leaves the null text, the menu builder and the other callbacks as they are. The cursor and
// anchor are set after SetText, which selects a new text when the field has the focus.
void EditField::Reset()
{
    SetText(WString());
    cursor = 0;
    scroll_offset = 0;
    ClearModified();
    anchor = -1;
    filter = DefaultCharFilter;
    options = OPT_REFORMAT_ON_FOCUS;
    convert = &SharedNoConvert();
    idle_convert = nullptr;
    max_length = 2147483647;
    auto_width = 0;
    // 255 stands for no charset limit: FilterChar then skips its encoding test.
    charset = 255;
    style = &GetDefaultStyle();
    edge_frame.Set(style->edge, style->active_edge ? this : nullptr);
    ResolveLayout(1);
    RefreshFrame();
    SetFrame(0, edge_frame);
    more_options = 0;
    font = GetStandardFontReference();
}

// ---- Settings.

EditField& EditField::SetFont(Font f)
{
    font = f;
    UpdateView(true);
    return *this;
}

EditField& EditField::SetNullText(const Image& icon, const char* t, Font f, Color ink)
{
    null_icon = icon;
    null_text = WString(t ? t : "");
    // The added space means null_text is never empty, even when t is null.
    null_text += wchar16(' ');
    null_font = f;
    null_ink = ink;
    Refresh();
    return *this;
}

EditField& EditField::SetNullText(const char* t, Font f, Color ink) { return SetNullText(Image(), t, f, ink); }

EditField& EditField::SetNullText(const char* t)
{
    return SetNullText(t, GetStandardFontReference(), GetDefaultStyle().disabled_text);
}

EditField& EditField::SetStyle(const EditFieldStyle& s)
{
    // Only the address is kept, so the style must outlive its use by this field. The same holds
    // for the converters set below.
    style = &s;
    edge_frame.Set(style->edge, style->active_edge ? this : nullptr);
    RefreshFrame();
    Refresh();
    return *this;
}

EditField& EditField::SetConvert(const Convert& c)
{
    convert = &c;
    Refresh();
    return *this;
}

EditField& EditField::SetIdleConvert(const Convert* c)
{
    // Takes effect at the next SetValue; null makes convert serve in both cases.
    idle_convert = c;
    return *this;
}

EditField& EditField::SetFilter(CharFilter f)
{
    filter = f ? f : DefaultCharFilter;
    return *this;
}

EditField& EditField::SetMaxChars(int n)
{
    // Counted in 16-bit units, so a pair takes two. Only InsertText checks the limit: SetText and
    // a text already in the field are not cut.
    max_length = std::max(n, 0);
    return *this;
}

EditField& EditField::SetAutoWidth(int limit)
{
    auto_width = std::max(limit, 0);
    UpdateView(true);
    return *this;
}

EditField& EditField::SetCharset(int cs)
{
    charset = byte(cs);
    return *this;
}

EditField& EditField::SetOption(byte option, bool on)
{
    byte before = options;
    options = byte(on ? options | option : options & ~option);
    if(options != before)
        UpdateView(true);
    return *this;
}

EditField& EditField::SetReadOnly(bool b)
{
    SetEditable(!b);
    Refresh();
    return *this;
}

EditField& EditField::SetMenuBuilder(const Callback1<Bar&>& cb)
{
    menu_builder = cb;
    return *this;
}

EditField& EditField::SetEnterAction(const Callback& cb)
{
    enter_action = cb;
    return *this;
}

EditField& EditField::SetPasteFilter(const Callback1<WString&>& cb)
{
    paste_filter = cb;
    return *this;
}

EditField& EditField::SetColorAdjuster(const Callback1<Vector<CharColors>&>& cb)
{
    color_adjuster = cb;
    Refresh();
    return *this;
}

void EditField::AdjustCharColors(Vector<CharColors>& colors)
{
    if(color_adjuster)
        color_adjuster(colors);
}

// ---- Value.

Value EditField::GetValue() const { return convert->Scan(Value(text)); }

void EditField::SetValue(const Value& v)
{
    // The idle form is for display without the focus only; GetValue scans the text with convert in
    // either case.
    const Convert* c = idle_convert && !HasFocus() ? idle_convert : convert;
    Value shown = c->Format(v);
    // Only texts convert to a WString as they are; any other value shows its text form.
    WString t = shown.ToWString();
    SetText(t.IsEmpty() ? WString(shown.ToString()) : t);
}

// ---- Text, cursor and selection.

void EditField::SetText(const WString& t)
{
    // An equal text keeps the cursor, selection and scroll position, so setting the same value
    // again does not disturb the user.
    if(t == text) {
        MarkUpdated();
        return;
    }
    text = t;
    scroll_offset = 0;
    // With the focus the new text comes up fully selected, cursor at its end; without it the
    // cursor goes to the start and nothing is selected.
    if(HasFocus()) {
        anchor = 0;
        cursor = text.GetLength();
    }
    else {
        cursor = 0;
        anchor = -1;
    }
    MarkUpdated();
    UpdateView(true);
}

void EditField::ClearText()
{
    SetText(WString());
    cursor = 0;
    scroll_offset = 0;
    UpdateView(true);
}

void EditField::SetSelection(int from, int to)
{
    // An empty or reversed range just places the caret at from. On a text of 5, (2, 99) selects 2
    // to 5 and (3, 3) puts the caret at 3; UpdateView clamps what is still out of range.
    if(from < to) {
        anchor = std::max(from, 0);
        cursor = std::min(to, text.GetLength());
    }
    else {
        cursor = from;
        anchor = -1;
    }
    UpdateView(true);
}

bool EditField::GetSelection(int& l, int& h) const
{
    if(!IsSelection()) {
        // Both ends are set even without a selection, so l and h are valid positions whatever the
        // result.
        l = h = cursor;
        return false;
    }
    // The anchor is where selecting began and may lie on either side of the cursor.
    l = std::min(anchor, cursor);
    h = std::max(anchor, cursor);
    return true;
}

WString EditField::GetSelectedText() const
{
    int l, h;
    return GetSelection(l, h) ? text.Mid(l, h - l) : WString();
}

void EditField::ClaimPrimary()
{
    // A password must not leave the field through the primary selection either.
    if(!IsPassword())
        SetPrimarySelection(this, ClipboardTextFormats());
}

void EditField::MoveCursor(int pos, bool select)
{
    if(select) {
        // The anchor is fixed by the first selecting move and stays put for the following ones, so
        // the selection grows or shrinks around it.
        if(anchor < 0)
            anchor = cursor;
        cursor = pos;
        UpdateView(true);
        ClaimPrimary();
        return;
    }
    // Dropping an anchor may leave a highlight to erase, which takes a repaint. A bare caret move
    // needs none unless UpdateView scrolls.
    bool had_anchor = anchor >= 0;
    cursor = pos;
    anchor = -1;
    UpdateView(had_anchor);
}

// ---- Measuring.

int EditField::GetCharWidthAt(const wchar16* t, int i, int n, bool password, Font f)
{
    // A pair is one character (TextCharAt): its first unit takes the width, its second none.
    int ch = TextCharAt(t, i, n);
    if(ch == TEXT_NO_CHAR)
        return 0;
    return f.GetCharWidth(password ? '*' : ShownChar(ch));
}

int EditField::GetTextWidth(const wchar16* t, int n, bool password, Font f)
{
    if(password) {
        // A pair shows as one star, so its second unit is not counted: 5 units with one pair are 4
        // stars wide.
        int tails = 0;
        for(int i = 1; i < n; i++)
            tails += IsTextPairTail(t, i);
        return (n - tails) * f.GetCharWidth('*');
    }
    // A long text takes the widths of the common characters from a table: asking the font
    // costs a glyph lookup per character, too slow for millions of them on every key.
    int ascii[128];
    // Filling the table costs 128 lookups, which pays only for a longer text. Units below 128 are
    // never part of a pair, so they can skip the pair check.
    bool table = n > 128;
    if(table)
        for(int c = 0; c < 128; c++)
            ascii[c] = f.GetCharWidth(ShownChar(c));
    int w = 0;
    for(int i = 0; i < n; i++)
        w += table && t[i] < 128 ? ascii[t[i]] : GetCharWidthAt(t, i, n, false, f);
    return w;
}

// x counts from the start of the unscrolled text, margin included: callers add scroll_offset to a
// view position first.
int EditField::GetPositionAt(int x) const
{
    if(x <= TEXT_MARGIN)
        return 0;
    int n = text.GetLength();
    const wchar16* t = text.Begin();
    if(IsPassword()) {
        int w = std::max(font.GetCharWidth('*'), 1);
        // Rounds to the nearest gap between stars. With stars 8 wide, x = 15 gives (15 + 4 - 2) /
        // 8 = 2, the gap after the second star.
        int k = (x + w / 2 - TEXT_MARGIN) / w; // characters: a pair is one star
        int i = 0;
        for(; i < n && k > 0; k--)
            i += IsTextPairAt(t, i, n) ? 2 : 1;
        return i;
    }
    int sum = 0;
    for(int i = 0; i < n; i++) {
        if(IsTextPairTail(t, i)) // the caret never stands inside a pair
            continue;
        int w = GetCharWidthAt(t, i, n, false, font);
        // The left half of a character gives the position before it, the right half the one after.
        // For a first character 10 wide, x = 6 gives 0 and x = 7 gives 1.
        if(sum + w / 2 > x - TEXT_MARGIN)
            return i;
        sum += w;
    }
    return n;
}

// Neither this nor GetNextCharPos clamps: position 0 gives -1 here, and the text's end gives one
// past it there.
int EditField::GetPrevCharPos(int pos) const
{
    pos--;
    if(pos > 0 && IsTextPairTail(text.Begin(), pos))
        pos--;
    return pos;
}

int EditField::GetNextCharPos(int pos) const
{
    pos++;
    if(pos < text.GetLength() && IsTextPairTail(text.Begin(), pos))
        pos++;
    return pos;
}

int EditField::GetTextTop() const { return (GetViewSize().cy - font.GetMetrics().height + 1) / 2; }

Rect EditField::GetCaretRect(int pos) const
{
    int fcy = font.GetMetrics().height;
    int cy = GetViewSize().cy;
    int top = (cy - fcy + 1) / 2;
    int x = GetTextWidth(pos) - scroll_offset + TEXT_MARGIN - font.GetRightBearing('o') + font.GetLeftBearing('o');
    // A font taller than the view gets a shortened caret: view 10 and font 16 give top -2 and
    // height 12, ending at the view's bottom.
    int h = std::min(cy - top / 2 * 2, fcy);
    return Rect(x, top, x + 1, top + h);
}

void EditField::SyncCaret()
{
    Rect r = GetCaretRect(cursor);
    SetCaret(r.left, r.top, r.Width(), r.Height());
}

// Brings cursor, width, scrolling and caret back in line after a change of text, font or position.
// The editing steps that leave this out, such as InsertText and RemoveSelection, rely on their
// callers for it.
void EditField::UpdateView(bool refresh)
{
    int n = text.GetLength();
    // Limited from above only, so that -1, no anchor, survives.
    anchor = std::min(anchor, n);
    cursor = std::clamp(cursor, 0, n);
    if(auto_width) {
        Rect r = GetRectInParent();
        int least = std::min(r.Width(), GetStandardFontSize().cx);
        int want = GrowByFrames(Size(GetTextWidth(n) + 4, GetViewSize().cy)).cx;
        if(Ctrl* p = GetParent())
            want = std::min(want, p->GetViewSize().cx - r.left);
        // The order ranks the limits: the least width wins over the parent's right edge, and
        // auto_width over both.
        want = std::min(std::max(want, least), auto_width);
        if(want != r.Width())
            PlaceLeft(r.left, want);
    }
    // Without room for text there is no sensible scroll position, so the old one is kept.
    int w = GetViewSize().cx - TEXT_MARGIN;
    if(w <= 0)
        return;
    int x = GetTextWidth(cursor);
    int rb = font.GetRightBearing('o');
    // Scrolls just far enough to show the cursor. In a view 100 wide (w = 98), a cursor at 120
    // with right bearing 1 gives an offset of 120 + 1 - 98 + 1 = 24.
    if(x + rb >= w + scroll_offset) {
        scroll_offset = x + rb - w + 1;
        refresh = true;
    }
    if(x < scroll_offset) {
        scroll_offset = x;
        refresh = true;
    }
    if(refresh)
        Refresh();
    SyncCaret();
}

// ---- Editing.

void EditField::SaveUndo()
{
    undo_text = text;
    undo_anchor = anchor;
    undo_cursor = cursor;
}

void EditField::Undo()
{
    if(!IsEditable())
        return;
    // The swap makes a second Undo restore what the first took away: from "abc" back to "ab", then
    // to "abc" again.
    std::swap(text, undo_text);
    int old_anchor = anchor;
    int old_cursor = cursor;
    anchor = -1;
    cursor = undo_cursor;
    undo_anchor = old_anchor;
    undo_cursor = old_cursor;
    MarkUpdatedAction();
    UpdateView(true);
}

// Saves no undo state, and moves the cursor only if it would lie beyond the shortened text;
// otherwise placing it is the caller's task.
void EditField::RemoveText(int pos, int n)
{
    text.Remove(pos, n);
    if(cursor >= text.GetLength()) {
        cursor = text.GetLength();
        Rect r = GetCaretRect(cursor);
        SetCaret(r.left, r.top, r.Width(), r.Height());
    }
    MarkUpdated();
}

bool EditField::RemoveSelection()
{
    int l, h;
    if(!GetSelection(l, h)) {
        anchor = -1;
        return false;
    }
    SaveUndo();
    // In a read-only field the text stays, but the selection still collapses to its start and the
    // result is true.
    if(IsEditable())
        RemoveText(l, h - l);
    cursor = l;
    anchor = -1;
    // UpdateView scrolls no further than the cursor needs, so starting from 0 lets a shortened
    // text slide back into view.
    scroll_offset = 0;
    return true;
}

// The field's filter, the converter and the charset are asked in this order. The first two may
// replace the character, and a zero from any of them refuses it.
int EditField::FilterChar(int ch) const
{
    int c = filter(ch);
    if(c)
        c = convert->Filter(c);
    if(c && charset != 255 && !EncodeChar(c, charset, 0))
        return 0;
    return c;
}

// Returns the number of units added, 0 when refused; callers move the cursor by it, save the undo
// state and update the view.
int EditField::InsertText(int pos, const WString& t)
{
    if(!IsEditable())
        return 0;
    WString add;
    // The first control character other than a tab ends the text, so "ab", a line feed and "cd"
    // insert only "ab". A character the filters refuse is just left out.
    for(int i = 0; i < t.GetLength(); i++) {
        int ch = t[i];
        // A tab becomes four spaces, each one let through the same filters as typed text.
        int times = 1;
        if(ch == 9) {
            ch = ' ';
            times = 4;
        }
        else if(ch < 32)
            break;
        if(int c = FilterChar(ch))
            for(int k = 0; k < times; k++)
                add += wchar16(c);
    }
    // All or nothing: with a limit of 10 and 8 units present, adding 3 changes nothing. The sum is
    // taken in 64 bits because two int lengths could overflow.
    if((int64)text.GetLength() + add.GetLength() > max_length) {
        WarningSignal();
        return 0;
    }
    pos = std::clamp(pos, 0, text.GetLength());
    text.Insert(pos, add);
    MarkUpdated();
    return add.GetLength();
}

void EditField::InsertChar(int ch)
{
    if(!IsEditable())
        return;
    if(HasOption(OPT_CAPITALISE_FIRST) && cursor == 0 && text.IsEmpty() && ch < 2048)
        ch = CapitalCaseChar(ch);
    wchar16 c = wchar16(ch);
    cursor += InsertText(cursor, WString(&c, 1));
    UpdateView(true);
}

void EditField::PasteText(const WString& t)
{
    // RemoveSelection saves the undo state itself when it removes something. Saving again after it
    // would lose the selected text, and one Undo could not bring it back.
    if(!RemoveSelection())
        SaveUndo();
    cursor += InsertText(cursor, t);
    UpdateView(true);
}

TypingPlace EditField::GetTypingPlace() const { return TypingPlace{ cursor, text.Left(cursor) }; }

// For text that arrives after the place was taken. With place 3 after "abc", a field now holding
// "abcX" gets it at 3; one holding "xabc" gets it at the end.
void EditField::TypeAt(const TypingPlace& place, const WString& t)
{
    if(!IsEditable())
        return;
    bool stands = place.pos >= 0 && place.pos <= text.GetLength() && text.Left(place.pos) == place.before;
    int pos = stands ? place.pos : text.GetLength();
    SaveUndo();
    int n = InsertText(pos, t);
    if(!n)
        return;
    // Positions at or after the insertion move along with their text. An anchor of -1 is below any
    // pos and so stays unset.
    if(cursor >= pos)
        cursor += n;
    if(anchor >= pos)
        anchor += n;
    UpdateView(true);
    RunAction();
}

// ---- Commands.

void EditField::Copy()
{
    if(IsPassword())
        return;
    int l, h;
    WString t = GetSelection(l, h) ? text.Mid(l, h - l) : text;
    ClearClipboard();
    AppendClipboardText(t);
}

void EditField::Cut()
{
    if(!IsEditable())
        return;
    // Without a selection Copy takes the whole text, while RemoveSelection then removes nothing.
    Copy();
    RemoveSelection();
    RunAction();
    UpdateView(true);
}

void EditField::Paste()
{
    if(!IsEditable())
        return;
    // A clipboard whose text does not arrive leaves the field as it was, selection included.
    // One that comes after the input went on is pasted where the caret is then.
    PasteHold hold;
    TransferOffer offer;
    WString t = ReadOfferText(offer);
    if(hold.IsPending())
        return hold.Later(*this, MakePteCallback(this, &EditField::Paste));
    if(!offer.IsAccepted())
        return;
    // The callback may rewrite the text before InsertText filters it character by character.
    if(paste_filter)
        paste_filter(t);
    PasteText(t);
    RunAction();
    UpdateView(true);
}

void EditField::Erase()
{
    if(!IsEditable())
        return;
    // Selecting everything first lets RemoveSelection do the work, undo state included.
    if(!IsSelection()) {
        anchor = 0;
        cursor = text.GetLength();
    }
    RemoveSelection();
    UpdateView(true);
}

void EditField::SelectAll()
{
    anchor = 0;
    cursor = text.GetLength();
    UpdateView(true);
}

} // namespace Qor
