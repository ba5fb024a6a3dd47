// The trov program itself on a private X server, driven only through the server as a user would:
// it completes a fresh home, shows its menu bar, toolbars and logo, leaves through File > Exit,
// and a second start hands its file over to the first and ends.

#include "platform/gdi/Gdi.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Trov 1.01.00";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls until ready() or the time is up.
bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// One run of the program with its own environment; killed if the test leaves it running.
class ProgramRun
{
public:
    ProgramRun(const std::vector<std::string>& settings, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool replaced = false;
            for (const std::string& s : settings)
                replaced = replaced || entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
            if (!replaced)
                environment.push_back(entry);
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::vector<std::string> argv{TROV_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        m_pid = fork();
        if (m_pid == 0) {
            std::vector<char*> args, env;
            for (std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            for (std::string& e : environment)
                env.push_back(e.data());
            env.push_back(nullptr);
            execve(TROV_PROGRAM, args.data(), env.data());
            _exit(127);
        }
    }
    ~ProgramRun()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The exit status once it ended within the limit; -1 when it did not end or was killed.
    int Wait(std::chrono::milliseconds limit)
    {
        int status = 0;
        bool ended = WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, limit);
        if (!ended)
            return -1;
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = 0;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    static int Sum(unsigned long p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)); }
};

Shot TakeShot(::Display* x, Window window)
{
    XWindowAttributes a{};
    XGetWindowAttributes(x, window, &a);
    Shot shot;
    XImage* image = XGetImage(x, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = a.width;
    shot.height = a.height;
    for (int y = 0; y < a.height; ++y)
        for (int x0 = 0; x0 < a.width; ++x0)
            shot.pixels.push_back(XGetPixel(image, x0, y) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

void SavePng(const Shot& shot, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shot.width, shot.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = static_cast<uint32_t>(shot.At(x, y));
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

// The viewable top-levels of the screen, lowest first.
std::vector<Window> ViewableTopLevels(::Display* x)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> shown;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.width > 20)
            shown.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

Window FindByTitle(::Display* x, const char* title)
{
    for (Window w : ViewableTopLevels(x)) {
        char* name = nullptr;
        bool match = XFetchName(x, w, &name) && name && std::string(name) == title;
        if (name)
            XFree(name);
        if (match)
            return w;
    }
    return 0;
}

// The menu bar's band: from the first row that is mostly one light colour, as high as the layer
// draws menu bars.
struct Band {
    int top = -1, bottom = -1;
};

Band MenuBand(const Shot& shot)
{
    Band band;
    for (int y = 0; y < shot.height / 4 && band.top < 0; ++y) {
        int light = 0;
        for (int x = 0; x < shot.width; ++x)
            light += Shot::Sum(shot.At(x, y)) > 500;
        if (light > shot.width * 8 / 10) {
            band.top = y;
            band.bottom = y + GetSystemMetrics(SM_CYMENU) + 1;
        }
    }
    return band;
}

class ProgramTest : public ::testing::Test
{
protected:
    ProgramTest() : m_server("1024x768x24")
    {
        chmod(m_runtime.Path().c_str(), 0700);
        m_home.WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n");
    }
    void SetUp() override
    {
        m_x = XOpenDisplay(m_server.Name());
        if (!m_x)
            GTEST_SKIP() << "no X server could be started";
    }
    void TearDown() override
    {
        if (m_x)
            XCloseDisplay(m_x);
    }
    std::unique_ptr<ProgramRun> Start(const std::vector<std::string>& arguments = {})
    {
        return std::make_unique<ProgramRun>(std::vector<std::string>{std::string("DISPLAY=") + m_server.Name(),
                                                                     "TROV_HOME=" + m_home.Path(),
                                                                     "XDG_RUNTIME_DIR=" + m_runtime.Path()},
                                            arguments);
    }
    // The main window once it is shown with its menu bar painted.
    Window MainWindow()
    {
        Window main = 0;
        WaitFor([&] { return (main = FindByTitle(m_x, kTitle)) != 0 && MenuBand(TakeShot(m_x, main)).top > 0; },
                60s);
        return main;
    }
    int TimesAnalysis() const
    {
        std::string ini = ReadFile(m_home / "TrovMain.ini");
        size_t at = ini.find("N_TimesAnalysis=");
        return at == std::string::npos ? -1 : std::atoi(ini.c_str() + at + 16);
    }

    XServer m_server;
    ::Display* m_x = nullptr;
    trov::test::TempFolder m_home;
    trov::test::TempFolder m_runtime;
};

TEST_F(ProgramTest, StartsOnAFreshHomeShowsItsWindowAndLeavesThroughFileExit)
{
    auto program = Start();
    Window main = MainWindow();
    ASSERT_NE(main, 0u) << "no main window titled " << kTitle;
    Shot shot = TakeShot(m_x, main);
    SavePng(shot, std::string(::testing::TempDir()) + "trov_program_x11.png");

    // The menu bar: a light band with the menu titles' dark text in it.
    Band bar = MenuBand(shot);
    ASSERT_GT(bar.bottom, bar.top);
    int text = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
        for (int x = 0; x < 300; ++x)
            text += Shot::Sum(shot.At(x, y)) < 200;
    EXPECT_GT(text, 50) << "menu titles";
    // The toolbar row below it, with "Download" at its left, and the logo whole at its right end:
    // its dark face spans its 39 rows, uncut by the row.
    int toolbarText = 0;
    for (int y = bar.bottom; y < bar.bottom + 24; ++y)
        for (int x = 0; x < 80; ++x)
            toolbarText += Shot::Sum(shot.At(x, y)) < 200;
    EXPECT_GT(toolbarText, 30) << "the main toolbar's text";
    int logoRows = 0;
    for (int y = bar.bottom; y < bar.bottom + 60; ++y) {
        int dark = 0;
        for (int x = shot.width - 95; x < shot.width; ++x)
            dark += Shot::Sum(shot.At(x, y)) < 200;
        logoRows += dark > 20;
    }
    EXPECT_GE(logoRows, 36) << "the logo's rows";

    // File > Exit, clicked through the server.
    int fileX = 0;
    for (int x = 0; x < 100 && !fileX; ++x)
        for (int y = bar.top; y < bar.bottom && !fileX; ++y)
            fileX = Shot::Sum(shot.At(x, y)) < 200 ? x : 0;
    SendClick(m_x, main, {fileX + 6, (bar.top + bar.bottom) / 2});
    Window menu = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (Window w : ViewableTopLevels(m_x))
                if (w != main)
                    menu = w;
            return menu != 0;
        },
        10s))
        << "the File menu did not open";
    std::this_thread::sleep_for(300ms);
    XWindowAttributes popup{};
    XGetWindowAttributes(m_x, menu, &popup);
    SavePng(TakeShot(m_x, menu), std::string(::testing::TempDir()) + "trov_program_file_menu.png");
    SendClick(m_x, menu, {popup.width / 2, popup.height - 8});  // Exit is the last item
    EXPECT_EQ(program->Wait(60s), 0);

    EXPECT_EQ(TimesAnalysis(), 2);
    for (const char* file : {"000000_Error.loe", "000000_Error.dmp"})
        EXPECT_FALSE(std::ifstream(m_home / file).good()) << file;
    // The program run from the build folder completed its home with the files made at build time.
    for (const char* file : {"QORsftwv.dll", "Logo_03.bmp", "QORlogo.jpg", "HELP/KV-770_1_eng.pdf",
                             "CONTACT_US/contact_us.htm", "DATABASE/DrkTest_DB_200run.db"})
        EXPECT_TRUE(std::ifstream(m_home / file).good()) << file;
}

