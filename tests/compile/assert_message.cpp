// A QOR_ASSERT for the compiler alone: with EMPTY_MESSAGE its message is "", which must not compile.
#include "foundation/assert.h"

int CountThings(int count)
{
#ifdef EMPTY_MESSAGE
    QOR_ASSERT(count >= 0, "");
#else
    QOR_ASSERT(count >= 0, "negative count of things");
#endif
    return count;
}
