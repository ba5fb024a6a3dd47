// Menus from the resource table: popup menus answered by the script, command-UI updates on
// WM_INITMENUPOPUP, the menu bar, accelerators and strings.

#include <gtest/gtest.h>

#include <functional>

#include "platform/display/TestSession.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CComboBox.h"
#include "tests/platform/ui/resources/TestIds.h"
#include "tests/support/KeysField.h"

void RegisterTestResources();

using platform::headless::TestSession;
using trov::test::KeysField;

namespace {

class RunsWindow : public CWnd {
public:
    std::vector<UINT> commands;
    int initMenus = 0;
    int initPopups = 0;
    int loops = 0;  // WM_ENTERMENULOOP and WM_EXITMENULOOP
    BOOL canDelete = FALSE;

protected:
    afx_msg void OnRunCommand(UINT id) { commands.push_back(id); }
    afx_msg void OnInitMenu(CMenu*) { ++initMenus; }
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT, BOOL)
    {
        ++initPopups;
        platform::ui::UpdateMenuCommandUI(this, popup, TRUE);
    }
    afx_msg LRESULT OnMenuLoop(WPARAM, LPARAM) { return ++loops, 0; }
    afx_msg void OnUpdateDelete(CCmdUI* ui) { ui->Enable(canDelete); }
    afx_msg void OnUpdateZoomOut(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RunsWindow, CWnd)
    ON_COMMAND_RANGE(IDM_OPEN, IDM_ZOOM_OUT, OnRunCommand)
    ON_WM_INITMENU()
    ON_WM_INITMENUPOPUP()
    ON_UPDATE_COMMAND_UI(IDM_DELETE, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(IDM_ZOOM_OUT, OnUpdateZoomOut)
    ON_MESSAGE(WM_ENTERMENULOOP, OnMenuLoop)
    ON_MESSAGE(WM_EXITMENULOOP, OnMenuLoop)
END_MESSAGE_MAP()

struct MenuTest : ::testing::Test {
    MenuTest()
    {
        RegisterTestResources();
        window.CreateEx(0, "AfxWnd", "Runs", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
    }
    ~MenuTest() override { window.DestroyWindow(); }
    TestSession session;
    CWinApp app{"Trov"};
    RunsWindow window;
};

}  // namespace

TEST_F(MenuTest, PopupMenuChoiceIsRoutedAndDisabledItemsCannotBeChosen)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_RUNS));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 4u);
    EXPECT_EQ(popup->GetMenuItemID(1), 0u);                       // the separator
    EXPECT_EQ(popup->GetMenuItemID(3), static_cast<UINT>(-1));    // the Zoom popup

    session.Script().ExpectPopupMenu().Answer(IDM_ZOOM_IN);
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 120, 130, &window));
    session.Pump();
    EXPECT_EQ(window.commands, std::vector<UINT>{IDM_ZOOM_IN});
    EXPECT_EQ(window.initMenus, 1);
    ASSERT_FALSE(session.Shown().empty());
    EXPECT_EQ(session.Shown().back().buttons, (std::vector<std::string>{"&Open\tCtrl+O", "&Delete", "&Zoom"}));

    // Delete is grayed until the command route enables it; Zoom out's handler keeps it disabled.
    session.Script().ExpectPopupMenu().Answer(IDM_DELETE);
    session.Script().ExpectPopupMenu().Answer(IDM_ZOOM_OUT);
    EXPECT_FALSE(popup->TrackPopupMenu(0, 120, 130, &window));
    EXPECT_FALSE(popup->TrackPopupMenu(0, 120, 130, &window));
    window.canDelete = TRUE;
    session.Script().ExpectPopupMenu().Answer(IDM_DELETE);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 120, 130, &window), static_cast<BOOL>(IDM_DELETE));
    session.Pump();
    EXPECT_EQ(window.commands, std::vector<UINT>{IDM_ZOOM_IN}) << "TPM_RETURNCMD sends nothing";
    EXPECT_EQ(popup->GetMenuState(IDM_DELETE, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(MenuTest, NoNotifyKeepsTheOwnerOutOfTheLoopAndReturnCmdHandsTheChoiceBack)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_RUNS));
    CMenu* popup = menu.GetSubMenu(0);
    struct Case {
        UINT flags;
        BOOL result;
        bool command, notified;
    };
    const Case cases[] = {
        {0, TRUE, true, true},
        {TPM_RETURNCMD, IDM_ZOOM_IN, false, true},
        {TPM_NONOTIFY, TRUE, true, false},
        {TPM_NONOTIFY | TPM_RETURNCMD, IDM_ZOOM_IN, false, false},
    };
    for (const Case& c : cases) {
        window.commands.clear();
        window.initMenus = window.initPopups = window.loops = 0;
        session.Script().ExpectPopupMenu().Answer(IDM_ZOOM_IN);  // in the nested Zoom popup
        EXPECT_EQ(popup->TrackPopupMenu(c.flags, 120, 130, &window), c.result) << c.flags;
        session.Pump();
        EXPECT_EQ(window.commands, c.command ? std::vector<UINT>{IDM_ZOOM_IN} : std::vector<UINT>{}) << c.flags;
        EXPECT_EQ(window.initMenus, c.notified ? 1 : 0) << c.flags;
        EXPECT_EQ(window.initPopups, c.notified ? 2 : 0) << c.flags << ": the popup and the Zoom popup";
        EXPECT_EQ(window.loops, c.notified ? 2 : 0) << c.flags;
    }
}

