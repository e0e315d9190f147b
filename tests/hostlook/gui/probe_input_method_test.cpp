// The probe widgets only paint: an entry, a text view and an entry inside a container, made
// and realized as probes, load no input method module whatever module the desktop names, so
// the host look neither talks to an input method daemon nor makes folders in the home.

// Before Xlib, whose Bool macro would rename GoogleTest's Bool().
#include "tests/support/x11/gui_test.h"

#include "hostlook/gtk/gtk_probe.h"

#include "tests/hostlook/gui/theme_pin.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// The input method module files this process has mapped.
std::vector<std::string> MappedInputModules()
{
    std::vector<std::string> modules;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while(std::getline(maps, line)) {
        size_t at = line.find("/immodules/");
        if(at != std::string::npos) {
            std::string file = line.substr(at + 11);
            if(modules.empty() || modules.back() != file)
                modules.push_back(file);
        }
    }
    return modules;
}

// Whether GTK's module list names the module file: without it the case shows nothing.
bool GtkListsModule(const char* file)
{
    gchar* path = gtk_rc_get_im_module_file();
    std::ifstream in(path);
    g_free(path);
    std::string line;
    while(std::getline(in, line))
        if(line.find(std::string("/") + file + "\"") != std::string::npos)
            return true;
    return false;
}

struct ModuleCase {
    const char* name;
    // The desktop's GTK_IM_MODULE; empty leaves it unset, as GTK then picks ibus by locale.
    const char* module;
    const char* file;
};

class ProbeInputMethods : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ProbeInputMethods, LoadNoModule)
{
    PinnedTheme theme;
    theme.environment = { { "GTK_IM_MODULE", GetParam().module } };
    if(!RunUnderTheme(theme))
        return;
    ASSERT_TRUE(GtkListsModule(GetParam().file))
        << GetParam().file << " is not installed: tools/install-deps.sh installs it (ibus-gtk)";
    ASSERT_TRUE(RequireDisplay());
    GtkWidget* box = gtk_hbox_new(FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), gtk_spin_button_new_with_range(0, 10, 1), FALSE, FALSE, 0);
    for(GtkWidget* w : { gtk_entry_new(), gtk_text_view_new(), box })
        AddGtkProbeWidget(w);
    EXPECT_EQ(MappedInputModules(), std::vector<std::string>{});
    std::filesystem::path home = std::getenv("HOME");
    EXPECT_FALSE(std::filesystem::exists(home / ".config" / "ibus")) << home;
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProbeInputMethods,
                         ::testing::Values(ModuleCase{ "ByLocale", "", "im-ibus.so" },
                                           ModuleCase{ "Ibus", "ibus", "im-ibus.so" },
                                           ModuleCase{ "Xim", "xim", "im-xim.so" }),
                         [](const ::testing::TestParamInfo<ModuleCase>& info) { return info.param.name; });

} // namespace
