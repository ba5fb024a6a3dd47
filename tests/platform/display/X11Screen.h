#pragma once
// The fixture of tests on a real X server: a private Xvfb with the layer's display on it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/display/X11Display.h"
#include "platform/ui/Display.h"
#include "platform/ui/Painting.h"
#include "platform/ui/WindowApi.h"

class XServer {
public:
    // screen: Xvfb's "<width>x<height>x<depth>".
    explicit XServer(const char* screen = "320x240x24")
    {
        // Xvfb picks a free display itself and writes its number once it accepts connections, so
        // servers of tests run side by side never contend for one number.
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_t pid = fork();
        if (pid == 0) {
            // A test that aborts takes its server along: a server left behind would hold the test
            // runner's output open, and the runner would wait for it forever.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c = 0;
        while (pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (pid > 0 && number.empty()) {
            kill(pid, SIGTERM);  // no server came up: the tests that need one skip
            waitpid(pid, nullptr, 0);
            return;
        }
        m_pid = pid;
        m_name = ":" + number;
    }
    ~XServer() { Stop(); }
    // Ends the server, as a desktop session's end does; its clients lose their connections.
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }
    const char* Name() const { return m_name.c_str(); }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

// A private Xvfb server with the layer's display on it; windows left by a test go with the registry.
class X11Screen : public ::testing::Test {
protected:
    explicit X11Screen(const char* screen = "320x240x24") : server(screen) {}

    void SetUp() override
    {
        display = platform::x11::X11Display::Open(server.Name());
        if (!display)
            GTEST_SKIP() << "no X server could be started";
        platform::ui::ResetWindowRegistry();
        platform::ui::SetDisplay(display.get());
    }

    void TearDown() override
    {
        if (!display)
            return;
        platform::ui::SetDisplay(nullptr);
        platform::ui::ResetWindowRegistry();
    }

    XServer server;
    std::unique_ptr<platform::x11::X11Display> display;
};

// Dispatches what is queued.
inline void DispatchPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Dispatches what is queued, then hands the damage to the display.
inline void PumpUntilIdle()
{
    DispatchPending();
    platform::ui::PresentDamage();
}

