// A long burst of input is shown while it is handled: a field slow to take each key shows the
// letters as it takes them, read back from the X server by a watcher of its own, not only once
// the last key is in.
#include "tests/support/test_child.h"
#include "tests/support/x11/queued_input.h"

#include "ctrl/topwindow/top_window.h"
#include "foundation/process.h"
#include "widgets/edit/edit_field.h"

#include <X11/keysym.h>

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// Reads the pixels of r in window w every few milliseconds, in a process of its own on a
// connection of its own, and notes when they changed: what a user saw, whatever the program is
// doing. Started with the object, ended with it at the latest.
class PixelWatch {
public:
    PixelWatch(Window w, const Rect& r)
    {
        int p[2];
        if(pipe(p) != 0) {
            ADD_FAILURE() << "no pipe for the pixel watch";
            return;
        }
        std::string name = DisplayString(display);
        pid_t parent = getpid();
        pid = fork();
        if(pid == 0) {
            PrepareTestChild(parent, -1, -1, -1, p[1]);
            ::Display* d = XOpenDisplay(name.c_str());
            if(!d)
                _exit(1);
            Pixels last = GrabPixels(d, w, r);
            // The first report, 0, says the watch is ready.
            for(uint32 now = 0; write(3, &now, sizeof(now)) == sizeof(now); now = MonotonicMs()) {
                Pixels seen;
                while((seen = GrabPixels(d, w, r)).colors == last.colors)
                    SleepMs(5);
                last = std::move(seen);
            }
            _exit(1);
        }
        close(p[1]);
        fd = p[0];
        uint32 ready = 1;
        EXPECT_TRUE(pid > 0 && read(fd, &ready, sizeof(ready)) == sizeof(ready) && ready == 0)
            << "the pixel watch could not read the window";
        fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    ~PixelWatch() { Stop(); }
    PixelWatch(const PixelWatch&) = delete;
    PixelWatch& operator=(const PixelWatch&) = delete;

    // Ends the watch: when the pixels changed, in MonotonicMs, in order.
    std::vector<uint32> Stop()
    {
        if(pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        for(uint32 t; fd >= 0 && read(fd, &t, sizeof(t)) == sizeof(t);)
            changes.push_back(t);
        if(fd >= 0)
            close(fd);
        fd = -1;
        return changes;
    }

private:
    pid_t pid = -1;
    int fd = -1;
    std::vector<uint32> changes;
};

// What the watch saw from from_ms until to_ms: the changes and the longest stretch without one.
struct Shown {
    int changes = 0;
    int longest_dark_ms = 0;
};

Shown ShownBetween(const std::vector<uint32>& changes, uint32 from_ms, uint32 to_ms)
{
    Shown s;
    uint32 last = from_ms;
    for(uint32 t : changes) {
        if(int(t - from_ms) < 0 || int(to_ms - t) < 0)
            continue;
        s.changes++;
        s.longest_dark_ms = std::max(s.longest_dark_ms, int(t - last));
        last = t;
    }
    s.longest_dark_ms = std::max(s.longest_dark_ms, int(to_ms - last));
    return s;
}

// An edit field that takes its time over every character, as a program checking each key
// against a list does, and notes when it began the first and the last of those it wants.
struct SlowField : EditField {
    int handled = 0;
    uint32 first_ms = 0;
    uint32 last_ms = 0;
    int want = 0;

    bool ProcessKey(dword key, int count) override
    {
        if(key >= ' ' && key < 0x10000) {
            uint32 now = MonotonicMs();
            if(handled == 0)
                first_ms = now;
            if(handled == want - 1)
                last_ms = now;
            handled++;
            SleepMs(5);
        }
        return EditField::ProcessKey(key, count);
    }
};

struct SlowFieldWindow : TopWindow {
    SlowField field;

    SlowFieldWindow()
    {
        AppendChild(field);
        field.SetRect(10, 10, 280, 24);
        field.SetEditable();
    }
};

using PaintDuringBurstTest = PrivateDisplayTest;

// 200 keys queued at once, each taking the field 5 ms: the field shows them as they are taken,
// not only after the second the burst lasts.
TEST_F(PaintDuringBurstTest, AFieldSlowForEachKeyShowsTheKeysAsItTakesThem)
{
    constexpr int KEYS = 200;
    SlowFieldWindow w;
    OpenInput window(w, Rect(Point(40, 40), Size(300, 60)));
    ASSERT_TRUE(window.IsOpen());
    w.field.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return w.field.HasFocus(); }));
    PumpFor(100);
    w.field.want = KEYS;
    Burst keys;
    for(int i = 0; i < KEYS; i++) {
        keys.push_back(KeyDown(XK_a + i % 26));
        keys.push_back(KeyUp(XK_a + i % 26));
    }
    PixelWatch watch(window.GetWindow(), w.field.GetRectInParent());
    ASSERT_TRUE(RunQueuedInput(
        w, { keys }, [&] { return w.field.handled == KEYS; }, 30000));
    PumpFor(100);
    std::vector<uint32> changes = watch.Stop();
    EXPECT_EQ(w.field.GetText().GetLength(), KEYS);
    int took_ms = int(w.field.last_ms - w.field.first_ms);
    ASSERT_GE(took_ms, 5 * (KEYS - 1)) << "the field took its time over each key";
    Shown shown = ShownBetween(changes, w.field.first_ms, w.field.last_ms);
    // A frame is about 20 ms; the watch and the server may lag on a loaded machine.
    EXPECT_GE(shown.changes, 3) << "the field changed on the screen while it took the keys (" << took_ms << " ms)";
    EXPECT_LT(shown.longest_dark_ms, took_ms / 2) << "the longest stretch the field showed nothing new";
}

} // namespace