TEST_F(MenuTest, MenuBarTakesItsBandAndOpensItsPopupOnAClick)
{
    CRect before;
    window.GetClientRect(&before);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_RUNS));
    ASSERT_TRUE(window.SetMenu(&menu));
    menu.Detach();  // the window's menu now: it goes with the window
    CRect after;
    window.GetClientRect(&after);
    EXPECT_EQ(before.Height() - after.Height(), GetSystemMetrics(SM_CYMENU) + 1);

    session.Script().ExpectPopupMenu().Answer(IDM_OPEN);
    session.Click(window.m_hWnd, CPoint(10, -5));  // on "&Run", above the client area
    EXPECT_EQ(window.commands, std::vector<UINT>{IDM_OPEN});
    EXPECT_EQ(window.initMenus, 1);
    HMENU bar = ::GetMenu(window.m_hWnd);
    window.DestroyWindow();
    EXPECT_FALSE(::IsMenu(bar));
}

namespace {

// Keys as the X display sends them: an event carries the modifiers held before it, so Alt's own
// press comes without Alt and its release with it. GrabElsewhere: another client took the keys
// or the pointer for a while (the display's notice of it).
struct Stroke {
    UINT vk;
    const char* text = "";
    bool alt = false;
    enum { Tap, Press, Release, GrabElsewhere } kind = Tap;
};
constexpr Stroke kAltPress{VK_LMENU, "", false, Stroke::Press};
constexpr Stroke kAltRelease{VK_LMENU, "", true, Stroke::Release};
constexpr Stroke kGrabElsewhere{0, "", false, Stroke::GrabElsewhere};
Stroke Tap(UINT vk, const char* text = "") { return {vk, text}; }
Stroke WithAlt(UINT vk, const char* text = "") { return {vk, text, true}; }
Stroke Press(UINT vk) { return {vk, "", false, Stroke::Press}; }
Stroke Release(UINT vk) { return {vk, "", false, Stroke::Release}; }

// The modifier a key of the left hand holds down; null for other keys.
bool* ModifierOf(platform::ui::Modifiers& mods, UINT vk)
{
    return vk == VK_LSHIFT     ? &mods.shift
           : vk == VK_LCONTROL ? &mods.control
           : vk == VK_LMENU    ? &mods.alt
                               : nullptr;
}

void Queue(const std::vector<Stroke>& strokes)
{
    platform::ui::Modifiers held;
    for (const Stroke& s : strokes) {
        if (s.kind == Stroke::GrabElsewhere) {
            platform::ui::QueueGrabElsewhere();
            continue;
        }
        bool* modifier = ModifierOf(held, s.vk);
        auto carried = [&] {
            platform::ui::Modifiers mods = held;
            mods.alt = mods.alt || s.alt;
            return mods;
        };
        if (s.kind != Stroke::Release) {
            platform::ui::QueueKey(s.vk, true, s.text, carried());
            if (modifier)
                *modifier = true;
        }
        if (s.kind != Stroke::Press) {
            platform::ui::QueueKey(s.vk, false, {}, carried());
            if (modifier)
                *modifier = false;
        }
    }
}

// A bar of three titles in the window, and a child of it to hold the focus.
struct MenuBarKeys : MenuTest {
    MenuBarKeys()
    {
        HMENU bar = ::CreateMenu();
        const std::pair<const char*, std::vector<std::pair<const char*, UINT>>> titles[] = {
            {"&File", {{"&Open", IDM_OPEN}, {"E&xit", IDM_DELETE}}},
            {"&Edit", {{"&Copy", IDM_ZOOM_IN}}},
            {"&View", {{"&Zoom", IDM_ZOOM_IN}}},
        };
        for (const auto& [title, items] : titles) {
            HMENU popup = ::CreatePopupMenu();
            for (const auto& [text, id] : items)
                ::AppendMenu(popup, MF_STRING, id, text);
            ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
        }
        ::SetMenu(window.m_hWnd, bar);
        window.canDelete = TRUE;
        field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 100), &window, 1);
    }
    // The first item of each menu shown, in turn, from the one at index from of the session's.
    std::vector<std::string> MenusShown(size_t from = 0) const
    {
        std::vector<std::string> firsts;
        for (size_t i = from; i < session.Shown().size(); ++i)
            firsts.push_back(session.Shown()[i].buttons.empty() ? "" : session.Shown()[i].buttons.front());
        return firsts;
    }
    // Keys queued with the focus in the child, after what comes first (a click), and taken in one
    // pump: the menus they show, by their first items, and the keys the child gets.
    struct ChildKeysCase {
        const char* what;
        std::vector<Stroke> keys;
        std::vector<std::string> menus;
        std::vector<UINT> childKeys;
    };
    void ExpectChildKeys(const ChildKeysCase& c, const std::function<void()>& first = nullptr)
    {
        SCOPED_TRACE(c.what);
        const size_t shownBefore = session.Shown().size();
        field.keys.clear();
        ::SetFocus(field.m_hWnd);
        if (first)
            first();
        Queue(c.keys);
        session.Pump();
        EXPECT_EQ(MenusShown(shownBefore), c.menus);
        EXPECT_EQ(field.keys, c.childKeys);
        EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{}) << "a menu stayed open";
    }
    KeysField field;
};

}  // namespace

