// Deferred looks: made once, when the look chain or a reader of looks first meets one, and
// from then on the same as the look they stand for in every operation.

#include "tests/draw/look/look_support.h"
#include "tests/draw/support/recording_draw.h"

#include <string>
#include <vector>

using namespace Qor;
using QorTest::RecordingDraw;

namespace {

class DeferredLooks : public QorTest::LookTest {
protected:
    // Hands out look and counts how often it was asked.
    Value Deferred(const Value& look)
    {
        return MakeDeferredLook([this, look] {
            made++;
            return look;
        });
    }

    int made = 0;
};

// An image whose hotspots frame a 2-pixel edge around a differently coloured inside.
Image FramedImage()
{
    Image img = QorTest::ArtImage({ "aaaaaa", "abbbba", "abccba", "abccba", "abbbba", "aaaaaa" },
                                  { { Color(10, 20, 30), 'a' }, { Color(200, 0, 0), 'b' }, { Color(0, 0, 200), 'c' } });
    PixelBuffer b(img);
    b.SetHotSpot(Point(2, 2));
    return Image(b);
}

// What the chain answers and draws for the look in one operation, as text.
std::vector<std::string> Answer(const Value& look, int operation, const Rect& r)
{
    RecordingDraw w;
    Value v = PaintLookChain(w, r, look, operation);
    w.log.push_back("answer " + Std(v.ToString()));
    return w.log;
}

} // namespace

TEST_F(DeferredLooks, MadeOnceOnFirstUseAndThenTheMadeLookInEveryOperation)
{
    Image framed = FramedImage();
    const Value kinds[] = {
        Color(1, 2, 3),
        framed,
        MakeLookWithImage(framed, framed, Color(4, 5, 6), Point(1, -1)),
        MakeBorderLook(GetRaisedBorder(), Color(7, 8, 9)),
    };
    const int operations[] = { LOOK_PAINT, LOOK_MARGINS, LOOK_EDGE, LOOK_OPAQUE, LOOK_INSIDE_OPAQUE };
    for(const Value& kind : kinds)
        for(int operation : operations) {
            SCOPED_TRACE(Std(kind.ToString()) + " op " + std::to_string(operation));
            made = 0;
            Value look = Deferred(kind);
            Value copy = look;
            EXPECT_FALSE(IsLookMade(copy));
            EXPECT_EQ(made, 0) << "nothing is made before the look is used";
            for(const Rect& r : { Rect(0, 0, 20, 16), Rect(3, 4, 7, 9) }) {
                EXPECT_EQ(Answer(look, operation, r), Answer(kind, operation, r));
                EXPECT_EQ(Answer(copy, operation, r), Answer(kind, operation, r));
            }
            EXPECT_EQ(made, 1) << "copies share the one making";
            EXPECT_TRUE(IsLookMade(copy));
        }
}

TEST_F(DeferredLooks, ReadersOfLooksSeeTheMadeLook)
{
    Image framed = FramedImage();
    Value with = MakeLookWithImage(Color(1, 2, 3), framed, Point(2, 0));
    Value border = MakeBorderLook(GetRaisedBorder(), Color(7, 8, 9));

    Value deferred_with = Deferred(with);
    EXPECT_EQ(GetLookWith(deferred_with), GetLookWith(with));
    EXPECT_EQ(GetBorderLook(deferred_with), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(GetBorderLook(Deferred(border)), GetBorderLook(border));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(GetLookMargins(Deferred(framed)), Rect(2, 2, 2, 2));
    EXPECT_EQ(made, 3);
    Value deferred_image = Deferred(framed);
    EXPECT_EQ(&GetMadeLook(deferred_image), &GetMadeLook(deferred_image));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(Image(Deferred(framed)).GetSerialId(), framed.GetSerialId()) << "an image look converts to its image";
    EXPECT_TRUE(Image(Deferred(Color(1, 2, 3))).IsEmpty());
    EXPECT_EQ(made, 6);
    Value plain = Color(1, 2, 3);
    EXPECT_EQ(&GetMadeLook(plain), &plain) << "any other look is itself";
    EXPECT_TRUE(IsLookMade(plain));
}

// Equal looks stay equal: a deferred look hashes and compares as the look it stands for, on
// either side of the comparison.
TEST_F(DeferredLooks, HashAndEqualityAreThoseOfTheMadeLook)
{
    Image framed = FramedImage();
    for(const Value& kind : { Value(Color(1, 2, 3)), Value(framed) }) {
        SCOPED_TRACE(Std(kind.ToString()));
        Value look = Deferred(kind);
        EXPECT_EQ(look.GetHashValue(), kind.GetHashValue());
        EXPECT_TRUE(look == kind);
        EXPECT_TRUE(kind == look);
        EXPECT_TRUE(look == Deferred(kind));
        EXPECT_FALSE(look == Deferred(Color(9, 9, 9)));
        EXPECT_FALSE(Value(Color(9, 9, 9)) == look);
    }
}
