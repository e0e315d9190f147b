// The edit field on a real X server with characters beyond U+FFFF, each a pair of units: the
// caret steps over a pair once by keys, a click never puts it inside one, and a removal
// takes the pair whole.
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/field_form.h"

#include "foundation/charset.h"
#include "widgets/edit/edit_field.h"

#include <X11/keysym.h>

#include <optional>

namespace {

using namespace Qor;
using namespace QorTest;

class EditWideCharsTest : public PrivateDisplayTest {
protected:
    FieldForm form;
    std::optional<OpenInput> window;

    void SetUp() override
    {
        PrivateDisplayTest::SetUp();
        ASSERT_TRUE(HasXTest());
        window.emplace(form, Rect(Point(40, 40), Size(300, 100)));
        ASSERT_TRUE(window->IsOpen());
        // a, 😀, b, U+1D11E: the pairs stand at units 1-2 and 4-5.
        F().SetText(DecodeUtf8("a\xF0\x9F\x98\x80"
                               "b\xF0\x9D\x84\x9E"));
        ClickAt(0);
        ASSERT_TRUE(PumpUntil([&] { return F().HasFocus(); }, 5000));
    }
    void TearDown() override
    {
        window.reset();
        PrivateDisplayTest::TearDown();
    }
    EditField& F() { return form.field; }
    // A click at x pixels into the field's text.
    void ClickAt(int x)
    {
        Rect v = F().GetViewRectOnScreen();
        Point origin = form.GetRectOnScreen().TopLeft();
        Click(window->GetWindow(), Point(v.left - origin.x + 2 + x - F().GetScrollOffset(),
                                         v.top - origin.y + v.Height() / 2));
        PumpFor(30);
    }
    bool CursorBecomes(int want)
    {
        return PumpUntil([&] { return F().GetCursor() == want; }, 5000);
    }
};

TEST_F(EditWideCharsTest, KeysStepOverAPairOnce)
{
    TypeKey(XK_End);
    ASSERT_TRUE(CursorBecomes(6));
    struct Step {
        KeySym key;
        int cursor;
    } steps[] = { { XK_Left, 4 }, { XK_Left, 3 }, { XK_Left, 1 }, { XK_Left, 0 },
                  { XK_Right, 1 }, { XK_Right, 3 }, { XK_Right, 4 }, { XK_Right, 6 } };
    for(const Step& s : steps) {
        TypeKey(s.key);
        EXPECT_TRUE(CursorBecomes(s.cursor)) << "after " << (s.key == XK_Left ? "Left" : "Right") << " at "
                                             << F().GetCursor();
    }
    // The caret after a pair stands one character's width on.
    Qor::Font f = F().GetFont();
    EXPECT_EQ(F().GetCaretRect(3).left - F().GetCaretRect(1).left, f.GetCharWidth(0x1F600));
}

TEST_F(EditWideCharsTest, ClicksAndRemovalsTakeAPairWhole)
{
    Qor::Font f = F().GetFont();
    int a = f.GetCharWidth('a'), face = f.GetCharWidth(0x1F600);
    ASSERT_GT(face, 3);
    ClickAt(a + face / 4);
    EXPECT_TRUE(CursorBecomes(1)) << F().GetCursor();
    ClickAt(a + 3 * face / 4);
    EXPECT_TRUE(CursorBecomes(3)) << "never between the units: " << F().GetCursor();
    TypeKey(XK_BackSpace);
    EXPECT_TRUE(PumpUntil([&] { return F().GetText().GetLength() == 4; }, 5000));
    EXPECT_EQ(EncodeUtf8(F().GetText()), "ab\xF0\x9D\x84\x9E");
    EXPECT_EQ(F().GetCursor(), 1);
    TypeKey(XK_Right);
    ASSERT_TRUE(CursorBecomes(2));
    TypeKey(XK_Delete);
    EXPECT_TRUE(PumpUntil([&] { return F().GetText().GetLength() == 2; }, 5000));
    EXPECT_EQ(EncodeUtf8(F().GetText()), "ab");
}

} // namespace
