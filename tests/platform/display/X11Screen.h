#pragma once
// The fixture of tests on a real X server: a private Xvfb with the layer's display on it.

#include <gtest/gtest.h>
#include <signal.h>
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
    explicit XServer(const char* screen = "320x240x24")
    {
        for (int n = 90 + getpid() % 50; n < 200 && !m_pid; ++n) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st;
            if (stat(socket.c_str(), &st) == 0 || access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
                continue;
            m_name = ":" + std::to_string(n);
            pid_t pid = fork();
            if (pid == 0) {
                execlp("Xvfb", "Xvfb", m_name.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            m_pid = pid;
            for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
                usleep(50000);
        }
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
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