// The bar answers the keyboard wherever the focus is in its window; the keys that leave it, and
// those after, go where the focus is.
TEST_F(MenuBarKeys, KeysReachTheBarFromTheFrameAndFromAChild)
{
    const Stroke down = Tap(VK_DOWN), escape = Tap(VK_ESCAPE), f10 = Tap(VK_F10), right = Tap(VK_RIGHT),
                 left = Tap(VK_LEFT), altDown = kAltPress, altUp = kAltRelease;
    struct Case {
        const char* what;
        bool onChild;
        std::vector<Stroke> keys;
        std::vector<std::string> menus;  // shown, by their first items
        std::vector<UINT> childKeys;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"F10 on the frame, then Down", false, {f10, down, escape, escape}, {"&Open"}, {}, {}},
        {"F10 on a child, then Down", true, {f10, down, escape, escape}, {"&Open"}, {}, {}},
        {"Alt alone on the frame, then Down", false, {altDown, altUp, down, escape, escape}, {"&Open"}, {},
         {}},
        {"Alt alone on a child, then Down", true, {altDown, altUp, down, escape, escape}, {"&Open"}, {}, {}},
        {"Alt, then a title's letter", true, {altDown, altUp, Tap('E', "e"), escape, escape}, {"&Copy"}, {},
         {}},
        {"Alt+letter", true, {altDown, WithAlt('V', "v"), altUp, escape, escape}, {"&Zoom"}, {}, {}},
        {"Alt+letter on the frame", false, {altDown, WithAlt('E', "e"), altUp, escape, escape}, {"&Copy"}, {},
         {}},
        {"Alt+letter no title has", true, {altDown, WithAlt('Q', "q"), altUp, down}, {}, {VK_DOWN}, {}},
        {"Right and Left in an open menu", true, {f10, down, right, right, left, escape, escape},
         {"&Open", "&Copy", "&Zoom", "&Copy"}, {}, {}},
        {"Left from the first title's menu goes round", true,
         {altDown, WithAlt('F', "f"), altUp, left, escape, escape}, {"&Open", "&Zoom"}, {}, {}},
        {"Right and Left along the selected titles", true, {f10, right, right, left, down, escape, escape},
         {"&Copy"}, {}, {}},
        {"Escape leaves the bar", true, {f10, escape, down}, {}, {VK_DOWN}, {}},
        {"Escape in a menu goes back to its title", true, {f10, down, escape, down, escape, escape, down},
         {"&Open", "&Open"}, {VK_DOWN}, {}},
        {"Alt again leaves the bar", true, {altDown, altUp, altDown, altUp, down}, {}, {VK_DOWN}, {}},
        {"the Alt that closes a menu selects nothing", true,
         {altDown, WithAlt('F', "f"), altUp, altDown, altUp, down}, {"&Open"}, {VK_DOWN}, {}},
        {"Alt, F, X chooses the item", true, {altDown, altUp, Tap('F', "f"), Tap('X', "x")}, {"&Open"}, {},
         {IDM_DELETE}},
        {"Return on an item chooses it", true, {f10, Tap(VK_RETURN), Tap(VK_RETURN)}, {"&Open"}, {},
         {IDM_OPEN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shownBefore = session.Shown().size();
        field.keys.clear();
        window.commands.clear();
        ::SetFocus(c.onChild ? field.m_hWnd : window.m_hWnd);
        Queue(c.keys);
        session.Pump();
        EXPECT_EQ(MenusShown(shownBefore), c.menus);
        EXPECT_EQ(field.keys, c.childKeys);
        EXPECT_EQ(window.commands, c.commands);
        EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{}) << "a menu stayed open";
        EXPECT_EQ(::GetFocus(), c.onChild ? field.m_hWnd : window.m_hWnd) << "the focus stays where it was";
    }
}

