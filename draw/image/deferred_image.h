// DeferredImage: an image made on its first request. Skins hand out images that cost much to
// make (rendered by the desktop's toolkit) and that most windows never show.
#pragma once

#include "draw/image/image.h"

namespace Qor {

class DeferredImage {
public:
    // Makes the image from the argument given with it.
    using Maker = Image (*)(int);

    DeferredImage() = default;
    DeferredImage(const Image& m) : image(m) {}
    DeferredImage(Maker make, int arg) : make(make), arg(arg) {}
    DeferredImage& operator=(const Image& m)
    {
        image = m;
        make = nullptr;
        return *this;
    }

    // False while the maker has not run.
    bool IsMade() const { return !make; }
    // The image, made now when it was not yet. Copies made before that each make their own.
    const Image& Get() const
    {
        if(make) {
            image = make(arg);
            make = nullptr;
        }
        return image;
    }
    operator Image() const { return Get(); }

private:
    mutable Image image;
    mutable Maker make = nullptr;
    int arg = 0;
};

} // namespace Qor
