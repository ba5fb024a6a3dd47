// The dialog manager and CDialog: a template dialog run modally and answered by the script,
// data exchange both ways, refused values with their prompts, keys, binary templates.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/display/TestSession.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "tests/platform/ui/resources/TestIds.h"
#include "tests/support/PngOnRequest.h"

void RegisterTestResources();

using platform::headless::TestSession;
using platform::ui::DialogDriver;

namespace {

class RaceDialog : public CDialog {
public:
    RaceDialog() : CDialog(IDD_RACE) {}
    int m_length = 400;
    CString m_driver = "Ann";

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_LENGTH, m_length);
        DDV_MinMaxInt(dx, m_length, 1, 2000);
        DDX_Text(dx, IDC_DRIVER, m_driver);
        DDV_MaxChars(dx, m_driver, 10);
    }
};

struct DialogTest : ::testing::Test {
    DialogTest()
    {
        RegisterTestResources();
        // A field that only keeps its text: enough for the dialog manager and data exchange.
        WNDCLASS wc{};
        wc.lpfnWndProc = &::DefWindowProc;
        wc.lpszClassName = "TrovTestField";
        RegisterClass(&wc);
        main.CreateEx(0, "AfxWnd", "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
        app.m_pMainWnd = &main;
    }
    ~DialogTest() override
    {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    TestSession session;
    CWinApp app{"Trov"};
    CWnd main;
};

}  // namespace

TEST_F(DialogTest, ModalDialogExchangesDataBothWaysAndRefusesBadValues)
{
    RaceDialog dialog;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_LENGTH), "400");  // OnInitDialog filled the fields
        EXPECT_EQ(d.Text(IDC_DRIVER), "Ann");
        EXPECT_EQ(GetFocus(), d.Item(IDC_LENGTH)) << "the first tab stop";
        EXPECT_FALSE(main.IsWindowEnabled());
        d.SetText(IDC_LENGTH, "fast");
        d.Ok();
        EXPECT_TRUE(d.IsOpen());
        d.SetText(IDC_LENGTH, "5000");
        d.Ok();
        EXPECT_TRUE(d.IsOpen());
        d.SetText(IDC_LENGTH, "660");
        d.SetText(IDC_DRIVER, "Bo");
        d.Ok();
    });
    session.Script().ExpectMessageBox("Please enter an integer.").Answer(IDOK);
    session.Script().ExpectMessageBox("Please enter an integer between 1 and 2000.").Answer(IDOK);

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_length, 660);
    EXPECT_EQ(dialog.m_driver, "Bo");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());
    ASSERT_EQ(session.Shown().size(), 3u);
    EXPECT_EQ(session.Shown()[2].kind, platform::ui::ModalKind::Dialog);
    EXPECT_EQ(session.Shown()[2].caption, "Race");
    EXPECT_EQ(session.Shown()[2].result, IDOK);
}

// A box or dialog opened without an owner from inside a modal dialog belongs to that dialog: the
// dialog takes no input until it is answered, and gets it back afterwards.
TEST_F(DialogTest, ABoxOrDialogAskedFromADialogDisablesThatDialog)
{
    RaceDialog outer;
    RaceDialog inner;
    HWND outerWindow = nullptr;
    std::vector<HWND> owners;
    std::vector<bool> outerEnabled;
    auto note = [&](HWND window) {
        owners.push_back(::GetWindow(window, GW_OWNER));
        outerEnabled.push_back(::IsWindowEnabled(outerWindow) != FALSE);
    };
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        outerWindow = d.Window();
        session.Script().ExpectMessageBox("Apply?").Do([&](DialogDriver& box) {
            note(box.Window());
            session.Key(VK_RETURN);
        });
        EXPECT_EQ(AfxMessageBox("Apply?", MB_YESNO), IDYES);
        EXPECT_TRUE(::IsWindowEnabled(outerWindow));
        session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& second) {
            note(second.Window());
            second.Cancel();
        });
        EXPECT_EQ(inner.DoModal(), IDCANCEL);
        EXPECT_TRUE(::IsWindowEnabled(outerWindow));
        d.Cancel();
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(owners, (std::vector<HWND>{outerWindow, outerWindow}));
    EXPECT_EQ(outerEnabled, (std::vector<bool>{false, false}));
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_TRUE(session.Script().Failures().empty());
}

