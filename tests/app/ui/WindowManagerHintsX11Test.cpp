// What the window manager learns of each kind of the program's windows, read back from the X
// server: the main frame and the modal windows shown over it (a run-time dialog, a dialog from the
// resources, a message box, a common dialog) are all Trov's, in one window group, with the
// program's icon where they bring none of their own; the modal ones offer neither resizing,
// minimising nor maximising.

#include "platform/ui/CFileDialog.h"
#include "platform/ui/FrameDefs.h"
#include "platform/ui/Modal.h"
#include "tests/app/ui/MainFrameOnX.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <X11/Xatom.h>

namespace {

using namespace trov::test;
using namespace std::chrono_literals;

// The window manager functions of the Motif hints: resize, move, minimise, maximise, close.
constexpr unsigned long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;

// What a window tells the window manager, as it reads it.
struct Told {
    std::string wmClass;
    unsigned long group = 0;
    std::vector<unsigned long> firstIcon;  // width, height, then the pixels
    unsigned long functions = 0;
    XSizeHints sizes{};
    CSize size;
};

Told Read(::Display* x, Window window)
{
    Told told;
    Property wmClass = ReadProperty(x, window, XA_WM_CLASS);
    told.wmClass.assign(wmClass.bytes.begin(), wmClass.bytes.end());
    Property hints = ReadProperty(x, window, XA_WM_HINTS);
    if (hints.longs.size() == 9)
        told.group = hints.longs[8];
    Property icons = ReadProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False));
    if (icons.longs.size() >= 2) {
        size_t length = std::min(icons.longs.size(), 2 + icons.longs[0] * icons.longs[1]);
        told.firstIcon.assign(icons.longs.begin(), icons.longs.begin() + static_cast<std::ptrdiff_t>(length));
    }
    Property motif = ReadProperty(x, window, XInternAtom(x, "_MOTIF_WM_HINTS", False));
    if (motif.longs.size() == 5)
        told.functions = motif.longs[1];
    long supplied = 0;
    XGetWMNormalHints(x, window, &told.sizes, &supplied);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    told.size = CSize(attributes.width, attributes.height);
    return told;
}

// Reads each modal window once it shows, then cancels it.
class ReadEachModal : public platform::ui::ModalObserver
{
public:
    explicit ReadEachModal(platform::x11::X11Display& display) : m_display(display) {}
    bool ModalReady(platform::ui::ShownModal&, HWND window, const std::function<void(int)>& end) override
    {
        platform::ui::PresentDamage();
        auto* x = static_cast<::Display*>(m_display.Connection());
        XSync(x, False);
        told.push_back(Read(x, m_display.XWindowOf(window)));
        end(IDCANCEL);
        return true;
    }
    void ModalEnded(const platform::ui::ShownModal&) override {}

    std::vector<Told> told;

private:
    platform::x11::X11Display& m_display;
};

using WindowHintsOnX = MainFrameOnX;

TEST_F(WindowHintsOnX, EachKindOfWindowIsTrovsInOneGroupWithTheProgramsIconAndModalOnesKeepTheirSize)
{
    const Told main = Read(m_x, display->XWindowOf(m_frame->m_hWnd));
    EXPECT_EQ(main.wmClass, std::string("trov\0Trov\0", 10));
    EXPECT_NE(main.group, 0u);
    EXPECT_NE(main.group, display->XWindowOf(m_frame->m_hWnd)) << "the leader is no window that shows";
    ASSERT_GE(main.firstIcon.size(), 2u);
    EXPECT_EQ(main.firstIcon[0], 32u);
    EXPECT_EQ(main.firstIcon[1], 32u);
    EXPECT_EQ(main.functions, kMove | kClose | kResize | kMinimize | kMaximize);
    EXPECT_EQ(main.sizes.flags & (PMinSize | PMaxSize), PMinSize);
    EXPECT_EQ(CSize(main.sizes.min_width, main.sizes.min_height), CSize(650, 480));

    const struct {
        const char* kind;
        std::function<void()> open;
    } cases[] = {
        {"run-time dialog (About)", [] { theApp.OnCmdMsg(ID_APP_ABOUT, 0, nullptr, nullptr); }},
        {"resource dialog (Preferences)", [this] { m_frame->SendMessage(WM_COMMAND, ID_PREFERENCES); }},
        {"message box", [] { AfxMessageBox("Remove the run from the catalogue?", MB_YESNO); }},
        {"common dialog (open a file)",
         [this] {
             CFileDialog open(TRUE, "drk", nullptr, OFN_FILEMUSTEXIST, "Run files (*.drk)|*.drk||", m_frame);
             open.DoModal();
         }},
    };
    ReadEachModal reader(*display);
    platform::ui::ModalObserver* before = platform::ui::CurrentModalObserver();
    platform::ui::SetModalObserver(&reader);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        reader.told.clear();
        c.open();
        PumpFor(50ms);
        ASSERT_EQ(reader.told.size(), 1u);
        const Told& modal = reader.told.front();
        EXPECT_EQ(modal.wmClass, main.wmClass);
        EXPECT_EQ(modal.group, main.group);
        EXPECT_EQ(modal.firstIcon, main.firstIcon);
        EXPECT_EQ(modal.functions, kMove | kClose);
        EXPECT_EQ(modal.sizes.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
        EXPECT_EQ(CSize(modal.sizes.min_width, modal.sizes.min_height), modal.size);
        EXPECT_EQ(CSize(modal.sizes.max_width, modal.sizes.max_height), modal.size);
    }
    platform::ui::SetModalObserver(before);
}

}  // namespace