// A menu a click opened answers the keys too: Left and Right move to the neighbouring title's
// menu, and Escape goes back to the title, whose menu Down opens again; a second Escape leaves the
// bar.
TEST_F(MenuBarKeys, AMenuOpenedByAClickTakesTheKeys)
{
    const ChildKeysCase cases[] = {
        {"Escape", {Tap(VK_ESCAPE), Tap(VK_DOWN), Tap(VK_ESCAPE), Tap(VK_ESCAPE), Tap(VK_DOWN)}, {"&Open", "&Open"},
         {VK_DOWN}},
        {"Right, then Escape",
         {Tap(VK_RIGHT), Tap(VK_ESCAPE), Tap(VK_DOWN), Tap(VK_ESCAPE), Tap(VK_ESCAPE), Tap(VK_DOWN)},
         {"&Open", "&Copy", "&Copy"}, {VK_DOWN}},
    };
    auto clickFile = [&] {
        POINT title{10, -5};  // above the client area: File on the bar
        ::ClientToScreen(window.m_hWnd, &title);
        platform::ui::QueueMouseButton(title, platform::ui::MouseButton::Left, true);
        platform::ui::QueueMouseButton(title, platform::ui::MouseButton::Left, false);
    };
    for (const ChildKeysCase& c : cases)
        ExpectChildKeys(c, clickFile);
}

