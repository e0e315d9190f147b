// Things made on their first use: a value made by a maker that carries what it needs, shared
// by its copies; and the skinnable statics (colours, settings, images, style records) that a
// skin may leave to their first read. Skins hand out images, looks and whole style records
// that cost much to make (rendered by the desktop's toolkit) while a window shows few of them.
#pragma once

#include "draw/look/resettable_statics.h"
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
// of them. The maker is any callable without arguments that returns T (void for a skin step);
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

// A skin's step left to the first read of the statics it fills: given to several statics, it
// runs once, on the first read of any of them.
using SkinStep = MadeOnFirstUse<void>;

// What every skinnable static keeps for a skin step left to its first read.
class SkinWait {
public:
    // The static whose state byte is state waits for step (STATIC_WAITING). A step given again
    // before the read replaces the one waiting; the state from before the first wait stays.
    void Wait(byte& state, const SkinStep& step)
    {
        if(state != STATIC_WAITING)
            prior = state;
        state = STATIC_WAITING;
        pending = step;
    }
    // The slow path of a read that found the static waiting: it takes its state from before
    // the wait back, so that the step reads and writes it as the skin run would have, and the
    // step runs unless it ran already (for another static) or its skin run is over. What a
    // step sets is the skin's, set before the rebuild cleared the look-modified flag.
    void Finish(byte& state)
    {
        SkinStep step = std::move(pending);
        state = prior;
        bool modified = IsLookModified();
        step.Get();
        if(!modified)
            ClearLookModified();
    }
    bool IsWaitingFor(const SkinStep& step) const { return pending.IsSameMaking(step); }

private:
    SkinStep pending;
    byte prior = STATIC_UNSET;
};

// A skinnable static: a value that takes its default on first read, registers for resets and
// may be set by a skin or left to a skin step. Every access goes through Read, which a
// registered initialiser calls too; init is that initialiser, a plain function whose body
// is the same Read. SkinnableAccess below wires the three together.
template <class T>
class SkinnableStatic : public SkinWait {
public:
    constexpr SkinnableStatic() = default;

    // The value: a waiting step runs first; a static holding nothing registers with init and
    // takes make_default().
    template <class Default>
    T& Read(void (*init)(), Default make_default)
    {
        if(state == STATIC_WAITING)
            Finish(state);
        if(state == STATIC_UNSET) {
            RegisterResettableStatic(&state, &registered, init);
            value = make_default();
            state = STATIC_DEFAULT;
        }
        return value;
    }
    // What a skin writes through: the value marked as set by a skin.
    template <class Default>
    T& Skin(void (*init)(), Default make_default)
    {
        T& v = Read(init, make_default);
        state = STATIC_SKINNED;
        MarkLookModified();
        return v;
    }
    void Wait(const SkinStep& step) { SkinWait::Wait(state, step); }
    byte GetState() const { return state; }

private:
    byte state = STATIC_UNSET;
    byte registered = 0;
    T value = T();
};

// The one way to reach a skinnable static: static_of() names it, make_default() gives its
// default. Init is the plain initialiser the reset registry keeps for it, Get reads it and Set
// writes it as a skin, all through the same Read.
template <class T, SkinnableStatic<T>& (*static_of)(), T (*make_default)()>
struct SkinnableAccess {
    static void Init() { Get(); }
    static T& Get() { return static_of().Read(Init, make_default); }
    static void Set(const T& v) { static_of().Skin(Init, make_default) = v; }
};

// A skinnable style record: Style begins with `byte status; byte registered; const Style*
// standard;`. Get builds it on first use: registers it for resets with rebuild (a thunk that
// calls the record's getter, so that a skin change builds it again), runs fill(record), sets
// status 1, copies the record into the standard copy and points both at that copy. fill may
// copy a whole base record: registration comes first, so the copied registered byte cannot
// keep the record out of the registry.
template <class Style>
class SkinnableStyle : public SkinWait {
public:
    SkinnableStyle(void (*rebuild)(), void (*fill)(Style&)) : rebuild(rebuild), fill(fill) {}

    Style& Get()
    {
        if(s.status == STATIC_WAITING)
            Finish(s.status);
        if(s.status != STATIC_UNSET)
            return s;
        RegisterResettableStatic(&s.status, &s.registered, rebuild);
        fill(s);
        s.status = STATIC_DEFAULT;
        s.registered = 1;
        standard = s;
        s.standard = &standard;
        standard.standard = &standard;
        return s;
    }
    // Leaves the record to step, run on its first read after the skin run. A record not built
    // yet is built then, as the step first asks for it.
    void Wait(const SkinStep& step) { SkinWait::Wait(s.status, step); }
    byte GetState() const { return s.status; }

private:
    void (*rebuild)();
    void (*fill)(Style&);
    Style s;
    Style standard;
};

} // namespace Qor