TEST_F(ProgramTest, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    auto first = Start();
    Window main = MainWindow();
    ASSERT_NE(main, 0u);
    // Another program's window covers the first instance.
    Window cover = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 600, 400, 0, 0, 0xFF0000);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(m_x, cover, CWOverrideRedirect, &attributes);
    XMapRaised(m_x, cover);
    XSync(m_x, False);
    ASSERT_EQ(ViewableTopLevels(m_x).back(), cover);
    const std::string settings = ReadFile(m_home / "TrovMain.ini");

    auto second = Start({"/data/runs/final.pass.drk"});
    EXPECT_EQ(second->Wait(60s), 0);
    EXPECT_EQ(ReadFile(m_home / "drktopen__data_runs_final_pass_drk.txt"), "/data/runs/final.pass.drk");
    EXPECT_EQ(ReadFile(m_home / "TrovMain.ini"), settings);
    EXPECT_TRUE(WaitFor([&] { return ViewableTopLevels(m_x).back() == main; }, 5s)) << "the first came to the front";
    XWindowAttributes placed{};
    XGetWindowAttributes(m_x, main, &placed);
    EXPECT_EQ(placed.width, 1024) << "and stayed maximised";

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = main;
    close.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
    XSendEvent(m_x, main, False, NoEventMask, &close);
    XFlush(m_x);
    EXPECT_EQ(first->Wait(60s), 0);
    EXPECT_EQ(TimesAnalysis(), 2);
}

}  // namespace
