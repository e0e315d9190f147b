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

int skin_run = 0;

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

int GetSkinRun() { return skin_run; }

void StartSkinRun() { skin_run++; }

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
