// The base data drawing of Draw, image strips with white runs as rectangles, and the
// registry of data drawers.

#include "draw/target/data_drawer.h"
#include "draw/target/draw.h"
#include "foundation/key_map.h"
#include "foundation/owned_ptr.h"

#include <cstring>

namespace Qor {

namespace {

// Draws typed data by looking up a drawer for the type name and having it render into pixel
// buffers, which are then output as images. Registration and lookup share one process-wide map, so
// a type has to be registered before DrawData is called for it; for an unknown type nothing is
// rendered. Large data can go out in bands through DrawImageStrips, which turns wide white column
// runs into rectangles on dot targets.
KeyMap<String, DataDrawerFactory>& DataDrawers()
{
    // Built on the first call, so registrations made by static initialisers elsewhere find a ready
    // map whatever their order.
    static KeyMap<String, DataDrawerFactory> map;
    return map;
}

bool IsWhiteColumn(const Image& img, int x)
{
    for(int y = 0; y < img.GetHeight(); y++) {
        RGBA p = img[y][x];
        if(p.b != 255 || p.g != 255 || p.r != 255 || p.a != 255)
            return false;
    }
    return true;
}

// Bands of at most this many lines keep large data from being rendered whole.
constexpr int DATA_BAND = 32;
constexpr int DATA_BAND_LIMIT = 2048;
// Longest image piece of a strip, and the shortest white run drawn as a rectangle.
constexpr int STRIP_PIECE = 2000;
constexpr int WHITE_RUN = 16;

} // namespace

void RegisterDataDrawer(const char* type, DataDrawerFactory factory)
{
    DataDrawers().GetAdd(String(type)) = factory;
}

DataDrawer* GetDataDrawer(const String& type)
{
    int i = DataDrawers().Find(type);
    // The caller owns the result; null stands for an unknown type as well as for a null factory.
    return i >= 0 && DataDrawers()[i] ? DataDrawers()[i]() : nullptr;
}

void Draw::DrawImageStrips(int x, int y, const Image& img)
{
    int cx = img.GetWidth();
    Vector<bool> draw;
    draw.SetCount(cx, true);
    if(IsDots())
        for(int i = 0; i < cx;) {
            if(!IsWhiteColumn(img, i)) {
                i++;
                continue;
            }
            int end = i + 1;
            while(end < cx && IsWhiteColumn(img, end))
                end++;
            // A run of 15 white columns stays in the image; one of 16 becomes a rectangle and its
            // columns are left out of the pieces below.
            if(end - i >= WHITE_RUN) {
                DrawRect(x + i, y, end - i, img.GetHeight(), White());
                for(int k = i; k < end; k++)
                    draw[k] = false;
            }
            i = end;
        }
    for(int i = 0; i < cx;) {
        if(!draw[i]) {
            i++;
            continue;
        }
        int end = i + 1;
        // Without white runs, 4500 columns go out as pieces of 2000, 2000 and 500.
        while(end < cx && draw[end] && end - i < STRIP_PIECE)
            end++;
        DrawImage(x + i, y, img, Rect(i, 0, end, img.GetHeight()));
        i = end;
    }
}

void Draw::DrawData(int x, int y, int cx, int cy, const String& data, const char* type)
{
    dword flags = GetInfoFlags();
    bool native = BeginNativeArea(flags, x, y, cx, cy);
    if(OwnedPtr<DataDrawer> drawer{ GetDataDrawer(String(type)) }) {
        drawer->Open(data, cx, cy);
        if((cx > DATA_BAND_LIMIT || cy > DATA_BAND_LIMIT) && (flags & DATA_BANDS))
            for(int top = 0; top < cy; top += DATA_BAND) {
                // The last band takes what is left: 2100 lines make 65 bands of 32 and one of 20.
                PixelBuffer band(cx, cy - top < DATA_BAND ? cy - top : DATA_BAND);
                if(band.IsEmpty())
                    break;
                // The drawer is not told top, so each Render call has to continue where the
                // previous band ended.
                drawer->Render(band);
                DrawImageStrips(x, y + top, Image(band));
            }
        else {
            PixelBuffer whole(cx, cy);
            if(!whole.IsEmpty()) {
                drawer->Render(whole);
                DrawImage(x, y, Image(whole));
            }
        }
    }
    if(native)
        EndNative();
}

} // namespace Qor