// Alt held for a key of a control is no menu key: Alt+Down opens a combo box's list, Alt with a
// click is a click, nor is an Alt that went down while the user was in another program; and a
// window that a modal loop disabled opens no menu.
TEST_F(MenuBarKeys, AltForAControlOrAClickAndADisabledWindowSelectNoTitle)
{
    CComboBox combo;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
    ASSERT_TRUE(combo.Create(style, CRect(10, 120, 150, 220), &window, 2));
    combo.AddString("Pomona");
    ::SetFocus(combo.m_hWnd);
    Queue({kAltPress, WithAlt(VK_DOWN), kAltRelease, Tap(VK_DOWN)});
    session.Pump();
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(MenusShown(), std::vector<std::string>{});
    Queue({Tap(VK_ESCAPE)});
    session.Pump();
    EXPECT_FALSE(combo.GetDroppedState());

    ::SetFocus(field.m_hWnd);
    POINT at{20, 20};
    ::ClientToScreen(field.m_hWnd, &at);
    platform::ui::Modifiers alt;
    alt.alt = true;
    Queue({kAltPress});
    platform::ui::QueueMouseButton(at, platform::ui::MouseButton::Left, true, alt);
    platform::ui::QueueMouseButton(at, platform::ui::MouseButton::Left, false, alt);
    Queue({kAltRelease, Tap(VK_DOWN)});
    session.Pump();
    EXPECT_EQ(MenusShown(), std::vector<std::string>{});
    EXPECT_EQ(field.keys, std::vector<UINT>{VK_DOWN});

    // Alt pressed, another program's window activated and ours again: the release that comes
    // back is no menu key.
    Queue({kAltPress});
    session.Pump();
    session.ActivateApp(false);
    session.ActivateApp(true);
    Queue({kAltRelease, Tap(VK_DOWN)});
    session.Pump();
    EXPECT_EQ(MenusShown(), std::vector<std::string>{});
    EXPECT_EQ(field.keys, (std::vector<UINT>{VK_DOWN, VK_DOWN}));

    window.EnableWindow(FALSE);
    window.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'f');
    window.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    session.Pump();
    EXPECT_EQ(MenusShown(), std::vector<std::string>{});
    window.EnableWindow(TRUE);
    combo.DestroyWindow();
}

