/*
 * Runs the program as a child process on its own X server for end-to-end tests, then watches and
 * drives it through that display. ProgramRun forks and execs the program with an edited
 * environment and kills and reaps it when destroyed. ProgramScreen owns the server, a runtime
 * folder and the display connection; Start points a new ProgramRun at that display, and windows
 * are then found by title among viewable top-level windows. Screenshots are read with XGetImage
 * and judged by pixels: to find the menu bar, to wait until a picture stops changing, and to
 * compare a message box's text with the same text drawn here. SetUp must open the display before
 * any search, and MainWindow must set m_main before ChooseMenu, which asserts it.
 */
#include "tests/app/ui/ProgramDriver.h"

#include "platform/core/TextEncoding.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ResourceTable.h"
#include "resources/RegisterProgramResources.h"
#include "resources/ids.h"
#include "tests/support/PngOnRequest.h"

#include <cairo.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

// Xlib's macros come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

// The POSIX process environment, copied and edited by ProgramRun for the child.
extern char** environ;

namespace trov::test {

// ready is tested before each deadline check, so a zero limit still tries it once, and the last
// try comes after the deadline has passed.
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

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- the program's process

namespace {

// An entry with no '=' gives the whole string, because find returns npos.
std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

}  // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& settings, const std::vector<std::string>& unsets,
                       const std::vector<std::string>& arguments)
{
    // Inherited entries named in unsets or in settings are dropped and settings appended, so with
    // DISPLAY=:0 inherited and DISPLAY=:5 set, only DISPLAY=:5 reaches the child.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool dropped = std::find(unsets.begin(), unsets.end(), NameOf(entry)) != unsets.end();
        for (const std::string& s : settings)
            dropped = dropped || NameOf(s) == NameOf(entry);
        if (!dropped)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<std::string> argv{TROV_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A failed fork leaves m_pid at -1, which every member treats as no process through its m_pid
    // > 0 or m_pid <= 0 test.
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // it goes with a test that dies
        signal(SIGXFSZ, SIG_IGN);  // kept across exec: past LimitFileSize a write fails, the program goes on
        // The char pointers point into the child's copies of the vectors, which live until execve
        // replaces the process.
        std::vector<char*> args, env;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (std::string& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);
        execve(TROV_PROGRAM, args.data(), env.data());
        // _exit skips the test process's atexit handlers and buffered output in the child; 127
        // marks a failed exec.
        _exit(127);
    }
}

