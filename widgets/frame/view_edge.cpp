// The view-edge look and frame.

#include "widgets/frame/view_edge.h"

#include "draw/look/look.h"
#include "widgets/button/style_record.h"
#include "widgets/images/ctrls_img.h"

namespace Qor {

namespace {

// Keeps one view-edge look in a shared record and paints it through one shared frame. The frame
// holds the getter, not a copy of the look, so a replacement shows the next time it is measured or
// painted.
struct ViewEdgeRecord {
    byte status = 0;
    byte registered = 0;
    const ViewEdgeRecord* standard = nullptr;
    Value look;
};

ViewEdgeRecord& GetViewEdgeRecord()
{
    static SkinnableStyle<ViewEdgeRecord> s(
        [] { GetViewEdgeRecord(); }, [](ViewEdgeRecord& r) { r.look = ImageToValue(CtrlsImg::Get(CtrlsImg::I_VE)); });
    return s.Get();
}

} // namespace

Value GetViewEdgeLook() { return GetViewEdgeRecord().look; }

void SetViewEdgeLook(const Value& look) { BeginSkinningStyle(GetViewEdgeRecord()).look = look; }

LookFrame& GetViewEdgeFrame()
{
    static LookFrame frame(GetViewEdgeLook);
    return frame;
}

} // namespace Qor