// A box asked from a modal dialog belongs to that dialog even when another window of the main
// window's, shown and enabled, lies above it: the dialog takes no input until the box is
// answered. The main window's window to answer (what a second start brings to the front) is the
// dialog, then the box.
TEST_F(DialogTest, ABoxAskedFromADialogBelongsToItWhateverLiesAboveIt)
{
    RaceDialog dialog;
    CWnd tool;
    HWND dialogWindow = nullptr, toAnswerBefore = nullptr, toAnswerDuring = nullptr, boxWindow = nullptr;
    HWND boxOwner = nullptr;
    bool dialogEnabled = true;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        dialogWindow = d.Window();
        tool.CreateEx(WS_EX_TOOLWINDOW, "AfxWnd", "tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 10, 120, 80,
                      main.m_hWnd, nullptr);
        ::SetWindowPos(tool.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_EQ(::GetTopWindow(nullptr), tool.m_hWnd);
        toAnswerBefore = platform::ui::WindowToAnswer(main.m_hWnd);
        session.Script().ExpectMessageBox("Apply?").Do([&](DialogDriver& box) {
            boxWindow = box.Window();
            boxOwner = ::GetWindow(box.Window(), GW_OWNER);
            dialogEnabled = ::IsWindowEnabled(dialogWindow) != FALSE;
            toAnswerDuring = platform::ui::WindowToAnswer(main.m_hWnd);
            session.Key(VK_RETURN);
        });
        EXPECT_EQ(AfxMessageBox("Apply?", MB_YESNO), IDYES);
        EXPECT_TRUE(::IsWindowEnabled(dialogWindow));
        EXPECT_TRUE(tool.IsWindowEnabled());
        tool.DestroyWindow();
        d.Cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(toAnswerBefore, dialogWindow);
    EXPECT_EQ(boxOwner, dialogWindow);
    EXPECT_FALSE(dialogEnabled);
    EXPECT_EQ(toAnswerDuring, boxWindow);
    EXPECT_EQ(platform::ui::WindowToAnswer(main.m_hWnd), main.m_hWnd);
    EXPECT_TRUE(session.Script().Failures().empty());
}

// Whatever answers a box or a dialog, a key or the mouse, the keyboard comes back to the control
// of the dialog that had it; not to one that no longer shows.
TEST_F(DialogTest, TheKeyboardComesBackToTheControlThatHadItAfterEveryAnswer)
{
    HWND field = nullptr;
    const auto clickOk = [&](DialogDriver& box) {
        CRect client;
        ::GetClientRect(box.Window(), &client);
        session.Click(box.Window(), CPoint(client.CenterPoint().x, client.bottom - 12 - 23 / 2));
    };
    struct Case {
        const char* how;
        std::function<void()> ask;
        bool fieldShows;
    };
    const Case cases[] = {
        {"a box answered by Return",
         [&] {
             session.Script().ExpectMessageBox("Sure?").Do([&](DialogDriver&) { session.Key(VK_RETURN); });
             EXPECT_EQ(AfxMessageBox("Sure?", MB_OKCANCEL), IDOK);
         },
         true},
        {"a box answered by a click",
         [&] {
             session.Script().ExpectMessageBox("Sure?").Do(clickOk);
             EXPECT_EQ(AfxMessageBox("Sure?"), IDOK);
         },
         true},
        {"a dialog answered by Escape",
         [&] {
             session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver&) { session.Key(VK_ESCAPE); });
             EXPECT_EQ(RaceDialog().DoModal(), IDCANCEL);
         },
         true},
        {"a colour dialog answered by Escape",
         [&] {
             session.Script().ExpectColorDialog().Do([&](DialogDriver&) { session.Key(VK_ESCAPE); });
             COLORREF chosen = 0;
             EXPECT_FALSE(platform::ui::RunColorDialog(RGB(1, 2, 3), &chosen));
         },
         true},
        {"a box while the field was hidden",
         [&] {
             session.Script().ExpectMessageBox("Sure?").Do([&](DialogDriver&) {
                 ::ShowWindow(field, SW_HIDE);
                 session.Key(VK_RETURN);
             });
             AfxMessageBox("Sure?");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RaceDialog dialog;
        HWND focusAfter = nullptr;
        session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
            field = d.Item(IDC_DRIVER);
            ::SetFocus(field);
            c.ask();
            focusAfter = ::GetFocus();
            d.Cancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(focusAfter == field, c.fieldShows);
    }
    EXPECT_TRUE(session.Script().Failures().empty());
}

// A box or a dialog gives the activation back to its owner only when it had it at its end: a user
// who went on to another window of the program meanwhile stays there. A dialog is hidden by its
// own ending (so no window is active then); a box still shows when its run ends.
TEST_F(DialogTest, TheOwnerIsActiveAgainOnlyWhenTheModalWindowWasTheActiveOne)
{
    CWnd other;
    ASSERT_TRUE(
        other.CreateEx(0, "AfxWnd", "other", WS_OVERLAPPED | WS_VISIBLE, 700, 0, 200, 200, nullptr, nullptr));
    for (const bool dialog : {false, true}) {
        for (const bool wentElsewhere : {false, true}) {
            SCOPED_TRACE(std::string(dialog ? "a dialog" : "a box") +
                         (wentElsewhere ? ", the user elsewhere" : ""));
            ::SetActiveWindow(main.m_hWnd);
            const auto answer = [&](DialogDriver& d) {
                if (wentElsewhere)
                    session.Click(other.m_hWnd, CPoint(10, 10));
                ::PostMessage(d.Window(), WM_CLOSE, 0, 0);
            };
            if (dialog) {
                session.Script().ExpectDialog(IDD_RACE, answer);
                EXPECT_EQ(RaceDialog().DoModal(), IDCANCEL);
            } else {
                session.Script().ExpectMessageBox("Sure?").Do(answer);
                EXPECT_EQ(AfxMessageBox("Sure?"), IDOK);
            }
            EXPECT_TRUE(main.IsWindowEnabled());
            EXPECT_EQ(::GetActiveWindow(), wentElsewhere ? other.m_hWnd : main.m_hWnd);
        }
    }
    other.DestroyWindow();
    EXPECT_TRUE(session.Script().Failures().empty());
}

TEST_F(DialogTest, EnterEndsWithOkAndEscapeCancelsWithoutExchange)
{
    RaceDialog dialog;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        d.SetText(IDC_LENGTH, "1");
        d.SetText(IDC_DRIVER, "&Bo");
        MSG alt{GetFocus(), WM_SYSCHAR, 'b', 0, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessage(d.Window(), &alt)) << "Alt+B: the item marked &B";
        EXPECT_EQ(GetFocus(), d.Item(IDC_DRIVER));
        session.Key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_length, 400);

    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        d.SetText(IDC_LENGTH, "1320");
        session.Key(VK_TAB);
        EXPECT_EQ(GetFocus(), d.Item(IDC_DRIVER));
        session.Key(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_length, 1320);

    // Nothing answers: the dialog is cancelled, logged and reported, never hung.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(session.Script().TakeFailures().size(), 1u);
}

