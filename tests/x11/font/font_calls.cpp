// The program's own definitions of the fontconfig and Xft calls that find and open a font,
// which count each call and pass it on to the library's.

#include "tests/x11/font/font_calls.h"

#include <X11/Xft/Xft.h>
#include <dlfcn.h>

namespace {

int font_calls = 0;

template <typename F>
F Next(const char* name)
{
    return (F)dlsym(RTLD_NEXT, name);
}

} // namespace

int QorTest::GetFontCalls() { return font_calls; }

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    static auto next = Next<FcPattern* (*)(FcConfig*, FcPattern*, FcResult*)>("FcFontMatch");
    font_calls++;
    return next(config, p, result);
}

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    static auto next = Next<FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*)>("FcFontSort");
    font_calls++;
    return next(config, p, trim, csp, result);
}

extern "C" FcPattern* XftFontMatch(Display* d, int screen, const FcPattern* p, FcResult* result)
{
    static auto next = Next<FcPattern* (*)(Display*, int, const FcPattern*, FcResult*)>("XftFontMatch");
    font_calls++;
    return next(d, screen, p, result);
}

extern "C" XftFont* XftFontOpenPattern(Display* d, FcPattern* p)
{
    static auto next = Next<XftFont* (*)(Display*, FcPattern*)>("XftFontOpenPattern");
    font_calls++;
    return next(d, p);
}
