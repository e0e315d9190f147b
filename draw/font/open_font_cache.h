// OpenFontCache: fonts a back end keeps open (FreeType faces, Xft fonts), found by the font
// and angle they were opened for, as many as the program keeps coming back to.
#pragma once

#include "draw/font/font.h"
#include "draw/image_cache/lru_cache.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qor {

// Opening a font costs a fontconfig match and a file, so open fonts are kept and the least
// recently used is closed when the cache is full. How full is full follows the program. A page
// drawn again walks its fonts in the same order: with more fonts than room, least recently
// used means each is closed just before its next use, and every redraw opens every font. So a
// miss on a font among the last MOST closed grows the room by one instead of closing another:
// the cache grows to what a redraw uses. A miss on a font never seen (or long gone) shrinks the
// room by one, down to LEAST: a program that moved on to other fonts lets the old ones go.
template <class Handle>
class OpenFontCache {
public:
    static constexpr int LEAST = 37, MOST = 512;
    using Closer = std::function<void(Handle& h)>;

    explicit OpenFontCache(Closer close) : close(std::move(close)) {}
    OpenFontCache(const OpenFontCache&) = delete;
    OpenFontCache& operator=(const OpenFontCache&) = delete;

    // The handle kept for (font, angle), compared exactly, now the most recent; null when
    // none is kept. Valid until the next Add or Forget.
    Handle* Find(Font font, int angle = 0)
    {
        auto found = index.find(Key{ font.GetData(), angle });
        if(found == index.end())
            return nullptr;
        int i = found->second;
        if(i != head) {
            Unlink(i);
            LinkAsHead(i);
        }
        return &entries[i].handle;
    }

    // Keeps a handle just opened for (font, angle), which Find did not have, as the most
    // recent, and closes the least recent ones that no longer fit. Opening may have used the
    // cache: nothing is decided before the handle is there.
    Handle& Add(Font font, int angle, Handle h)
    {
        Key key{ font.GetData(), angle };
        bool again = std::find(closed.begin(), closed.end(), key) != closed.end();
        room = again ? std::min(room + 1, MOST) : std::max(room - 1, LEAST);
        while(count >= room)
            Close(entries[head].prev);
        int i;
        if(free_slots.empty()) {
            i = int(entries.size());
            entries.push_back(Entry());
        }
        else {
            i = free_slots.back();
            free_slots.pop_back();
        }
        entries[i].key = key;
        entries[i].handle = h;
        index[key] = i;
        LinkAsHead(i);
        count++;
        return entries[i].handle;
    }

    // Closes every handle and starts over with the least room and no memory of closings.
    void Forget()
    {
        while(count)
            Close(entries[head].prev);
        closed.clear();
        next_closed = 0;
        room = LEAST;
    }

    int GetCount() const { return count; }
    int GetRoom() const { return room; }
    // The handles from the most recent on, with their fonts, for checks of the order.
    template <class F>
    void ForEach(F f) const
    {
        for(int i = head, n = 0; n < count; i = entries[i].next, n++)
            f(Font::FromData(entries[i].key.font), entries[i].key.angle, entries[i].handle);
    }

private:
    struct Key {
        uint64 font;
        int angle;
        bool operator==(const Key& b) const { return font == b.font && angle == b.angle; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return FontHash(Font::FromData(k.font)) * 31u + uint32(k.angle); }
    };
    struct Entry {
        Key key{ 0, 0 };
        Handle handle{};
        int prev = -1, next = -1;
    };

    Closer close;
    std::unordered_map<Key, int, KeyHash> index;
    std::vector<Entry> entries;
    std::vector<int> free_slots;
    int head = -1; // the most recent; the one before it is the least recent
    int count = 0;
    int room = LEAST;
    // The keys of the last MOST closed handles, a ring.
    std::vector<Key> closed;
    int next_closed = 0;

    void Unlink(int i) { UnlinkFromRing(entries, head, i); }
    void LinkAsHead(int i) { LinkAsRingHead(entries, head, i); }
    void Close(int i)
    {
        Unlink(i);
        Entry& e = entries[i];
        index.erase(e.key);
        count--;
        free_slots.push_back(i);
        if(int(closed.size()) < MOST)
            closed.push_back(e.key);
        else
            closed[next_closed] = e.key;
        next_closed = (next_closed + 1) % MOST;
        Handle h = e.handle;
        e.handle = Handle();
        close(h);
    }
};

} // namespace Qor
