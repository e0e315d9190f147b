// GTK 2 themes pinned for the host look's tests.

#include "tests/hostlook/gui/theme_pin.h"

#include "tests/support/x11/private_server_run.h"

#include "foundation/process_environment.h"

#include "ctrl/x11/display/xlib.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace QorTest {

// Writes the theme's gtkrc into the private folder and points the environment there; every change
// goes through Set, so the destructor can undo it.
ThemeEnvironment::ThemeEnvironment(const PinnedTheme& theme)
{
    std::filesystem::create_directories(IconFolder());
    std::ofstream rc(folder.Path("gtkrc"));
    rc << "gtk-theme-name = \"" << theme.theme << "\"\n"
       << "gtk-font-name = \"" << theme.font << "\"\n"
       << "gtk-icon-theme-name = \"hicolor\"\n"
       << theme.rc;
    // Closed here so that the text is on disk, not in the stream's buffer, before the variables
    // lead GTK to it.
    rc.close();
    Set("HOME", folder.Path());
    Set("GTK2_RC_FILES", folder.Path("gtkrc"));
    Set("GTK_RC_FILES", "");
    Set("XDG_DATA_HOME", folder.Path("data"));
    Set("KDE_FULL_SESSION", "");
    Set("GNOME_DESKTOP_SESSION_ID", "");
    Set("KDEDIR", "");
    Set("DESKTOP_SESSION", "");
    // Applied last, so a theme can set again a desktop variable cleared above.
    for(const auto& v : theme.environment)
        Set(v.first, v.second);
}

void ThemeEnvironment::Set(const std::string& name, const std::string& value)
{
    const char* old = std::getenv(name.c_str());
    // The flag tells a variable that was unset from one that was set but empty.
    saved.push_back({ name, { old != nullptr, old ? old : "" } });
    if(value.empty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
}

ThemeEnvironment::~ThemeEnvironment()
{
    // Newest first, because a name can be saved twice: with KDE_FULL_SESSION "1" at the start,
    // cleared and then set to "true", the entries hold "1" and unset, and only undoing backwards
    // ends at "1".
    for(auto i = saved.rbegin(); i != saved.rend(); ++i) {
        if(i->second.first)
            setenv(i->first.c_str(), i->second.second.c_str(), 1);
        else
            unsetenv(i->first.c_str());
    }
}

PinnedTheme PinOnDesktop(const ThemeCase& c)
{
    PinnedTheme pin;
    pin.theme = c.theme;
    pin.environment = { { c.kde ? "KDE_FULL_SESSION" : "GNOME_DESKTOP_SESSION_ID",
                          c.kde ? "true" : "this-is-deprecated" } };
    return pin;
}

std::string ThemeCaseName(const ThemeCase& c) { return std::string(c.theme) + (c.kde ? "Kde" : "Gnome"); }

// True means the caller is the child and goes on with the test body; false means the parent has
// finished the run and must return.
bool RunUnderTheme(const PinnedTheme& theme, int limit_ms)
{
    if(IsPrivateServerChild()) {
        // The environment a program's start-up stores, as the host skin reads it there.
        if(!Qor::EnvironmentTable().GetCount())
            for(char** e = environ; *e; e++)
                Qor::StoreEnvironmentEntry(*e);
        return true;
    }
    XvfbServer server(1024, 768, theme.depth, theme.server_options);
    // Declared after the server, so the old environment is back before the server object goes.
    ThemeEnvironment environment(theme);
    RunTestOnPrivateServer(server, limit_ms);
    return false;
}

void SetRootResources(const char* resources)
{
    ::Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no X display for the root window's resources";
    Atom name = XInternAtom(d, "RESOURCE_MANAGER", 0);
    XChangeProperty(d, DefaultRootWindow(d), name, XA_STRING, 8, PropModeReplace, (const unsigned char*)resources,
                    (int)std::strlen(resources));
    XSync(d, 0);
    // Kept open: a server whose last client leaves forgets the root window's properties.
    static ::Display* keeper = nullptr;
    // The new connection is already open here, so closing the old one never leaves the server
    // without a client.
    if(keeper)
        XCloseDisplay(keeper);
    keeper = d;
}

} // namespace QorTest
