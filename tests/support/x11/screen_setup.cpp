// Private servers with two monitors or another dpi, and the xrandr runs that set them up.

#include "tests/support/x11/screen_setup.h"

#include "ctrl/x11/display/x11_atoms.h"
#include "foundation/process.h"
#include "tests/support/test_child.h"
#include "tests/support/x11/openbox_run.h"
#include "tests/support/x11/private_server_run.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace QorTest {

// Prepares private X servers with unusual screens and reruns the current test on them. The Run
// functions share one protocol: in the test's first process they start a server, change its
// screen, run the child to its end and answer true, so the caller returns; in the child they
// answer false and the test body goes on. The screen is changed before the child starts, so its
// program finds the final layout. Monitors are set through the xrandr program, size and dpi
// through Xlib calls on a given connection. The rectangle helpers read the test program's own
// display instead and measure windows there.
bool RunXrandr(const std::string& display, const std::vector<std::string>& args, int limit_ms)
{
    FILE* output = tmpfile();
    if(!output) {
        ADD_FAILURE() << "no temporary file for the output of xrandr";
        return false;
    }
    // The array holds pointers into display and args, not copies, and is filled before the fork,
    // so the child only has to exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("xrandr"));
    argv.push_back(const_cast<char*>("-display"));
    argv.push_back(const_cast<char*>(display.c_str()));
    for(const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if(pid == 0) {
        PrepareTestChild(parent, -1, fileno(output), fileno(output));
        execvp("xrandr", argv.data());
        _exit(127);
    }
    int status = 0;
    // A failed fork leaves this false, which skips the wait: waitpid with -1 would wait for any
    // child.
    bool ended = pid > 0;
    for(Qor::uint32 start = Qor::MonotonicMs(); ended && waitpid(pid, &status, WNOHANG) == 0; usleep(10000))
        if(Qor::MonotonicMs() - start > Qor::uint32(limit_ms)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            // Also ends the loop, as its condition tests ended before calling waitpid again.
            ended = false;
        }
    std::string text;
    rewind(output);
    char buffer[1024];
    for(size_t n; (n = fread(buffer, 1, sizeof(buffer), output)) > 0;)
        text.append(buffer, n);
    fclose(output);
    bool ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string command = "xrandr";
    for(const std::string& a : args)
        command += " " + a;
    EXPECT_TRUE(ok) << command << (ended ? " failed" : " did not end in time")
                    << " (is x11-xserver-utils installed? tools/install-deps.sh)\n"
                    << text;
    return ok;
}

bool SetTwoMonitors(const std::string& display)
{
    // Each geometry is pixels/millimetres for width and height, then the offset. 1280 pixels over
    // 338 mm is about 96 dpi. L takes the output named screen, R has none, and R is tried only
    // once L is set.
    return RunXrandr(display, { "--setmonitor", "L", "1280/338x1024/270+0+0", "screen" }) &&
           RunXrandr(display, { "--setmonitor", "R", "1024/270x768/203+1280+0", "none" });
}

bool SetScreenSize(::Display* d, int cx, int cy)
{
    Window root = DefaultRootWindow(d);
    XRRScreenResources* res = XRRGetScreenResources(d, root);
    if(!res) {
        ADD_FAILURE() << "the server has no RandR";
        return false;
    }
    for(int i = 0; i < res->ncrtc; i++) {
        XRRCrtcInfo* c = XRRGetCrtcInfo(d, res, res->crtcs[i]);
        // The server refuses a screen size that an active CRTC reaches beyond, so those are
        // switched off first. A 3000 x 1200 CRTC at (0, 0) goes off for cx 1500, since 3000 >
        // 1500; one that fits is left alone.
        if(c && c->mode && (c->x + int(c->width) > cx || c->y + int(c->height) > cy))
            XRRSetCrtcConfig(d, res, res->crtcs[i], Qor::X_CURRENT_TIME, 0, 0, Qor::X_NONE, RR_Rotate_0, nullptr, 0);
        if(c)
            XRRFreeCrtcInfo(c);
    }
    XRRFreeScreenResources(res);
    // At 96 dots per inch.
    XRRSetScreenSize(d, root, cx, cy, cx * 254 / 960, cy * 254 / 960);
    XSync(d, false);
    XWindowAttributes a;
    // The size is read back from the server, since the request itself returns no result.
    bool ok = XGetWindowAttributes(d, root, &a) && a.width == cx && a.height == cy;
    EXPECT_TRUE(ok) << "the screen was not set to " << cx << "x" << cy;
    return ok;
}

void SetResourceDpi(::Display* d, int dpi)
{
    std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    // Replaces the whole property, so other resources set there before are gone. The length leaves
    // out the closing zero byte.
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.c_str()), int(text.size()));
    XSync(d, false);
}

