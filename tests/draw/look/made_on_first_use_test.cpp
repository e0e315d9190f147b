// Values made on their first use: one making for all copies, from what the maker captured,
// and nothing made from a skin run that is over.

#include "tests/draw/look/look_support.h"

#include "draw/image/deferred_image.h"
#include "draw/image/pixel_buffer.h"
#include "draw/look/deferred_look.h"
#include "draw/look/made_on_first_use.h"
#include "draw/look/skin_reset.h"

using namespace Qor;

namespace {

Image Square(int size) { return Image(PixelBuffer(size, size)); }

// Skin changes that set nothing, before and after.
class MadeOnFirstUseRuns : public QorTest::LookTest {};

} // namespace

// Copies made before the first read share one making: each reader gets the same image.
TEST(MadeOnFirstUse, CopiesShareOneMaking)
{
    int made = 0;
    int size = 3;
    DeferredImage image([&made, size] {
        made++;
        return Square(size);
    });
    size = 5; // captured by value: the maker keeps what it was given
    DeferredImage copy = image;
    DeferredImage later;
    later = copy;
    EXPECT_FALSE(image.IsMade());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(copy.Get().GetSize(), Size(3, 3));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(image.IsMade());
    EXPECT_EQ(image.Get().GetSerialId(), copy.Get().GetSerialId());
    EXPECT_EQ(later.Get().GetSerialId(), copy.Get().GetSerialId());
    EXPECT_EQ(made, 1);

    DeferredImage plain = Square(2);
    EXPECT_TRUE(plain.IsMade());
    EXPECT_EQ(Image(plain).GetSize(), Size(2, 2));
}

// A maker that meets its own value while it makes it finds nothing left to make, and a copy
// outliving the others keeps the made value.
TEST(MadeOnFirstUse, AMakerMeetingItsOwnValueRunsOnce)
{
    static int runs = 0;
    static SkinStep* self = nullptr;
    runs = 0;
    SkinStep step([] {
        runs++;
        self->Get();
    });
    self = &step;
    SkinStep kept = step;
    step = SkinStep();
    self = &kept;
    kept.Get();
    kept.Get();
    EXPECT_EQ(runs, 1);
}

// What a skin run left waiting is never made once the next run started: an image, a look and
// a step alike stand for nothing then, rather than for the old run's inputs made against the
// new theme.
TEST_F(MadeOnFirstUseRuns, WhatAnEarlierSkinRunLeftWaitingIsNeverMade)
{
    int made = 0;
    DeferredImage image([&made] {
        made++;
        return Square(4);
    });
    Value look = MakeDeferredLook([&made] {
        made++;
        return Value(Color(1, 2, 3));
    });
    SkinStep step([&made] { made++; });
    DeferredImage made_before([] { return Square(6); });
    made_before.Get();
    EXPECT_TRUE(image.IsWaiting());
    EXPECT_FALSE(IsLookMade(look));

    ResetThemeStatics();
    EXPECT_FALSE(image.IsWaiting());
    EXPECT_TRUE(IsLookMade(look));
    EXPECT_TRUE(image.Get().IsEmpty());
    EXPECT_TRUE(GetMadeLook(look).IsNull());
    step.Get();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(made_before.Get().GetSize(), Size(6, 6)) << "what was made stays";
    RebuildThemeStatics();

    DeferredImage fresh([&made] {
        made++;
        return Square(4);
    });
    EXPECT_EQ(fresh.Get().GetSize(), Size(4, 4)) << "a value of the new run is made";
    EXPECT_EQ(made, 1);
}