// Only an Alt pressed with neither Ctrl nor Shift and released with no key or other client's grab
// between selects the bar: after a chord, a layout switch (Shift+Alt) or a window manager's Alt
// combination the next keys go to the focus. The whole sequence waits in the queue before any of
// it is taken, as a batch read from the server does.
TEST_F(MenuBarKeys, OnlyALoneAltSelectsTheBar)
{
    const Stroke ctrlDown = Press(VK_LCONTROL), ctrlUp = Release(VK_LCONTROL), shiftDown = Press(VK_LSHIFT),
                 shiftUp = Release(VK_LSHIFT), down = Tap(VK_DOWN), escape = Tap(VK_ESCAPE);
    const ChildKeysCase cases[] = {
        {"Ctrl held, Alt tapped, then Down", {ctrlDown, kAltPress, kAltRelease, ctrlUp, down}, {},
         {VK_CONTROL, VK_DOWN}},
        {"Ctrl+Alt with Ctrl let go first", {ctrlDown, kAltPress, ctrlUp, kAltRelease, down}, {},
         {VK_CONTROL, VK_DOWN}},
        {"Ctrl held, Alt tapped, then a title's letter",
         {ctrlDown, kAltPress, kAltRelease, ctrlUp, Tap('F', "f")}, {}, {VK_CONTROL, 'F'}},
        {"Shift held, Alt tapped", {shiftDown, kAltPress, kAltRelease, shiftUp, down}, {}, {VK_SHIFT, VK_DOWN}},
        {"Ctrl tapped while Alt is held", {kAltPress, Tap(VK_LCONTROL), kAltRelease, down}, {}, {VK_DOWN}},
        {"Shift tapped while Alt is held", {kAltPress, Tap(VK_LSHIFT), kAltRelease, down}, {}, {VK_DOWN}},
        {"another client's grab between Alt's press and release", {kAltPress, kGrabElsewhere, kAltRelease, down},
         {}, {VK_DOWN}},
        {"a lone Alt after a chord",
         {ctrlDown, kAltPress, kAltRelease, ctrlUp, kAltPress, kAltRelease, down, escape, escape}, {"&Open"},
         {VK_CONTROL}},
        {"a lone Alt after a grab",
         {kAltPress, kGrabElsewhere, kAltRelease, kAltPress, kAltRelease, down, escape, escape}, {"&Open"}, {}},
    };
    for (const ChildKeysCase& c : cases)
        ExpectChildKeys(c);
}

// Keys waiting before the menu opens reach it as a user's would while it shows.
TEST_F(MenuTest, KeysChooseOnlyWhatCanBeChosen)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_RUNS));
    CMenu* popup = menu.GetSubMenu(0);
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        BOOL result;
    };
    const Case cases[] = {
        {"Enter on an item", {VK_DOWN, VK_RETURN}, IDM_OPEN},
        {"Enter on a grayed item closes the menu", {VK_DOWN, VK_DOWN, VK_RETURN}, 0},
        {"Right on a command opens nothing and chooses nothing", {VK_DOWN, VK_RIGHT, VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        for (UINT key : c.keys) {
            platform::ui::QueueKey(key, true);
            platform::ui::QueueKey(key, false);
        }
        EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 120, 130, &window), c.result) << c.what;
        EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{}) << c.what << ": the menu stayed open";
    }
}

// With a bar menu open, a click on another title of the bar opens that title's menu; a click on
// the open title only closes it.
TEST_F(MenuTest, AClickOnAnotherBarTitleSwitchesMenus)
{
    HMENU bar = ::CreateMenu(), first = ::CreatePopupMenu(), second = ::CreatePopupMenu();
    ::AppendMenu(first, MF_STRING, IDM_OPEN, "&Open");
    ::AppendMenu(second, MF_STRING, IDM_ZOOM_IN, "Zoom &in");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(first), "&First");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(second), "&Second");
    ASSERT_TRUE(::SetMenu(window.m_hWnd, bar));
    auto click = [&](int x) {
        POINT at{x, -5};  // above the client area: the bar
        ::ClientToScreen(window.m_hWnd, &at);
        platform::ui::QueueMouseButton(at, platform::ui::MouseButton::Left, true);
        platform::ui::QueueMouseButton(at, platform::ui::MouseButton::Left, false);
    };

    click(10);  // First
    click(60);  // Second, while First is open
    session.Script().ExpectPopupMenu().Answer(IDM_ZOOM_IN);
    session.Pump();
    EXPECT_EQ(window.commands, std::vector<UINT>{IDM_ZOOM_IN});
    ASSERT_EQ(session.Shown().size(), 2u);
    EXPECT_EQ(session.Shown()[0].buttons, std::vector<std::string>{"&Open"});
    EXPECT_EQ(session.Shown()[1].buttons, std::vector<std::string>{"Zoom &in"});

    click(10);
    click(16);  // First again (not so near as to be a double click): closed, not opened anew
    session.Pump();
    EXPECT_EQ(session.Shown().size(), 3u);
    EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{});

    // A title pressed again soon after its menu was used, where a double click would be, opens
    // the menu again: the second press is never lost.
    session.Script().ExpectPopupMenu().Answer(IDM_OPEN);
    click(10);
    session.Pump();
    session.Script().ExpectPopupMenu().Answer(IDM_OPEN);
    click(10);
    session.Pump();
    EXPECT_EQ(window.commands, (std::vector<UINT>{IDM_ZOOM_IN, IDM_OPEN, IDM_OPEN}));
    EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{});
}

