// The registry of resettable statics, the count of skin runs and the look-modified flag.

#include "draw/look/resettable_statics.h"

#include "draw/look/made_on_first_use.h"

namespace Qor {

namespace {

// Built on first use, so statics that initialise from any static initialiser find it.
Vector<ResettableStatic>& Registry()
{
    static Vector<ResettableStatic> registry;
    return registry;
}

bool look_modified = true;

struct PendingFill {
    byte* state;
    // The state before the deferral.
    byte prior;
    Callback fill;
};

Vector<PendingFill>& Pending()
{
    static Vector<PendingFill> pending;
    return pending;
}

int deferring = 0;

int skin_run = 0;

int FindPending(const byte* state)
{
    const Vector<PendingFill>& pending = Pending();
    for(int i = 0; i < pending.GetCount(); i++)
        if(pending[i].state == state)
            return i;
    return -1;
}

} // namespace

void RegisterResettableStatic(byte* state, byte* registered, void (*init)())
{
    if(*registered)
        return;
    Registry().Add(ResettableStatic{state, init});
    *registered = 1;
}

const Vector<ResettableStatic>& GetResettableStatics()
{
    return Registry();
}

void DeferSkinning(byte* state, const Callback& fill)
{
    // A skin change whose base skin did not reset replaces the filler still waiting; the
    // state from before the first deferral stays.
    int i = FindPending(state);
    if(i >= 0) {
        Pending()[i].fill = fill;
        return;
    }
    Pending().Add(PendingFill{ state, *state, fill });
    *state = STATIC_UNSET;
}

bool RunDeferredSkinning(byte* state)
{
    if(deferring)
        return true;
    int i = FindPending(state);
    if(i < 0)
        return false;
    Vector<PendingFill>& pending = Pending();
    Callback fill = pending[i].fill;
    for(int j = pending.GetCount() - 1; j >= 0; j--)
        if(pending[j].fill == fill) {
            *pending[j].state = pending[j].prior;
            pending.Remove(j);
        }
    // What a filler sets is the skin's, set before the rebuild cleared the flag.
    bool modified = look_modified;
    fill();
    look_modified = modified;
    return *state != STATIC_UNSET;
}

bool IsSkinningDeferred(const byte* state) { return FindPending(state) >= 0; }

void DropDeferredSkinning() { Pending().Clear(); }

int GetSkinRun() { return skin_run; }

void StartSkinRun() { skin_run++; }

void BeginDeferring() { deferring++; }

void EndDeferring() { deferring--; }

void MarkLookModified()
{
    look_modified = true;
}

void ClearLookModified()
{
    look_modified = false;
}

bool IsLookModified()
{
    return look_modified;
}

} // namespace Qor
