#pragma once
// The trov program itself on a private X server, driven only through the server as a user drives
// it: keys and clicks sent to its windows, its windows found by their titles, its pixels read back.

#include "tests/platform/display/X11Screen.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib's types; its macros stay out of the tests that include this.
typedef struct _XDisplay Display;
typedef unsigned long Window;

namespace trov::test {

using namespace std::chrono_literals;

// Polls until ready() or the time is up.
bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit);

std::string ReadWholeFile(const std::string& path);

// One run of the program with its own environment: settings replace or add variables, unsets
// remove them. Killed when the test leaves it running.
class ProgramRun
{
public:
    ProgramRun(const std::vector<std::string>& settings, const std::vector<std::string>& unsets,
               const std::vector<std::string>& arguments);
    ~ProgramRun();
    // The exit status once it ended within the limit; -1 when it did not end or ended by a signal.
    int Wait(std::chrono::milliseconds limit);
    bool Running();
    // From now on no file of the program may grow past the size given: a write beyond it fails
    // with EFBIG, as one on a full disk fails (the program ignores SIGXFSZ). False when the limit
    // could not be set.
    bool LimitFileSize(uint64_t bytes);

private:
    int m_pid = 0;
};

// The pixels of a window as the server holds them, 0xRRGGBB each.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    static int Sum(unsigned long p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)); }
    // Pixels of the rectangle darker than the threshold (sum of the three channels).
    int CountDark(int left, int top, int right, int bottom, int threshold = 200) const;
    // Distinct colours in the rectangle.
    size_t CountColours(int left, int top, int right, int bottom) const;
};

Shot TakeShot(::Display* x, Window window);
void SavePng(const Shot& shot, const std::string& path);

// The viewable top-levels of the screen, lowest first.
std::vector<Window> ViewableTopLevels(::Display* x);
std::string TitleOf(::Display* x, Window window);
Window FindByTitle(::Display* x, const std::string& title);

// The menu bar's band: from the first row that is mostly one light colour, as high as the layer
// draws menu bars.
struct Band {
    int top = -1, bottom = -1;
};
Band MenuBand(const Shot& shot);

// Another program's input to a window: keys by keysym name ("Return", "Tab", "a"), with
// modifiers "Shift", "Control", "Alt"; clicks at points of the window.
void SendKey(::Display* x, Window window, const std::string& keysym, const std::vector<std::string>& modifiers = {});
// Text typed key by key (UTF-8; an upper-case letter with Shift).
void TypeText(::Display* x, Window window, const std::string& text);
// Gives each character of the text that the keyboard has no key for a spare key of its own, lower
// case plain and upper case with Shift, as a racer's keyboard layout would. Before the program
// starts, which then reads the keyboard with these keys.
void AddKeysFor(::Display* x, const std::string& text);
void SendClick(::Display* x, Window window, POINT at, int button = 1, bool twice = false);

// The program on its own X server with a home made for the test. Started by Start, driven by the
// members below; every wait has a limit, and a missed one fails the test with what was looked for.
class ProgramScreen : public ::testing::Test
{
protected:
    ProgramScreen();
    void SetUp() override;
    void TearDown() override;

    // Starts trov with the environment given (DISPLAY and XDG_RUNTIME_DIR are added).
    void Start(const std::vector<std::string>& settings, const std::vector<std::string>& unsets = {},
               const std::vector<std::string>& arguments = {});
    // The main window once shown with its menu bar painted; 0 when it did not come.
    Window MainWindow();
    // A top-level window titled so, once it shows and its pixels settle; 0 when it did not come.
    Window WaitForWindow(const std::string& title, std::chrono::milliseconds limit = 30s);
    bool WaitUntilGone(Window window, std::chrono::milliseconds limit = 30s);
    // Waits until the window's pixels stop changing (the program finished drawing).
    Shot Settled(Window window, std::chrono::milliseconds limit = 10s);
    // Waits until the window's pixels pass the check; the last picture taken either way.
    Shot WaitForPicture(Window window, const std::function<bool(const Shot&)>& check,
                        std::chrono::milliseconds limit = 30s);
    // Chooses a menu bar item, then the item of its menu by keys, the way both are written in
    // the program's menu (mnemonic ampersands left out).
    void ChooseMenu(const std::string& title, const std::string& item);
    // Answers a message box or dialog: waits for it, sends the key, waits until it has gone.
    void Answer(const std::string& title, const std::string& keysym, const std::vector<std::string>& modifiers = {});
    // The file dialog titled so: types the path into its name field and presses Enter.
    void ChooseFile(const std::string& title, const std::string& path);
    // File > Exit, and the exit status (-1 when the program did not end or died by a signal).
    int Exit();
    // Saves the window's picture, or a picture taken, as <name> in the folder TROV_PNG_DIR
    // names, when it names one.
    void Save(Window window, const std::string& name);
    void Save(const Shot& shot, const std::string& name);

    XServer m_server;
    ::Display* m_x = nullptr;
    Window m_main = 0;
    std::unique_ptr<ProgramRun> m_program;
    trov::test::TempFolder m_runtime;
};

// Whether a message box of the program shows text: the text drawn as the layer draws a box's
// message (its font and colours, wrapped at its width) matches the box's pixels where the text
// stands, beside the icon when there is one, with nothing more after it.
bool ShowsMessage(const Shot& box, const std::string& text);

}  // namespace trov::test
