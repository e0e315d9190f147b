// WString storage: the static empty text, 48-byte private blocks for up to 23
// units and reference-counted blocks beyond, with copy on write.
#include "foundation/wstring.h"

#include "foundation/heap.h"

#include <cstring>
#include <utility>

namespace Qor {

// Keeps 16-bit text in one of three storage forms and lets the capacity alone tell them apart: 0
// or less is the static empty text, 23 a private 48-byte block, more a counted block that several
// values may share. Blocks come from NewBlock and go back through ReleaseBlock; WideTextBuffer
// uses both, so a finished buffer can pass its block to a WString. Edits write in place when there
// is room and no other owner; otherwise Insert builds a new block or Unshare makes a private copy.
static_assert(sizeof(WString) == 16, "WString is pointer, length and capacity");

// Never written: every operation that would write into it takes a block first.
static wchar16 empty_text[1];

wchar16* WString::EmptyText() { return empty_text; }

int WideTextLength(const wchar16* text)
{
    const wchar16* p = text;
    while(*p)
        p++;
    return int(p - text);
}

static void CopyUnits(wchar16* to, const wchar16* from, int count)
{
    // A negative count would turn into a huge size_t in the cast.
    if(count > 0)
        std::memcpy(to, from, (size_t)count * sizeof(wchar16));
}

static void MoveUnits(wchar16* to, const wchar16* from, int count)
{
    if(count > 0)
        std::memmove(to, from, (size_t)count * sizeof(wchar16));
}

// Short texts take the 48-byte fast path (24 units, capacity 23); longer ones a
// counted block: int32 count, then capacity + 1 units.
wchar16* WString::NewBlock(int length, int& capacity)
{
    if(length < 24) {
        capacity = 23;
        return (wchar16*)HeapAllocate48();
    }
    capacity = length;
    // The extra unit is for the closing zero: 24 units take 25 * 2 + 4 = 54 bytes.
    int32* block = (int32*)HeapAllocate((size_t)(length + 1) * sizeof(wchar16) + 4);
    *block = 1;
    return (wchar16*)(block + 1);
}

void WString::ReleaseBlock(wchar16* text, int capacity)
{
    if(capacity <= 0)
        return;
    if(capacity <= 23) {
        HeapRelease48(text);
        return;
    }
    // The heap block starts at the counter, not at the text, so the counter's address is the one
    // to release.
    int32* counter = (int32*)((byte*)text - 4);
    if(--*counter == 0)
        HeapRelease(counter);
}

void WString::Release() { ReleaseBlock(ptr, cap); }

WString::WString(const wchar16* text, int count)
{
    ptr = NewBlock(count, cap);
    CopyUnits(ptr, text, count);
    ptr[count] = 0;
    len = count;
}

// Overwrites the fields without releasing a block they may hold, so the caller must have given
// that up first.
void WString::CopyFrom(const WString& s)
{
    if(s.cap <= 0) {
        ptr = EmptyText();
        len = 0;
        cap = s.cap;
    }
    else if(s.len == 0)
        SetEmpty();
    else if(s.cap > 23) {
        ptr = s.ptr;
        len = s.len;
        cap = s.cap;
        ++*Counter();
    }
    else {
        ptr = (wchar16*)HeapAllocate48();
        // Copies all 24 units whatever the length, which brings the closing zero along.
        std::memcpy(ptr, s.ptr, 48);
        len = s.len;
        cap = 23;
    }
}

WString& WString::operator=(const WString& s)
{
    if(this != &s) {
        // Moving the old block out leaves this value empty for CopyFrom; the destructor of old
        // then drops the reference.
        WString old(std::move(*this));
        CopyFrom(s);
    }
    return *this;
}

WString& WString::operator=(WString&& s) noexcept
{
    // Moving a value onto itself would release the block and then keep using it.
    if(this != &s) {
        Release();
        ptr = s.ptr;
        len = s.len;
        cap = s.cap;
        s.SetEmpty();
    }
    return *this;
}

WString::WString(WideTextBuffer& buffer)
{
    ptr = buffer.begin;
    len = int(buffer.end - buffer.begin);
    cap = int(buffer.limit - buffer.begin);
    if(cap > 0) // a fresh buffer still points at the static text
        *buffer.end = 0;
    // With its capacity back at 0, the buffer's destructor has nothing to release and the block
    // has one owner.
    buffer.begin = buffer.end = buffer.limit = EmptyText();
}

// With a null source the gap is left unfilled, and the caller writes it through the returned
// pointer.
wchar16* WString::Insert(int pos, int count, const wchar16* source)
{
    int new_len = len + count;
    bool shared = cap > 23 && *Counter() >= 2;
    bool from_self = source && source >= ptr && source <= ptr + len;
    if(new_len < cap && !shared && !from_self) {
        MoveUnits(ptr + pos + count, ptr + pos, len - pos);
        len = new_len;
        ptr[len] = 0;
        if(source)
            CopyUnits(ptr + pos, source, count);
        return ptr + pos;
    }
    int new_cap;
    // At least doubles the text: 20 units plus 5 ask for 40, not 25, so repeated appends seldom
    // reallocate.
    wchar16* p = NewBlock(new_len > 2 * len ? new_len : 2 * len, new_cap);
    CopyUnits(p, ptr, pos);
    CopyUnits(p + pos + count, ptr + pos, len - pos);
    if(source) // may point into the old block, which is still alive
        CopyUnits(p + pos, source, count);
    p[new_len] = 0;
    Release();
    ptr = p;
    len = new_len;
    cap = new_cap;
    return ptr + pos;
}

void WString::Append(const wchar16* source, int count)
{
    int new_len = len + count;
    bool shared = cap > 23 && *Counter() >= 2;
    if(new_len < cap && !shared) {
        // A source inside the text lies before the room, so it stays intact.
        CopyUnits(ptr + len, source, count);
        len = new_len;
        ptr[len] = 0;
        return;
    }
    Insert(len, count, source);
}

void WString::AppendChar(int unit)
{
    if(len + 1 < cap && !(cap > 23 && *Counter() >= 2)) {
        ptr[len++] = (wchar16)unit;
        ptr[len] = 0;
        return;
    }
    wchar16 c = (wchar16)unit;
    Insert(len, 1, &c);
}

void WString::Unshare()
{
    if(!(cap > 23 && *Counter() >= 2))
        return;
    int new_cap;
    // Sized by the length, so a short text in a large shared block moves to a 48-byte one.
    wchar16* p = NewBlock(len, new_cap);
    CopyUnits(p, ptr, len + 1);
    // Another owner remains, so the count cannot reach zero here.
    --*Counter();
    ptr = p;
    cap = new_cap;
}

void WString::Remove(int pos, int count)
{
    if(count <= 0) // nothing to do, and the static text must stay untouched
        return;
    Unshare();
    // The + 1 moves the closing zero together with the tail.
    MoveUnits(ptr + pos, ptr + pos + count, len - pos - count + 1);
    len -= count;
}

void WString::Truncate(int length)
{
    if(cap <= 0) // the static text is already empty
        return;
    Unshare();
    len = length;
    ptr[len] = 0;
}

int WString::Find(int unit, int from) const
{
    for(int i = from; i < len; i++)
        if(ptr[i] == unit)
            return i;
    return -1;
}

int WString::Find(const WString& s, int from) const
{
    int n = s.len;
    // An empty s matches at from itself, up to and including the end of the text.
    for(int i = from; i + n <= len; i++)
        if(std::memcmp(ptr + i, s.ptr, (size_t)n * sizeof(wchar16)) == 0)
            return i;
    return -1;
}

// Units are compared, not characters, so a surrogate pair starting with D83D sorts before the
// single unit FF21.
int WString::Compare(const WString& a, const WString& b)
{
    int n = a.len < b.len ? a.len : b.len;
    for(int i = 0; i < n; i++)
        if(a.ptr[i] != b.ptr[i])
            return a.ptr[i] < b.ptr[i] ? -1 : 1;
    return a.len < b.len ? -1 : a.len > b.len ? 1 : 0;
}

WideTextBuffer::~WideTextBuffer() { WString::ReleaseBlock(begin, GetCapacity()); }

void WideTextBuffer::SetLength(int n)
{
    int capacity = GetCapacity();
    if(capacity < n) {
        int new_cap;
        wchar16* p = WString::NewBlock(n, new_cap);
        // Must be read before begin changes, since the length is end - begin.
        int length = GetLength();
        CopyUnits(p, begin, length);
        WString::ReleaseBlock(begin, capacity);
        begin = p;
        limit = p + new_cap;
    }
    // Units past the old length are not initialised, and no closing zero is written until a
    // WString takes the block.
    end = begin + n;
}

} // namespace Qor
