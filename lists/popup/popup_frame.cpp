// The skinnable edge look of pop-up lists and the frame that paints it.

#include "lists/popup/popup_frame_internal.h"
#include "lists/popup/popup_table.h"

#include "draw/look/look.h"
#include "draw/look/sys_colors.h"
#include "draw/utils/border_table.h"
#include "widgets/button/style_record.h"

namespace Qor {

namespace {

// Holds the one skinnable edge look of pop-up lists, by default made from a black border and the
// face colour, and the shared frame that draws it.
struct PopUpListFrameRecord {
    byte status = 0;
    byte registered = 0;
    const PopUpListFrameRecord* standard = nullptr;
    Value look;
};

PopUpListFrameRecord& GetPopUpListFrameRecord()
{
    static SkinnableStyle<PopUpListFrameRecord> s(
        [] { GetPopUpListFrameRecord(); },
        [](PopUpListFrameRecord& r) { r.look = MakeBorderLook(GetBlackBorder(), Value(SysColorFace())); });
    return s.Get();
}

} // namespace

Value GetPopUpListFrameLook() { return GetPopUpListFrameRecord().look; }

void SetPopUpListFrameLook(const Value& look) { BeginSkinningStyle(GetPopUpListFrameRecord()).look = look; }

LookFrame& GetPopUpListFrame()
{
    // The frame gets the function rather than its result, so a look set after the frame was
    // created still reaches it.
    static LookFrame frame(GetPopUpListFrameLook);
    return frame;
}

} // namespace Qor