ProgramRun::~ProgramRun()
{
    // After a successful Wait m_pid is 0, so a program that already ended is not signalled again.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

// Gives the exit code, or -1 on timeout, on a death by signal, or when there is no process. Once
// reaped, m_pid becomes 0, so the pid is never signalled or waited on again.
int ProgramRun::Wait(std::chrono::milliseconds limit)
{
    int status = 0;
    bool ended = WaitFor([&] { return m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) == m_pid; }, limit);
    if (!ended || m_pid <= 0)
        return -1;
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramRun::Running()
{
    // Signal 0 only tests that the process exists; an ended child not yet reaped still counts as
    // running.
    return m_pid > 0 && kill(m_pid, 0) == 0;
}

bool ProgramRun::LimitFileSize(uint64_t bytes)
{
    rlimit limit{};
    // The current limits are read first so that only the soft limit changes and the hard limit
    // stays; a value above the hard limit makes prlimit fail and gives false.
    if (m_pid <= 0 || prlimit(m_pid, RLIMIT_FSIZE, nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    return prlimit(m_pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// ---- pixels

int Shot::CountDark(int left, int top, int right, int bottom, int threshold) const
{
    // The rectangle is clipped to the image, with right and bottom exclusive; a pixel counts when
    // Shot::Sum of it is below threshold.
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x)
            dark += Sum(At(x, y)) < threshold;
    return dark;
}

size_t Shot::CountColours(int left, int top, int right, int bottom) const
{
    // Counts distinct pixel values in the clipped rectangle; a rectangle wholly outside the image
    // gives 0.
    std::set<unsigned long> colours;
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x)
            colours.insert(At(x, y));
    return colours.size();
}

Shot TakeShot(::Display* x, Window window)
{
    XWindowAttributes a{};
    Shot shot;
    // A window that has gone, or whose image cannot be read, gives a Shot with no pixels
    // collected.
    if (!XGetWindowAttributes(x, window, &a))
        return shot;
    XImage* image = XGetImage(x, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.pixels.reserve(static_cast<size_t>(a.width) * a.height);
    // x names the display here, hence x0; pixels are stored row by row with their low 24 bits
    // kept.
    for (int y = 0; y < a.height; ++y)
        for (int x0 = 0; x0 < a.width; ++x0)
            shot.pixels.push_back(XGetPixel(image, x0, y) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

void SavePng(const Shot& shot, const std::string& path)
{
    // Cairo's RGB24 keeps each pixel in a 32-bit word, so the 24-bit value is written as is; rows
    // are addressed by stride, and flush before and mark_dirty after writing are Cairo's rules for
    // direct access.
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

// ---- windows

std::vector<Window> ViewableTopLevels(::Display* x)
{
    // Only the root's direct children that are viewable and wider than 20 pixels are kept; a child
    // whose attributes cannot be read is skipped.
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

std::string TitleOf(::Display* x, Window window)
{
    char* name = nullptr;
    std::string title;
    // A window with no name gives an empty title.
    if (XFetchName(x, window, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

Window FindByTitle(::Display* x, const std::string& title)
{
    // The first match in the server's child order wins; 0 when none matches.
    for (Window w : ViewableTopLevels(x))
        if (TitleOf(x, w) == title)
            return w;
    return 0;
}

Band MenuBand(const Shot& shot)
{
    Band band;
    // Scans the top quarter for the first row where more than 80% of pixels are light: at width
    // 1024 that needs 820 or more with Sum above 500. When no row qualifies, top keeps Band's
    // default, and callers test top >= 0.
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

// ---- input

namespace {

unsigned int ModifierMask(const std::vector<std::string>& modifiers)
{
    unsigned int mask = 0;
    for (const std::string& m : modifiers)
        mask |= m == "Shift" ? ShiftMask : m == "Control" ? ControlMask : m == "Alt" ? Mod1Mask : 0;
    return mask;
}

}  // namespace

void SendKey(::Display* x, Window window, const std::string& keysym, const std::vector<std::string>& modifiers)
{
    // An unknown keysym name becomes NoSymbol.
    SendKeySym(x, window, XStringToKeysym(keysym.c_str()), ModifierMask(modifiers));
}

namespace {

// The characters of UTF-8 text as keysyms: Latin-1 keysyms are their code points, the others
// U+01000000 plus theirs.
std::vector<KeySym> KeysymsOf(const std::string& text)
{
    std::vector<KeySym> syms;
    for (wchar_t c : platform::core::Utf8ToWide(text))
        syms.push_back(c < 0x100 ? static_cast<KeySym>(c) : 0x01000000 + static_cast<KeySym>(c));
    return syms;
}

}  // namespace

void AddKeysFor(::Display* x, const std::string& text)
{
    // Each character with no keycode gets the highest keycode whose every level is NoSymbol. The
    // mapping is fetched again per character, so a code taken for one character is not reused;
    // with no spare code left, the rest of the text is left unmapped.
    int first = 0, last = 0;
    XDisplayKeycodes(x, &first, &last);
    for (KeySym sym : KeysymsOf(text)) {
        if (XKeysymToKeycode(x, sym) != 0)
            continue;
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perCode);
        int spare = 0;
        for (int code = last; code >= first && !spare; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - first) * perCode + i] == NoSymbol;
            spare = empty ? code : 0;
        }
        XFree(map);
        if (!spare)
            return;
        // Lower case on the first level and upper case on the second, so the Shift that TypeText
        // adds picks the upper case.
        KeySym levels[2];
        XConvertCase(sym, &levels[0], &levels[1]);
        XChangeKeyboardMapping(x, spare, 2, levels, 1);
        // The server must apply the change before this client refreshes its own table.
        XSync(x, False);
        // This client's own table of keys learns the change at once.
        XMappingEvent changed{};
        changed.type = MappingNotify;
        changed.display = x;
        changed.request = MappingKeyboard;
        changed.first_keycode = spare;
        changed.count = 1;
        XRefreshKeyboardMapping(&changed);
    }
}

void TypeText(::Display* x, Window window, const std::string& text)
{
    // Example: 'A' differs from its lower case 'a' and '?' is in the list, so both go with Shift;
    // '/' goes without.
    for (KeySym sym : KeysymsOf(text)) {
        KeySym lower = 0, upper = 0;
        XConvertCase(sym, &lower, &upper);
        // A character on the shifted level of its key (a US keyboard; an upper-case letter).
        bool shifted = (sym != lower) || (sym < 0x80 && std::strchr("~!@#$%^&*()_+{}|:\"<>?", static_cast<int>(sym)));
        SendKeySym(x, window, sym, shifted ? ShiftMask : 0);
    }
}

void SendClick(::Display* x, Window window, POINT at, int button, bool twice)
{
    // twice sends two separate clicks for a double click.
    for (int n = 0; n < (twice ? 2 : 1); ++n)
        ::SendClick(x, window, at, static_cast<unsigned int>(button));
}

// ---- the program on its screen

ProgramScreen::ProgramScreen() : m_server("1024x768x24")
{
    // The XDG runtime folder must belong to its owner alone.
    chmod(m_runtime.Path().c_str(), 0700);
    // Lets ChooseMenu find the main menu in ResourceTable.
    RegisterProgramResources();
}

namespace {

// Windows of the program come and go while the test looks at them: a request on one that has
// just gone is no error of the test.
int IgnoreXError(::Display*, XErrorEvent*)
{
    // Returning 0 lets Xlib carry on after a request on a vanished window instead of ending the
    // test process.
    return 0;
}

}  // namespace

void ProgramScreen::SetUp()
{
    XSetErrorHandler(IgnoreXError);
    m_x = XOpenDisplay(m_server.Name());
    // Skipping in SetUp skips the test body too.
    if (!m_x)
        GTEST_SKIP() << "no X server could be started";
}

void ProgramScreen::TearDown()
{
    // The program ends before the display connection closes.
    m_program.reset();
    if (m_x)
        XCloseDisplay(m_x);
}

void ProgramScreen::Start(const std::vector<std::string>& settings, const std::vector<std::string>& unsets,
                          const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{std::string("DISPLAY=") + m_server.Name(), "XDG_RUNTIME_DIR=" + m_runtime.Path()};
    all.insert(all.end(), settings.begin(), settings.end());
    // m_main is cleared so ChooseMenu fails until MainWindow finds the new window; replacing
    // m_program kills any earlier run.
    m_main = 0;
    m_program = std::make_unique<ProgramRun>(all, unsets, arguments);
}

Window ProgramScreen::MainWindow()
{
    Window main = 0;
    // The title alone is not enough: the window must also show a menu band, meaning it has been
    // drawn. On timeout main stays 0.
    WaitFor([&] { return (main = FindByTitle(m_x, "Trov 1.01.00")) != 0 && MenuBand(TakeShot(m_x, main)).top >= 0; },
            60s);
    m_main = main;
    return main;
}

Shot ProgramScreen::Settled(Window window, std::chrono::milliseconds limit)
{
    Shot last = TakeShot(m_x, window);
    auto end = std::chrono::steady_clock::now() + limit;
    // Shots 150 ms apart until two are equal; on timeout the last one is returned.
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(150ms);
        Shot now = TakeShot(m_x, window);
        if (now.pixels == last.pixels)
            return now;
        last = std::move(now);
    }
    return last;
}

Shot ProgramScreen::WaitForPicture(Window window, const std::function<bool(const Shot&)>& check,
                                   std::chrono::milliseconds limit)
{
    Shot shot;
    // The last shot is returned whether or not check passed.
    WaitFor([&] { return check(shot = TakeShot(m_x, window)); }, limit);
    return shot;
}

Window ProgramScreen::WaitForWindow(const std::string& title, std::chrono::milliseconds limit)
{
    Window found = 0;
    if (!WaitFor([&] { return (found = FindByTitle(m_x, title)) != 0; }, limit)) {
        std::string shown;
        for (Window w : ViewableTopLevels(m_x))
            shown += " \"" + TitleOf(m_x, w) + "\"";
        // Lists every shown title to explain the failure.
        ADD_FAILURE() << "no window titled \"" << title << "\"; shown:" << shown;
        return 0;
    }
    Settled(found, 2s);
    return found;
}

bool ProgramScreen::WaitUntilGone(Window window, std::chrono::milliseconds limit)
{
    // A window that has been unmapped counts as gone, as does one that was destroyed.
    return WaitFor(
        [&] {
            for (Window w : ViewableTopLevels(m_x))
                if (w == window)
                    return false;
            return true;
        },
        limit);
}

void ProgramScreen::ChooseMenu(const std::string& title, const std::string& item)
{
    ASSERT_NE(m_main, 0u) << "no main window";
    const platform::ui::MenuResource* menu = platform::ui::ResourceTable::FindMenu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    auto plain = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return text;
    };
    // The bar title's index, and how many Down keys reach the item (separators are passed over).
    int barIndex = -1, downs = 0;
    bool found = false;
    // Depth-0 entries are bar titles counted from 0; non-separator depth-1 entries under the
    // matching title count the Down presses. The third such item needs 3 Downs, since the first
    // Down highlights the first item.
    for (int i = 0, bar = -1; i < menu->itemCount && !found; ++i) {
        const platform::ui::MenuItemResource& entry = menu->items[i];
        if (entry.depth == 0) {
            ++bar;
            downs = 0;
            if (plain(entry.text) == title)
                barIndex = bar;
        } else if (entry.depth == 1 && bar == barIndex && !(entry.flags & MF_SEPARATOR)) {
            ++downs;
            found = plain(entry.text) == item;
        }
    }
    ASSERT_TRUE(found) << title << " > " << item << " is not in the menu";

    // The bar titles are runs of dark text columns parted by wide light gaps.
    Shot shot = Settled(m_main, 3s);
    Band band = MenuBand(shot);
    ASSERT_GT(band.bottom, band.top);
    std::vector<std::pair<int, int>> titles;
    // Starting at 100 makes the first dark column open a title; 9 or more light columns part
    // titles, and narrower gaps lie between letters of one title.
    int gap = 100;
    for (int x = 0; x < shot.width; ++x) {
        bool dark = false;
        for (int y = band.top; y < band.bottom && !dark; ++y)
            dark = Shot::Sum(shot.At(x, y)) < 300;
        if (dark) {
            if (gap >= 9)
                titles.push_back({x, x});
            titles.back().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    ASSERT_GT(static_cast<int>(titles.size()), barIndex) << "menu bar titles found: " << titles.size();
    // The popup is the top-level that is new since this list was taken; if several appear, the
    // last in list order wins.
    const std::vector<Window> before = ViewableTopLevels(m_x);
    const auto [left, right] = titles[static_cast<size_t>(barIndex)];
    trov::test::SendClick(m_x, m_main, {(left + right) / 2, (band.top + band.bottom) / 2});
    Window popup = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (Window w : ViewableTopLevels(m_x))
                if (std::find(before.begin(), before.end(), w) == before.end())
                    popup = w;
            return popup != 0;
        },
        10s))
        << "the menu " << title << " did not open";
    for (int i = 0; i < downs; ++i)
        SendKey(m_x, popup, "Down");
    SendKey(m_x, popup, "Return");
    // The result is ignored: Return has already been sent.
    WaitUntilGone(popup, 5s);
}

void ProgramScreen::Answer(const std::string& title, const std::string& keysym,
                           const std::vector<std::string>& modifiers)
{
    Window box = WaitForWindow(title);
    ASSERT_NE(box, 0u);
    SendKey(m_x, box, keysym, modifiers);
    // Asserted so that a box that ignores the key stops the test here.
    ASSERT_TRUE(WaitUntilGone(box)) << "\"" << title << "\" stayed after " << keysym;
}

void ProgramScreen::ChooseFile(const std::string& title, const std::string& path)
{
    Window dialog = WaitForWindow(title);
    ASSERT_NE(dialog, 0u);
    // The name field has the focus: select what it holds and type over it.
    SendKey(m_x, dialog, "Home");
    SendKey(m_x, dialog, "End", {"Shift"});
    TypeText(m_x, dialog, path);
    SendKey(m_x, dialog, "Return");
    ASSERT_TRUE(WaitUntilGone(dialog)) << "the file dialog \"" << title << "\" stayed";
}

int ProgramScreen::Exit()
{
    ChooseMenu("File", "Exit");
    // The exit code, or -1 if the program does not end within 60 s.
    return m_program->Wait(60s);
}

void ProgramScreen::Save(Window window, const std::string& name)
{
    Save(TakeShot(m_x, window), name);
}

void ProgramScreen::Save(const Shot& shot, const std::string& name)
{
    // Writes only when PngPathWhenAsked gives a path.
    if (const std::string path = PngPathWhenAsked(name); !path.empty())
        SavePng(shot, path);
}

// ---- message boxes

namespace {

unsigned long PixelOf(COLORREF c)
{
    // COLORREF keeps red in its low byte, while shot pixels keep it in bits 16 to 23:
    // RGB(0x12,0x34,0x56) becomes 0x123456.
    return (static_cast<unsigned long>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

bool ShowsMessage(const Shot& box, const std::string& text)
{
    // The layer's message box: margins of 12, a 32-pixel icon left of the text, the text
    // wrapped at 400 pixels.
    constexpr int kMargin = 12, kIcon = 32, kWrapWidth = 400;
    const unsigned long face = PixelOf(GetSysColor(COLOR_BTNFACE));
    // The client area starts where the box's colour does (the window manager frames it outside).
    int top = 0, left = 0;
    // top is the first row in the middle column with the face colour, and left the first column
    // with it two rows lower.
    while (top < box.height && box.At(box.width / 2, top) != face)
        ++top;
    while (left < box.width / 2 && top + 2 < box.height && box.At(left, top + 2) != face)
        ++left;
    // A client area too short for the margin and icon cannot hold the message.
    if (top + kMargin + kIcon >= box.height)
        return false;
    // The icon is found by sampling 5 pixels in from its left edge at its vertical middle.
    const bool icon = box.At(left + kMargin + 5, top + kMargin + kIcon / 2) != face;
    const int textLeft = left + kMargin + (icon ? kIcon + kMargin : 0), textTop = top + kMargin;

    // The text as the box draws it, on the box's colour, with the margin after it.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const UINT flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    RECT extent{0, 0, kWrapWidth, 0};
    // DT_CALCRECT measures the text wrapped at 400 pixels; the margin added to the width also
    // requires face colour to the right of the text.
    DrawText(dc, text.c_str(), -1, &extent, flags | DT_CALCRECT);
    const int width = extent.right + kMargin, height = extent.bottom + 2;
    HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, picture);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, text.c_str(), -1, &extent, flags);
    std::vector<int> expected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            expected.push_back(Shot::Sum(PixelOf(GetPixel(dc, x, y))));
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(picture);
    DeleteDC(dc);

    // The same font on the same server draws the same pixels: any that differ beyond rounding
    // noise tell another text (a comma for a full stop differs in a few).
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int bx = textLeft + x, by = textTop + y;
            // Columns at or past box.width - left and rows past the shot compare as face colour.
            const int shown = bx < box.width - left && by < box.height ? Shot::Sum(box.At(bx, by)) : Shot::Sum(face);
            // A pixel differs when its Sum is more than 24 away; a single differing pixel rejects
            // the text.
            differing += std::abs(shown - expected[static_cast<size_t>(y) * width + x]) > 24;
        }
    return differing == 0;
}

}  // namespace trov::test