namespace {

// Appends UTF-16 text with its terminator.
void Wide(std::vector<BYTE>& out, const char* text)
{
    for (const char* c = text;; ++c) {
        out.push_back(static_cast<BYTE>(*c));
        out.push_back(0);
        if (!*c)
            break;
    }
}
void Word(std::vector<BYTE>& out, WORD w)
{
    out.push_back(static_cast<BYTE>(w & 0xFF));
    out.push_back(static_cast<BYTE>(w >> 8));
}
template <class T>
void Raw(std::vector<BYTE>& out, const T& value)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

namespace {

// A template of the given style with one field (id, tab stop).
std::vector<WORD> OneFieldTemplate(DWORD style, const char* caption, WORD id)
{
    std::vector<BYTE> bytes;
    Raw(bytes, DLGTEMPLATE{style, 0, 1, 0, 0, 100, 40});
    Word(bytes, 0);
    Word(bytes, 0);
    Wide(bytes, caption);
    while (bytes.size() % 4)
        bytes.push_back(0);
    Raw(bytes, DLGITEMTEMPLATE{WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 5, 5, 50, 12, id});
    Wide(bytes, "TrovTestField");
    Wide(bytes, "");
    Word(bytes, 0);
    std::vector<WORD> aligned((bytes.size() + 1) / 2);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return aligned;
}

}  // namespace

TEST_F(DialogTest, TabPageSharesTheNavigationOfItsDialog)
{
    std::vector<WORD> outerTemplate = OneFieldTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Outer", 10);
    std::vector<WORD> pageTemplate = OneFieldTemplate(WS_CHILD | WS_VISIBLE | DS_CONTROL, "", 20);
    CDialog outer, page;
    ASSERT_TRUE(outer.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(outerTemplate.data()), &main));
    ASSERT_TRUE(page.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(pageTemplate.data()), &outer));
    HWND outerField = ::GetDlgItem(outer.m_hWnd, 10), pageField = ::GetDlgItem(page.m_hWnd, 20);
    SetFocus(outerField);
    session.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), pageField) << "Tab walks into the page";
    session.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), outerField) << "and out of it again";
    page.DestroyWindow();
    outer.DestroyWindow();
}

TEST_F(DialogTest, TabEntersARadioGroupAtItsCheckedButton)
{
    std::vector<WORD> bytes = OneFieldTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Sky", 10);
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &main));
    // Three radio buttons that each carry a tab stop, as templates give them, then a field.
    auto add = [&](const char* cls, DWORD style, int id) {
        return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 5, 20 * id, 50, 12,
                              dialog.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    HWND first = add("Button", BS_AUTORADIOBUTTON | WS_GROUP, 1), second = add("Button", BS_AUTORADIOBUTTON, 2);
    add("Button", BS_AUTORADIOBUTTON, 3);
    HWND field = ::GetDlgItem(dialog.m_hWnd, 10), after = add("TrovTestField", WS_GROUP, 4);

    ::SendMessage(second, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(field);
    session.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), second) << "Tab reaches the group at its checked button";
    session.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), after) << "and leaves the group with the next Tab";
    session.Key(VK_TAB, {true, false, false});
    EXPECT_EQ(GetFocus(), second) << "Shift+Tab comes back to the checked button";

    ::SendMessage(second, BM_SETCHECK, BST_UNCHECKED, 0);
    SetFocus(field);
    session.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), first) << "with none checked every button keeps its tab stop";
    session.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), second);
    dialog.DestroyWindow();
}