TEST_F(MenuTest, AcceleratorsAndStringsComeFromTheTable)
{
    HACCEL keys = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_RUNS));
    ASSERT_NE(keys, nullptr);
    MSG f5{window.m_hWnd, WM_KEYDOWN, 0x74, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(window.m_hWnd, keys, &f5), 1);
    MSG plainO{window.m_hWnd, WM_KEYDOWN, 'O', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(window.m_hWnd, keys, &plainO), 0) << "Ctrl is not down";
    EXPECT_EQ(window.commands, std::vector<UINT>{IDM_ZOOM_IN});
    DestroyAcceleratorTable(keys);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(999)), nullptr);

    char text[64];
    EXPECT_EQ(LoadString(nullptr, IDS_GREETING, text, sizeof text), 16);
    EXPECT_STREQ(text, "Ready, \"set\", go");
    CString prompt;
    EXPECT_TRUE(prompt.LoadString(0xF110));  // the layer's own strings are there too
    EXPECT_EQ(prompt, "Please enter an integer.");
    EXPECT_FALSE(prompt.LoadString(12345));
}

// From the keyboard, a submenu opens with its first item that can be chosen selected, and Home
// and End select the first and the last such item, past separators and grayed items.
TEST_F(MenuTest, KeysSelectTheFirstAndLastItemsThatCanBeChosen)
{
    HMENU menu = ::CreatePopupMenu(), zoom = ::CreatePopupMenu();
    ::AppendMenu(zoom, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(zoom, MF_STRING | MF_GRAYED, 21, "&Fit");
    ::AppendMenu(zoom, MF_STRING, 22, "Zoom &in");
    ::AppendMenu(zoom, MF_STRING, 23, "Zoom &out");
    ::AppendMenu(zoom, MF_STRING | MF_GRAYED, 24, "&Reset");
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(menu, MF_STRING | MF_GRAYED, 1, "&Open");
    ::AppendMenu(menu, MF_STRING, 2, "&Copy");
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), "&Zoom");
    ::AppendMenu(menu, MF_STRING, 3, "&Paste");
    ::AppendMenu(menu, MF_STRING | MF_GRAYED, 4, "P&rint");
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    const Stroke down = Tap(VK_DOWN), right = Tap(VK_RIGHT), enter = Tap(VK_RETURN);
    const struct {
        const char* what;
        std::vector<Stroke> keys;
        BOOL result;
    } cases[] = {
        {"Home", {Tap(VK_UP), Tap(VK_HOME), enter}, 2},
        {"End", {down, Tap(VK_END), enter}, 3},
        {"Right into the submenu", {down, down, down, right, enter}, 22},
        {"Return into the submenu", {down, down, down, enter, enter}, 22},
        {"the submenu's letter", {Tap('Z', "z"), enter}, 22},
        {"End in the submenu", {down, down, down, right, Tap(VK_END), enter}, 23},
        {"Home in the submenu", {down, down, down, right, Tap(VK_END), Tap(VK_HOME), enter}, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Queue(c.keys);
        // TPM_NONOTIFY: the items keep the states given here.
        const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY;
        EXPECT_EQ(::TrackPopupMenu(menu, flags, 120, 130, 0, window.m_hWnd, nullptr), c.result);
        EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{}) << "the menu stayed open";
    }
    ::DestroyMenu(menu);
}
