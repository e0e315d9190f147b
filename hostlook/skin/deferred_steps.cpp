// The host skin's steps left to the first read of what they fill.

#include "hostlook/skin/host_skin.h"

#include "hostlook/gtk/gtk_probe.h"

namespace Qor {

namespace {

void RunKeepingStackTop(void (*fill)())
{
    Vector<GtkStackEntry>& stack = GetGtkWidgetStack();
    int count = stack.GetCount();
    GtkStackEntry top = count ? stack.Top() : GtkStackEntry{};
    fill();
    if(count && stack.GetCount() != count)
        PushGtkWidget(top.widget, top.detail, top.kind);
}

} // namespace

SkinStep GtkSkinStep(void (*fill)())
{
    return SkinStep([fill] { RunKeepingStackTop(fill); });
}

} // namespace Qor
