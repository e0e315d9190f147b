// Window managers on a private X server.

#include "tests/support/x11/openbox_run.h"

#include "foundation/process.h"
#include "tests/support/x11/private_server_run.h"
#include "tests/support/test_child.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace QorTest {

namespace {

bool HasWindowManager(::Display* d)
{
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", false);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, false, AnyPropertyType, &type, &format,
                                    &count, &after, &data) == Success &&
                 count == 1;
    if(data)
        XFree(data);
    return found;
}

// Openbox's own settings with the focus following the pointer at once, in home.
void WriteFollowMouseSettings(const std::string& home)
{
    std::ifstream in("/etc/xdg/openbox/rc.xml");
    std::string rc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for(auto [from, to] :
        { std::pair{ "<followMouse>no<", "<followMouse>yes<" }, std::pair{ "<focusDelay>200<", "<focusDelay>0<" } })
        if(size_t at = rc.find(from); at != std::string::npos)
            rc.replace(at, std::strlen(from), to);
    std::filesystem::create_directories(home + "/.config/openbox");
    std::ofstream(home + "/.config/openbox/rc.xml") << rc;
}

// Each manager as a test wants it: no session manager, no compositor, no toolbars covering the
// screen the tests place windows on.
void ExecWindowManager(const char* name)
{
    if(std::strcmp(name, "openbox") == 0 || std::strcmp(name, FOLLOW_MOUSE) == 0)
        execlp("openbox", "openbox", "--sm-disable", (char*)nullptr);
    else if(std::strcmp(name, "xfwm4") == 0) // it keeps its settings in a D-Bus service
        execlp("dbus-run-session", "dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable",
               (char*)nullptr);
    else
        execlp(name, name, (char*)nullptr);
}

} // namespace

WindowManagerRun::WindowManagerRun(XvfbServer& server, const char* name)
{
    if(::Display* d = server.Open())
        Start(d, server.GetName(), name);
}

WindowManagerRun::WindowManagerRun(::Display* d, const char* name) { Start(d, DisplayString(d), name); }

void WindowManagerRun::Start(::Display* d, const std::string& display_name, const char* name)
{
    // Managers write their settings under HOME as they start: never into the real one.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/qor-wm-XXXXXX";
    if(mkdtemp(pattern.data()))
        home = pattern;
    // Fluxbox's style sets a wallpaper through a tool that the test machine lacks, and says so
    // in a window that would take the focus.
    if(!home.empty() && std::strcmp(name, "fluxbox") == 0) {
        std::filesystem::create_directory(home + "/.fluxbox");
        std::ofstream(home + "/.fluxbox/overlay") << "background: none\n";
    }
    if(!home.empty() && std::strcmp(name, FOLLOW_MOUSE) == 0)
        WriteFollowMouseSettings(home);
    // The server's first XTest key switches its keyboard to XTest's device, which tells every
    // client the key map changed; a manager then lets go of its key bindings and takes them
    // again, and Alt+Tab pressed in between reaches the focused window. Switched before the
    // manager starts, as a real keyboard never switches.
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), true, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), false, 0);
    XSync(d, false);
    pid_t parent = getpid();
    pid = fork();
    if(pid == 0) {
        PrepareTestChild(parent);
        // A group of its own, stopped whole: a manager may start helpers (a bus, its settings).
        setpgid(0, 0);
        setenv("DISPLAY", display_name.c_str(), 1);
        if(!home.empty())
            setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus to start first
        ExecWindowManager(name);
        _exit(127);
    }
    // xfwm4 starts its settings service over D-Bus first: seconds on a busy machine.
    for(Qor::uint32 start = Qor::MonotonicMs(); Qor::MonotonicMs() - start < 30000 && !ready; usleep(20000))
        ready = HasWindowManager(d);
}

WindowManagerRun::~WindowManagerRun()
{
    if(pid > 0) {
        // Fluxbox can deadlock in its own SIGTERM handler (it talks to the server from there):
        // a manager that has not gone after a while is killed, with every helper it started.
        kill(-pid, SIGTERM);
        WaitChild(pid, 3000);
        kill(-pid, SIGKILL);
    }
    if(!home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
}

bool RunUnderOpenbox(int width, int height, int limit_ms)
{
    return RunUnderWindowManager("openbox", width, height, limit_ms);
}

bool RunUnderWindowManager(const char* name, int width, int height, int limit_ms)
{
    if(IsPrivateServerChild())
        return false;
    XvfbServer server(width, height, 24);
    if(std::strcmp(name, "none") == 0) {
        RunTestOnPrivateServer(server, limit_ms);
        return true;
    }
    RunTestUnderWindowManagerOn(server, name, limit_ms);
    return true;
}

void RunTestUnderOpenboxOn(XvfbServer& server, int limit_ms)
{
    RunTestUnderWindowManagerOn(server, "openbox", limit_ms);
}

void RunTestUnderWindowManagerOn(XvfbServer& server, const char* name, int limit_ms)
{
    WindowManagerRun wm(server, name);
    if(wm.ready)
        RunTestOnPrivateServer(server, limit_ms);
    else
        ADD_FAILURE() << name << " did not start (is it installed? tools/install-deps.sh)";
}

} // namespace QorTest