Qor::Rect ShownRect(Window w)
{
    using namespace Qor;
    Window child;
    int x = 0, y = 0;
    XWindowAttributes a;
    // The attributes give a position relative to the parent, which may be a manager's frame, so
    // the origin is translated to the root.
    if(!XGetWindowAttributes(display, w, &a) || !XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child))
        return Rect();
    Rect r(x, y, x + a.width, y + a.height);
    Vector<int> f = ReadWindowPropertyInts(w, AtomOf("_NET_FRAME_EXTENTS"), AnyPropertyType);
    // The property lists left, right, top, bottom. A client at 100,100 - 500,400 with extents 4,
    // 4, 24, 4 becomes 96,76 - 504,404.
    if(f.GetCount() >= 4)
        r = Rect(r.left - f[0], r.top - f[2], r.right + f[1], r.bottom + f[3]);
    return r;
}

Qor::Rect DrawnFrameRect(Window w)
{
    using namespace Qor;
    // Climbs one parent at a time until the parent is the root. The children list must be freed on
    // each round, though only the parent is used.
    for(;;) {
        Window root_window = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if(!XQueryTree(display, w, &root_window, &parent, &children, &count))
            return Rect();
        if(children)
            XFree(children);
        if(parent == root_window)
            break;
        w = parent;
    }
    XWindowAttributes a;
    if(!XGetWindowAttributes(display, w, &a))
        return Rect();
    // The position is that of the border's outer corner, but the width and height leave the border
    // out, so it is added twice: 300 wide with a border of 1 gives 302.
    int border = 2 * a.border_width;
    return Rect(a.x, a.y, a.x + a.width + border, a.y + a.height + border);
}

std::string ShowRect(const Qor::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool IsShown(Window w)
{
    XWindowAttributes a;
    // A mapped window under an unmapped ancestor is not viewable and counts as not shown.
    return XGetWindowAttributes(Qor::display, w, &a) && a.map_state == IsViewable;
}

bool RunOnTwoMonitors(bool with_openbox, int limit_ms)
{
    return RunOnTwoMonitorsUnder(with_openbox ? "openbox" : nullptr, limit_ms);
}

bool RunOnTwoMonitorsUnder(const char* manager, int limit_ms)
{
    if(IsPrivateServerChild())
        return false;
    XvfbServer server(TWO_MONITOR_SCREEN_CX, TWO_MONITOR_SCREEN_CY, 24);
    if(server.GetName().empty() || !SetTwoMonitors(server.GetName())) {
        ADD_FAILURE() << "no private server with two monitors";
        // True even on failure: the caller must return and not run its checks on the ordinary
        // display.
        return true;
    }
    if(manager)
        RunTestUnderWindowManagerOn(server, manager, limit_ms);
    else
        RunTestOnPrivateServer(server, limit_ms);
    return true;
}

bool RunOnShrunkScreen(int cx, int cy, bool with_openbox, int limit_ms)
{
    if(IsPrivateServerChild())
        return false;
    // The server is a local and must live until the child has ended, so the run has to finish
    // before this function returns.
    XvfbServer server(LARGE_SCREEN_CX, LARGE_SCREEN_CY, 24);
    ::Display* d = server.Open();
    if(!d || !SetScreenSize(d, cx, cy))
        return true;
    if(with_openbox)
        RunTestUnderOpenboxOn(server, limit_ms);
    else
        RunTestOnPrivateServer(server, limit_ms);
    return true;
}

bool RunAtDpi(int dpi, int cx, int cy, int limit_ms)
{
    if(IsPrivateServerChild())
        return false;
    XvfbServer server(cx, cy, 24);
    ::Display* d = server.Open();
    if(!d)
        return true;
    // Must come before the run, because the resource is read by programs started afterwards.
    SetResourceDpi(d, dpi);
    RunTestOnPrivateServer(server, limit_ms);
    return true;
}

} // namespace QorTest