TEST_F(DialogTest, CreateIndirectReadsTheBinaryTemplateInDialogUnits)
{
    std::vector<BYTE> bytes;
    Raw(bytes, DLGTEMPLATE{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 1, 10, 10, 100, 40});
    Word(bytes, 0);  // no menu
    Word(bytes, 0);  // the dialog class
    Wide(bytes, "Built");
    Word(bytes, 8);
    Wide(bytes, "MS Shell Dlg");
    while (bytes.size() % 4)
        bytes.push_back(0);
    Raw(bytes, DLGITEMTEMPLATE{WS_CHILD | WS_VISIBLE, 0, 5, 5, 50, 12, 7});
    Wide(bytes, "TrovTestField");
    Wide(bytes, "x");
    Word(bytes, 0);
    // DLGTEMPLATE is WORD-aligned; keep the copy so.
    std::vector<WORD> aligned((bytes.size() + 1) / 2);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());

    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(aligned.data()), &main));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "Built");
    CWnd* field = dialog.GetDlgItem(7);
    ASSERT_NE(field, nullptr);
    CString text;
    field->GetWindowText(text);
    EXPECT_EQ(text, "x");

    CRect units(0, 0, 100, 40);
    dialog.MapDialogRect(&units);
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.Width(), units.Width());
    EXPECT_EQ(client.Height(), units.Height());
    // DejaVu Sans 8 pt (the mapped dialog font) gives the base units every template is sized by.
    CRect base(0, 0, 4, 8);
    dialog.MapDialogRect(&base);
    EXPECT_GE(base.Width(), 5);
    EXPECT_LE(base.Width(), 8);
    EXPECT_GE(base.Height(), 11);
    EXPECT_LE(base.Height(), 16);
    dialog.DestroyWindow();

    std::vector<WORD> cut(aligned.begin(), aligned.begin() + 12);
    EXPECT_FALSE(platform::ui::DialogTemplate::FromBinary(reinterpret_cast<LPCDLGTEMPLATE>(cut.data()), 24,
                                                          *std::make_unique<platform::ui::DialogTemplate>()));
}

// A dialog its template does not place opens centred on its owner; one that places itself while
// initialising stays where it put itself.
TEST_F(DialogTest, ModalDialogOpensCentredOnItsOwnerUnlessItPlacedItself)
{
    main.MoveWindow(300, 200, 640, 480);
    CRect owner;
    main.GetWindowRect(&owner);
    RaceDialog centred;
    CRect shown;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        ::GetWindowRect(d.Window(), &shown);
        d.Cancel();
    });
    centred.DoModal();
    EXPECT_NEAR(shown.CenterPoint().x, owner.CenterPoint().x, 1);
    EXPECT_NEAR(shown.CenterPoint().y, owner.CenterPoint().y, 1);

    struct PlacedDialog : RaceDialog {
        BOOL OnInitDialog() override
        {
            RaceDialog::OnInitDialog();
            SetWindowPos(nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return TRUE;
        }
    } placed;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        ::GetWindowRect(d.Window(), &shown);
        d.Cancel();
    });
    placed.DoModal();
    EXPECT_EQ(shown.TopLeft(), CPoint(10, 20));
}

// The window manager frames a captioned dialog outside its window: the whole window is the
// template's client area, painted in the dialog's colour from its first row (no caption band).
TEST_F(DialogTest, CaptionedDialogIsAllClientAreaOfTheTemplateSize)
{
    RaceDialog dialog;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        CRect window, client, templateRect(0, 0, 160, 80);
        ::GetWindowRect(d.Window(), &window);
        ::GetClientRect(d.Window(), &client);
        ::MapDialogRect(d.Window(), &templateRect);
        EXPECT_EQ(client.Size(), window.Size());
        EXPECT_EQ(client.Size(), templateRect.Size());
        session.Pump();
        platform::ui::Image picture = session.Capture(d.Window());
        ASSERT_EQ(picture.width, window.Width());
        for (int y : {0, 5, 21})
            EXPECT_EQ(picture.At(picture.width / 2, y), ::GetSysColor(COLOR_BTNFACE)) << "row " << y;
        trov::test::SavePngWhenAsked(session, d.Window(), "race_dialog");
        d.Cancel();
    });
    dialog.DoModal();
}
