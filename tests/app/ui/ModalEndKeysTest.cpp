// After every modal window of the program closes, by each way it has (its buttons, Escape where it
// answers it, the window manager's close), the main window is active again with the focus on the
// control that had it, so that a key typed next acts there. The program runs in this process; its
// modal windows open by keys queued one event at a time, as the X display sends them, and close by
// the input that the script queues once they are ready, followed at once by that next key.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/ui/HistogramBars.h"
#include "tests/app/ui/MainFrameInProcess.h"

namespace trov::test {
namespace {

using Script = platform::headless::ModalScript;
using Action = std::function<void(platform::ui::DialogDriver&)>;

enum class Way { Button, Escape, WindowManager };

// A way to close, with the button it clicks (0 for a message box: Return presses its focused one).
struct Closing {
    Way way;
    int button = 0;
};

std::string NameOf(const Closing& c)
{
    switch (c.way) {
    case Way::Button: return "the button " + std::to_string(c.button);
    case Way::Escape: return "Escape";
    case Way::WindowManager: return "the window manager's close";
    }
    return {};
}

void PrintTo(const Closing& c, std::ostream* os) { *os << NameOf(c); }

void Queue(UINT vk, bool down, bool alt = false, std::string text = {})
{
    platform::ui::Modifiers mods;
    mods.alt = alt;
    platform::ui::QueueKey(vk, down, std::move(text), mods);
}

void Tap(UINT vk)
{
    const bool letter = vk >= 'A' && vk <= 'Z';
    Queue(vk, true, false, letter ? std::string(1, static_cast<char>(vk - 'A' + 'a')) : std::string());
    Queue(vk, false);
}

// Alt with a menu title's letter, then keys in the menu that opens.
void Menu(char title, std::initializer_list<UINT> keys)
{
    Queue(VK_LMENU, true);
    Queue(static_cast<UINT>(title), true, true, std::string(1, static_cast<char>(title - 'A' + 'a')));
    Queue(static_cast<UINT>(title), false, true);
    Queue(VK_LMENU, false, true);
    for (UINT key : keys)
        Tap(key);
}

// A click on a window's middle as the pointer makes it: moved there, pressed, let go.
void QueueClick(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    const POINT centre = r.CenterPoint();
    platform::ui::QueueMouseMove(centre);
    platform::ui::QueueMouseButton(centre, platform::ui::MouseButton::Left, true);
    platform::ui::QueueMouseButton(centre, platform::ui::MouseButton::Left, false);
}

// The input that closes a modal window the given way, then the key typed next.
void QueueEnd(HWND window, const Closing& c, UINT next)
{
    switch (c.way) {
    case Way::Button:
        if (c.button)
            QueueClick(::GetDlgItem(window, c.button));
        else
            Tap(VK_RETURN);
        break;
    case Way::Escape: Tap(VK_ESCAPE); break;
    case Way::WindowManager: ::PostMessage(window, WM_CLOSE, 0, 0); break;
    }
    Tap(next);
}

Action Ending(const Closing& c, UINT next)
{
    return [c, next](platform::ui::DialogDriver& d) { QueueEnd(d.Window(), c, next); };
}

// A key that acts only in one control, and whether it did.
struct KeyInControl {
    UINT vk = 0;
    std::function<bool()> acted;
};

class ModalEnd : public MainFrameInProcess
{
protected:
    // The modal windows shown so far; a menu is a modal loop too, but of no window the user closes.
    size_t ModalWindowsShown() const
    {
        size_t count = 0;
        for (const platform::ui::ShownModal& shown : m_session.Shown())
            count += shown.kind != platform::ui::ModalKind::PopupMenu;
        return count;
    }
    // Home or End moves the analysis view's cursor, Down or Up a list's selection.
    KeyInControl KeyActingOnlyIn(HWND control) const
    {
        if (CView_Time* view = FirstAnalysisView(*m_frame); view && view->m_hWnd == control) {
            const float& cursor = m_frame->GetDocument()->GetViewSetProfile()->Cursor;
            const float after = cursor >= 1.0f ? 0.0f : 1.0f;
            return {after == 0.0f ? static_cast<UINT>(VK_HOME) : static_cast<UINT>(VK_END),
                    [&cursor, after] { return cursor == after; }};
        }
        auto selected = [control] {
            return static_cast<int>(::SendMessage(control, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
        };
        const int before = selected();
        const int after = before < 1 ? before + 1 : before - 1;
        return {before < 1 ? static_cast<UINT>(VK_DOWN) : static_cast<UINT>(VK_UP),
                [selected, after] { return selected() == after; }};
    }
    void ExpectTheKeyActedIn(HWND control, const KeyInControl& key)
    {
        EXPECT_EQ(::GetActiveWindow(), m_frame->m_hWnd) << "the main window is active again";
        EXPECT_EQ(::GetFocus(), control) << "the control that had the focus has it again";
        EXPECT_TRUE(key.acted()) << "the key typed after the closing acted in the control";
    }
};

// Where the keys are when a modal window opens.
enum class Place { RunManager, TestLoaded, AnalysisView };

// A kind of modal window: where it opens, the keys that open it, the script's expectations that
// close it the way given and then type the key given, and the buttons that close it.
struct ModalKind {
    const char* name;
    Place place;
    std::function<void()> open;
    std::function<void(Script&, const Closing&, UINT next)> expect;
    std::vector<int> buttons;
    size_t windows = 1;  // the modal windows it shows
};

void PrintTo(const ModalKind& kind, std::ostream* os) { *os << kind.name; }

// Preferences, its picture's file dialog closed the way asked, then Space on the focused "Choose
// Picture" opens that dialog again: Preferences had the keyboard back on its button. Escape closes
// the second file dialog and Preferences.
void ExpectPictureDialogInPreferences(Script& s, const Closing& c, UINT next)
{
    s.ExpectDialog(IDD_PREFERENCES,
                   [](platform::ui::DialogDriver& d) { QueueClick(d.Item(IDC_CHOOSE_PICTURE)); });
    s.ExpectFileDialog().Do(Ending(c, VK_SPACE));
    s.ExpectFileDialog().Do([next](platform::ui::DialogDriver&) {
        Tap(VK_ESCAPE);
        Tap(VK_ESCAPE);
        Tap(next);
    });
}

// The script's expectation of one modal window, ended the way given and followed by the key.
template <typename Expect>
auto One(Expect expect)
{
    return [expect](Script& s, const Closing& c, UINT next) { expect(s).Do(Ending(c, next)); };
}

auto OneDialog(int id)
{
    return [id](Script& s, const Closing& c, UINT next) { s.ExpectDialog(id, Ending(c, next)); };
}

const ModalKind kKinds[] = {
    {"AboutBox", Place::RunManager, [] { Menu('F', {VK_LEFT, 'A'}); },
     [](Script& s, const Closing& c, UINT next) {
         s.ExpectDialog(std::string(theApp.m_pszAppName), Ending(c, next));
     },
     {IDOK}},
    {"Preferences", Place::RunManager, [] { Menu('F', {'F'}); }, OneDialog(IDD_PREFERENCES),
     {IDOK, IDCANCEL}},
    // Options > Run information, eight items down past the separators.
    {"RunInformationEditor", Place::TestLoaded,
     [] { Menu('O', {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); },
     OneDialog(IDD_GENERAL_INFO), {IDOK, IDCANCEL}},
    // File > Download: no downloader in the program's folder.
    {"MessageBox", Place::RunManager, [] { Menu('F', {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); },
     One([](Script& s) -> auto& { return s.ExpectMessageBox("Download.exe"); }), {0}},
    {"PrintDialog", Place::AnalysisView, [] { Menu('F', {VK_RETURN}); },
     One([](Script& s) -> auto& { return s.ExpectPrintDialog(); }), {IDCANCEL}},
    {"PrinterSetup", Place::RunManager, [] { Menu('F', {VK_DOWN, VK_DOWN, VK_RETURN}); },
     One([](Script& s) -> auto& { return s.ExpectPrintDialog(); }), {IDOK, IDCANCEL}},
    // Data > Import test file.
    {"FileDialog", Place::RunManager, [] { Menu('D', {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); },
     One([](Script& s) -> auto& { return s.ExpectFileDialog(); }), {IDCANCEL}},
    {"FileDialogInPreferences", Place::RunManager, [] { Menu('F', {'F'}); }, ExpectPictureDialogInPreferences,
     {IDCANCEL}, 3},
};

class ModalEndKeys : public ModalEnd, public ::testing::WithParamInterface<ModalKind>
{
protected:
    // Starts the program and brings the keyboard where the modal window opens.
    void StartAt(Place place)
    {
        Start();
        if (place == Place::RunManager)
            return;
        m_session.Key(VK_DOWN);
        LoadByKey();
        if (place == Place::TestLoaded) {
            platform::ui::Modifiers control;
            control.control = true;
            m_session.Key(VK_F6, control);
        }
    }
};

TEST_P(ModalEndKeys, TheControlThatHadTheKeysHasThemAfterEachWayOfClosing)
{
    const ModalKind& kind = GetParam();
    StartAt(kind.place);
    const HWND focus = ::GetFocus();
    ASSERT_NE(focus, nullptr);
    std::vector<Closing> ways;
    for (int button : kind.buttons)
        ways.push_back({Way::Button, button});
    ways.push_back({Way::Escape});
    ways.push_back({Way::WindowManager});
    for (const Closing& closing : ways) {
        SCOPED_TRACE("closed by " + NameOf(closing));
        const size_t shown = ModalWindowsShown();
        const KeyInControl next = KeyActingOnlyIn(focus);
        kind.expect(m_session.Script(), closing, next.vk);
        kind.open();
        m_session.Pump();
        EXPECT_EQ(ModalWindowsShown(), shown + kind.windows);
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>{});
        ExpectTheKeyActedIn(focus, next);
        if (::GetFocus() != focus) {  // the next way starts where this one should have ended
            ::SetActiveWindow(m_frame->m_hWnd);
            ::SetFocus(focus);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ModalEndKeys, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<ModalKind>& info) { return info.param.name; });

// The first start asks for the preferences while the main window is not shown yet.
class FirstStartPreferencesEnd : public ModalEnd, public ::testing::WithParamInterface<Closing>
{
};

TEST_P(FirstStartPreferencesEnd, LeavesTheKeysToTheGrid)
{
    m_home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=0\r\n[Run]\r\nLength=1\r\n");
    m_session.Script().ExpectDialog(IDD_PREFERENCES, Ending(GetParam(), VK_DOWN));
    Start();
    EXPECT_EQ(ModalWindowsShown(), 1u);
    ExpectTheKeyActedIn(m_grid->m_hWnd,
                        {VK_DOWN, [this] { return m_grid->GetNextItem(-1, LVNI_SELECTED) == 1; }});
}

std::string TestNameOf(const ::testing::TestParamInfo<Closing>& info)
{
    switch (info.param.way) {
    case Way::Button: return info.param.button == IDOK ? "Ok" : "Cancel";
    case Way::Escape: return "Escape";
    case Way::WindowManager: return "WindowManagersClose";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(EveryWay, FirstStartPreferencesEnd,
                         ::testing::Values(Closing{Way::Button, IDOK}, Closing{Way::Button, IDCANCEL},
                                           Closing{Way::Escape}, Closing{Way::WindowManager}),
                         TestNameOf);

}  // namespace
}  // namespace trov::test
