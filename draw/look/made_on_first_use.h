// Things made on their first use: a value made by a maker that carries what it needs, shared
// by its copies. Skins hand out images and looks that cost much to make (rendered by the
// desktop's toolkit) while a window shows few of them.
#pragma once

#include "foundation/types.h"

#include <type_traits>
#include <utility>

namespace Qor {

// Every reset of the skinnable statics (ResetThemeStatics) starts a new skin run. What a run
// left to its first use and nothing used before the next run began is dropped unmade: its
// maker read the old theme, while the desktop's toolkit it paints with shows the new one.
// So a value left waiting by one run is never made half from the old and half from the new.
int GetSkinRun();
void StartSkinRun();

// A value made by its maker the first time any copy of it is read, and then the same for all
// of them. The maker is any callable without arguments that returns T;
// it runs long after it was given, so it captures everything it reads that could change
// meanwhile. A maker still waiting when the next skin run starts never runs: the value stays T().
template <class T>
class MadeOnFirstUse {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct Maker {
        virtual ~Maker() = default;
        virtual T Make() = 0;
    };
    template <class F>
    struct MakerOf final : Maker {
        explicit MakerOf(F&& f) : f(std::move(f)) {}
        T Make() override { return f(); }
        F f;
    };
    // Any callable giving T, but not a value that converts to T.
    template <class F>
    static constexpr bool IS_MAKER = std::is_invocable_r_v<T, F&> &&
                                     (std::is_void_v<T> || !std::is_convertible_v<F, Stored>);

    struct Record {
        int count;
        int run;
        Maker* maker;
        Stored made;
    };

public:
    constexpr MadeOnFirstUse() = default;
    // Made already.
    MadeOnFirstUse(const Stored& made) requires(!std::is_void_v<T>) : plain(made) {}
    template <class F>
    explicit MadeOnFirstUse(F make) requires IS_MAKER<F>
        : record(new Record{ 1, GetSkinRun(), new MakerOf<F>(std::move(make)), Stored() })
    {}
    MadeOnFirstUse(const MadeOnFirstUse& m) : record(m.record), plain(m.plain) { Retain(); }
    MadeOnFirstUse(MadeOnFirstUse&& m) noexcept : record(m.record), plain(std::move(m.plain)) { m.record = nullptr; }
    ~MadeOnFirstUse() { Release(); }
    MadeOnFirstUse& operator=(const MadeOnFirstUse& m)
    {
        MadeOnFirstUse copy(m);
        return *this = std::move(copy);
    }
    MadeOnFirstUse& operator=(MadeOnFirstUse&& m) noexcept
    {
        if(this != &m) {
            Release();
            record = m.record;
            plain = std::move(m.plain);
            m.record = nullptr;
        }
        return *this;
    }

    // The value, made now when it was not yet.
    const Stored& Get() const
    {
        if(!record)
            return plain;
        Record& r = *record;
        if(Maker* m = r.maker) {
            // Taken first: a reader the maker meets finds nothing left to make.
            r.maker = nullptr;
            if(r.run == GetSkinRun()) {
                if constexpr(std::is_void_v<T>) {
                    m->Make();
                    r.made = true;
                }
                else
                    r.made = m->Make();
            }
            delete m;
        }
        return r.made;
    }
    operator const Stored&() const { return Get(); }

    // A maker of this skin run waits for the first read.
    bool IsWaiting() const { return record && record->maker && record->run == GetSkinRun(); }
    // False while the maker waits; true once it ran, was dropped, or when there was none.
    bool IsMade() const { return !IsWaiting(); }
    // True when this and m are copies of one value left to its first use.
    bool IsSameMaking(const MadeOnFirstUse& m) const { return record && record == m.record; }

private:
    Record* record = nullptr;
    Stored plain = Stored();

    void Retain()
    {
        if(record)
            record->count++;
    }
    void Release()
    {
        if(record && --record->count == 0) {
            delete record->maker;
            delete record;
        }
        record = nullptr;
    }
};

} // namespace Qor
