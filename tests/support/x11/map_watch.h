// What a window manager sees of a window as it maps it: the states it carries then
// (tests/support/x11/peers/map_watch.py, a python3-xlib client on the test's display, either
// watching the maps or being the screen's bare window manager). Started with the object, killed
// with it.
#pragma once

#include "tests/support/source_folder.h"
#include "tests/support/test_child.h"
#include "tests/support/x11/gui_test.h"

#include "ctrl/x11/display/x11_display.h"
#include "foundation/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace QorTest {

class MapWatch {
public:
    // "watch" reads at each MapNotify; "redirect" is the window manager and reads at each
    // MapRequest, before the map. Fails the test when it does not get ready within limit_ms.
    explicit MapWatch(const char* mode, int limit_ms = 15000)
    {
        int p[2];
        if(pipe(p) != 0) {
            ADD_FAILURE() << "no pipe for the map watch";
            return;
        }
        std::string script = SourcePath("tests/support/x11/peers/map_watch.py");
        std::string name = DisplayString(Qor::display);
        XFlush(Qor::display);
        pid_t parent = getpid();
        pid = fork();
        if(pid == 0) {
            PrepareTestChild(parent, -1, p[1], -1);
            setenv("DISPLAY", name.c_str(), 1);
            execl("/usr/bin/python3", "/usr/bin/python3", script.c_str(), mode, (char*)nullptr);
            _exit(127);
        }
        close(p[1]);
        fd = p[0];
        fcntl(fd, F_SETFL, O_NONBLOCK);
        EXPECT_TRUE(Wait([&] { return ready; }, limit_ms)) << "the map watch (python3-xlib) did not start";
    }
    ~MapWatch()
    {
        if(pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if(fd >= 0)
            close(fd);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // The states w carried as it mapped, as the watch reported them; false when no report
    // came within limit_ms. pump runs between reads (the program's own events, where the
    // program runs in the test).
    bool StatesAtMap(Window w, std::vector<std::string>& states, int limit_ms = 10000,
                     const std::function<void()>& pump = nullptr)
    {
        if(!Wait([&] { return maps.count(w) > 0; }, limit_ms, pump))
            return false;
        states = maps[w];
        return true;
    }

private:
    pid_t pid = -1;
    int fd = -1;
    bool ready = false;
    std::string pending;
    std::map<Window, std::vector<std::string>> maps;

    bool Wait(const std::function<bool()>& done, int limit_ms, const std::function<void()>& pump = nullptr)
    {
        for(Qor::uint32 start = Qor::MonotonicMs(); !done(); Qor::SleepMs(5)) {
            if(int(Qor::MonotonicMs() - start) > limit_ms)
                return false;
            if(pump)
                pump();
            Read();
        }
        return true;
    }
    void Read()
    {
        char buffer[512];
        for(ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof(buffer))) > 0;)
            pending.append(buffer, size_t(n));
        for(size_t at; (at = pending.find('\n')) != std::string::npos; pending.erase(0, at + 1)) {
            std::istringstream line(pending.substr(0, at));
            std::string word;
            line >> word;
            if(word == "ready")
                ready = true;
            if(word != "map")
                continue;
            line >> word;
            Window w = Window(std::stoul(word, nullptr, 16));
            std::vector<std::string>& states = maps[w];
            while(line >> word)
                if(word != "-")
                    states.push_back(word);
        }
    }
};

inline bool HasState(const std::vector<std::string>& v, const std::string& s)
{
    for(const std::string& x : v)
        if(x == s)
            return true;
    return false;
}

} // namespace QorTest
