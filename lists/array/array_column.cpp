// Columns: their index lists, converters, displays and the per-row cache of converted values.

#include "lists/array/array_column.h"

#include "ctrl/frame/ctrl_frame.h"
#include "draw/display/display.h"
#include "foundation/callback_action.h"
#include "foundation/values/value_map.h"
#include "foundation/wstring.h"

namespace Qor {

// Binds list columns to value indexes and turns the bound values into the shown ones.
// GetConvertedValue fetches the raw value with GetColumnValue and passes it to Converted, which
// applies the converter and, for a caching column, keeps the result per row. Changes to rows must
// reach the caches through the invalidate, remove and insert methods, or old results would stay
// with the wrong rows. Most setters also work on a column without an owner and then only store
// their setting; MakeSortable needs the owner and position that AddRowNumberColumn sets.
ArrayCtrl::Column::Column()
    : owner(nullptr), position(-1), index_word(0), first_index(0), convert(nullptr), display(&GetStandardDisplay()),
      key_filter(nullptr), margin(-1), cached(false), click_to_edit(true), order(nullptr), compare(nullptr)
{}

ArrayCtrl::Column::~Column()
{
    // The editor is the owner's control: it leaves the list with its column.
    ClearEditor();
    // MoreIndexes gives null while index_word is 0 or 1, so the delete touches only a real vector.
    delete MoreIndexes();
}

ArrayCtrl::Column& ArrayCtrl::Column::AddIndex(int index)
{
    QOR_ASSERT(index >= 0, "negative value index");
    // The first index is stored in place; the second creates a vector whose address replaces the
    // 1. Adding 4, 7 and 9 leaves first_index 4 and a vector of 7 and 9.
    if(index_word == 0) {
        first_index = index;
        index_word = 1;
    }
    else {
        Vector<int>* more = MoreIndexes();
        if(!more) {
            more = new Vector<int>;
            index_word = reinterpret_cast<uintptr_t>(more);
        }
        more->Add(index);
    }
    return *this;
}

int ArrayCtrl::Column::GetIndexCount() const
{
    // Up to 1 the word is itself the count; beyond that it is an address, and the first index is
    // added to the vector's count.
    if(index_word <= 1)
        return int(index_word);
    return MoreIndexes()->GetCount() + 1;
}

int ArrayCtrl::Column::GetIndex(int i) const
{
    QOR_ASSERT(i >= 0 && i < GetIndexCount(), "index number past the column's indexes");
    // The vector starts with the second index, hence i - 1: for indexes 4, 7 and 9, number 2 reads
    // vector entry 1, which is 9.
    return i == 0 ? first_index : (*MoreIndexes())[i - 1];
}

ArrayCtrl::Column& ArrayCtrl::Column::SetConvert(const Convert& c)
{
    convert = &c;
    // The cached results came from the former converter.
    cache.Clear();
    if(owner) {
        owner->Refresh();
        owner->SyncInfoPopup();
    }
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetDisplay(const Display& d)
{
    display = &d;
    cache.Clear();
    if(owner) {
        owner->SyncAllCtrls();
        owner->Refresh();
        owner->SyncInfoPopup();
    }
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetCache(bool on)
{
    // Switching on fills nothing: Converted adds entries as rows are asked for.
    cached = on;
    if(!on)
        cache.Clear();
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetMargin(int m)
{
    margin = m;
    if(owner)
        owner->Refresh();
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetKeyFilter(int (*filter)(int chr))
{
    key_filter = filter;
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetCompare(int (*cmp)(const Value& a, const Value& b))
{
    compare = cmp;
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetOrder(const ValueOrder& o)
{
    order = &o;
    return *this;
}

void ArrayCtrl::Column::MakeSortable()
{
    HeaderCtrl& header = owner->header;
    // The tab is looked up by the column's position because tabs can be moved, and the callback
    // carries that position, not the tab's present place.
    int tab = header.FindIndex(position);
    if(tab >= 0)
        header.Tab(tab).WhenAction = MakeCallbackArg(owner, &ArrayCtrl::OnHeaderClick, position);
}

ArrayCtrl::Column& ArrayCtrl::Column::SetEditor(Ctrl& e)
{
    // The former editor leaves the list first; otherwise it would remain a child that no column
    // refers to.
    ClearEditor();
    editor = &e;
    // The cell is the editor's frame: a frame of its own would stand in the row as bars at
    // its edges, like carets in every field.
    e.SetFrame(GetNullFrameInstance());
    // The editor lives in the list, hidden until an edit places it over its cell.
    if(owner) {
        owner->AppendChild(e);
        owner->PlaceEditors();
    }
    else
        e.Hide();
    return *this;
}

ArrayCtrl::Column& ArrayCtrl::Column::ClearEditor()
{
    Ctrl* e = editor.Get();
    // An editor that has since moved to another parent is left where it is.
    if(e && owner && e->GetParent() == owner)
        e->Detach();
    editor.Clear();
    return *this;
}

// Gives the place in the column's list, not a value index: for indexes 4, 7 and 9, looking for 7
// gives 1.
int ArrayCtrl::Column::FindIndex(int index) const
{
    for(int i = 0; i < GetIndexCount(); i++)
        if(GetIndex(i) == index)
            return i;
    return -1;
}

ArrayCtrl::Column& ArrayCtrl::Column::SetClickToEdit(bool on)
{
    click_to_edit = on;
    return *this;
}

namespace {

// Marks an entry that was never computed (or whose row changed).
String NotComputed()
{
    // A void string is distinct from an empty one, so a conversion that gives an empty text still
    // counts as computed.
    String s;
    s.MakeVoid();
    return s;
}

template <class T>
void InvalidateEntry(Vector<T>& v, int row, const T& mark)
{
    if(row >= 0 && row < v.GetCount())
        v[row] = mark;
}

template <class T>
void RemoveEntry(Vector<T>& v, int row)
{
    // Removing the entry moves the later ones up, in step with their rows.
    if(row >= 0 && row < v.GetCount())
        v.Remove(row);
}

template <class T>
void InsertEntries(Vector<T>& v, int row, int count, const T& mark)
{
    // Rows inserted past the cached part need no entries, as the cache grows on demand. Inserting
    // 2 rows at 3 into 5 entries moves the old 3 and 4 to 5 and 6 and marks the new 3 and 4.
    if(row >= 0 && row < v.GetCount())
        for(T *p = v.InsertN(row, count), *e = p + count; p < e; p++)
            *p = mark;
}

} // namespace

void ArrayCtrl::Column::InvalidateCache(int row)
{
    // Each kind of cache has its own mark for an entry not computed; an empty cache matches
    // neither branch.
    if(cache.Is<Vector<String>>())
        InvalidateEntry(cache.Get<Vector<String>>(), row, NotComputed());
    else if(cache.Is<Vector<Value>>())
        InvalidateEntry(cache.Get<Vector<Value>>(), row, Value());
}

void ArrayCtrl::Column::RemoveCacheRow(int row)
{
    if(cache.Is<Vector<String>>())
        RemoveEntry(cache.Get<Vector<String>>(), row);
    else if(cache.Is<Vector<Value>>())
        RemoveEntry(cache.Get<Vector<Value>>(), row);
}

void ArrayCtrl::Column::InsertCacheRows(int row, int count)
{
    if(cache.Is<Vector<String>>())
        InsertEntries(cache.Get<Vector<String>>(), row, count, NotComputed());
    else if(cache.Is<Vector<Value>>())
        InsertEntries(cache.Get<Vector<Value>>(), row, count, Value());
}

Value ArrayCtrl::Column::Converted(int row, const Value& raw) const
{
    // Without a converter the raw value is the shown one, and nothing is cached.
    if(!convert)
        return raw;
    if(row >= 0 && cache.Is<Vector<String>>()) {
        const Vector<String>& texts = cache.Get<Vector<String>>();
        if(row < texts.GetCount() && !texts[row].IsVoid())
            return texts[row];
    }
    else if(row >= 0 && cache.Is<Vector<Value>>()) {
        const Vector<Value>& values = cache.Get<Vector<Value>>();
        // Void results and errors do not count as cached, so they are converted anew at each
        // request.
        if(row < values.GetCount() && !values[row].IsVoid() && !IsError(values[row]))
            return values[row];
    }
    Value v = convert->Format(raw);
    // A negative row has no place in the cache; its value is converted each time.
    if(!cached || row < 0)
        return v;
    if(cache.IsEmpty())
        cache.Create<Vector<String>>();
    int type = v.GetTypeNumber();
    bool text = type == STRING_V || type == WSTRING_V;
    if(cache.Is<Vector<String>>()) {
        if(text) {
            Vector<String>& texts = cache.Get<Vector<String>>();
            // The cache reaches only as far as the highest row asked for. Asking for row 7 with 3
            // entries makes 8, of which 3 to 6 are marked as not computed.
            if(row >= texts.GetCount())
                texts.SetCount(row + 1, NotComputed());
            texts[row] = v.GetString();
            return v;
        }
        // The first result that is not a text replaces the text cache. If rows 0 and 1 were texts
        // and row 2 gives a number, 0 and 1 become void and are converted again when next asked
        // for.
        cache.Create<Vector<Value>>();
    }
    Vector<Value>& values = cache.Get<Vector<Value>>();
    if(row >= values.GetCount())
        values.SetCount(row + 1);
    values[row] = v;
    return v;
}

// ---- The list's side of its columns.

ArrayCtrl::Column& ArrayCtrl::AddColumn(const char* text, int ratio)
{
    // Read before AddIndex, so that it names the index about to be added.
    int index = GetIndexCount();
    AddIndex();
    return AddColumnForIndex(index, text, ratio);
}

ArrayCtrl::Column& ArrayCtrl::AddColumnForIndex(int index, const char* text, int ratio)
{
    return AddRowNumberColumn(text, ratio).AddIndex(index);
}

ArrayCtrl::Column& ArrayCtrl::AddRowNumberColumn(const char* text, int ratio)
{
    header.Add(text ? text : "", ratio);
    Column& c = columns.Add(new Column);
    c.owner = this;
    // The tab and the column are added together, which keeps the position usable for finding the
    // tab.
    c.position = columns.GetCount() - 1;
    // This must follow the setting of owner and position, which MakeSortable uses.
    if(HasOption(ALL_SORTABLE)) {
        c.order = nullptr;
        c.compare = CompareValues;
        c.MakeSortable();
    }
    return c;
}

ArrayCtrl& ArrayCtrl::SetAllSortable()
{
    options |= ALL_SORTABLE;
    // Columns that exist already are changed here; later ones see the option in
    // AddRowNumberColumn.
    for(Column& c : columns) {
        c.order = nullptr;
        c.compare = CompareValues;
        c.MakeSortable();
    }
    return *this;
}

const Display* ArrayCtrl::GetColumnDisplay(int column) const { return columns[column].display; }

Value ArrayCtrl::GetColumnValue(int row, int column) const
{
    const Column& c = columns[column];
    int n = c.GetIndexCount();
    // A column without an index shows the row number, counted from 0.
    if(n == 0)
        return Value(row);
    if(n == 1)
        return GetStoredValue(row, c.first_index);
    // Several indexes give one map, its entries added in the order in which the indexes were
    // bound.
    ValueMap map;
    for(int i = 0; i < n; i++) {
        int index = c.GetIndex(i);
        map.Add(Value(index < identifiers.GetCount() ? identifiers[index] : String()), GetStoredValue(row, index));
    }
    return map;
}

Value ArrayCtrl::GetConvertedValue(int row, int column) const
{
    // The raw value is fetched even when Converted then answers from its cache.
    return columns[column].Converted(row, GetColumnValue(row, column));
}

void ArrayCtrl::InvalidateCaches(int row)
{
    for(Column& c : columns)
        c.InvalidateCache(row);
}

void ArrayCtrl::ClearCaches()
{
    for(Column& c : columns)
        c.ClearCache();
}

} // namespace Qor
