// StreamRaster: probing the registered formats over a stream or a String of file data.

#include "draw/raster/stream_raster.h"

#include "foundation/owned_ptr.h"
#include "foundation/stream.h"
#include "foundation/string_stream.h"
#include "foundation/vector.h"

namespace Qor {

namespace {

// Keeps a list of decoder factories and offers a stream to each in turn until one opens it. The
// list is created on first use, so formats can register during static initialisation.
Vector<StreamRasterFactory>& Factories()
{
    static Vector<StreamRasterFactory> factories;
    return factories;
}

} // namespace

void RegisterRasterFormat(StreamRasterFactory factory)
{
    Factories().Add(factory);
}

bool StreamRaster::IsError()
{
    return error || !stream || stream->IsError();
}

StreamRaster* StreamRaster::OpenStream(Stream& s)
{
    for(StreamRasterFactory factory : Factories()) {
        int64 start = s.GetPos();
        OwnedPtr<StreamRaster> raster(factory());
        s.ClearError();
        raster->SetStream(s);
        bool opened = raster->Open();
        raster->SetError(!opened);
        if(opened)
            return raster.Detach();
        // A failed probe may have moved the stream or left it in error; the next format must start
        // from the same position.
        s.ClearError();
        s.Seek(start);
    }
    return nullptr;
}

Image StreamRaster::LoadFromString(const String& data, BoolCallback2<int, int> progress)
{
    // Declared before the raster, so it is destroyed after the decoder that reads from it.
    StringStream s(data);
    OwnedPtr<StreamRaster> raster(OpenStream(s));
    return raster ? raster->GetImage(progress) : Image();
}

} // namespace Qor
