// Frames from resources: the title of LoadFrame, a toolbar from a TOOLBAR resource, a form view
// made from a dialog template that joins its document and exchanges its data, and views and
// frames whose windows fail while they are made.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "platform/ui/ResourceTable.h"
#include "tests/support/ShownToolTip.h"

namespace {

constexpr int IDR_FORMS = 0x6100, IDD_FORM = 0x6101, IDC_NAME = 0x6102, IDC_PLACE = 0x6103;
constexpr UINT ID_GO = 0x6110, ID_MORE = 0x6111;

void RegisterFormResources()
{
    using namespace platform::ui;
    static const DialogItemResource items[] = {
        {"Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 7, 7, 100, 12, IDC_NAME},
        {"AfxWnd", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 7, 25, 100, 12, IDC_PLACE},
    };
    static const DialogResource dialogs[] = {
        {IDD_FORM, DS_SETFONT | WS_POPUP | WS_CAPTION, 0, 0, 0, 120, 50, "Form", 0, 8, "MS Shell Dlg", items, 2}};
    static const StringResource strings[] = {{IDR_FORMS, "Forms\nForm"}};
    static const ToolbarButtonResource buttons[] = {{ID_GO, "Go", false}, {0, nullptr, false}, {ID_MORE, "More", true}};
    static const ToolbarResource toolbars[] = {{IDR_FORMS, 40, 22, buttons, 3}};
    // The frames' one accelerator, which the MDI children load with the frame's resource too.
    static const AcceleratorEntryResource f1[] = {{FVIRTKEY, VK_F1, static_cast<WORD>(ID_MORE)}};
    static const AcceleratorResource accelerators[] = {{IDR_FORMS, f1, 1}};
    static const ResourceBundle bundle{"form view test", dialogs, 1, nullptr, 0, toolbars, 1, strings, 1,
                                       accelerators, 1, nullptr, 0};
    ResourceTable::Register(bundle);
}

class FormDoc : public CDocument {
    DECLARE_DYNCREATE(FormDoc)
};
IMPLEMENT_DYNCREATE(FormDoc, CDocument)

class NameForm : public CFormView {
    DECLARE_DYNCREATE(NameForm)
public:
    NameForm() : CFormView(IDD_FORM) {}
    CString name = "Pomona";
    // The document as the form's own WM_CREATE saw it, where forms make their child windows.
    CDocument* documentAtCreate = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_NAME, name); }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFormView::OnCreate(cs) == -1)
            return -1;
        documentAtCreate = GetDocument();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NameForm, CFormView)
BEGIN_MESSAGE_MAP(NameForm, CFormView)
ON_WM_CREATE()
END_MESSAGE_MAP()

class PlainView : public CView {
    DECLARE_DYNCREATE(PlainView)
protected:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PlainView, CView)

// A view whose window fails while it is made, in the way the test chooses; it counts its deletions.
enum class ViewFailure { CreateFails, DestroyedInCreate, DestroyedInInitDialog, NoTemplate };
ViewFailure g_viewFailure = ViewFailure::CreateFails;
int g_failedViewDeletions = 0;
constexpr int IDD_MISSING = 0x61FF;

class FailingForm : public CFormView {
    DECLARE_DYNCREATE(FailingForm)
public:
    FailingForm() : CFormView(g_viewFailure == ViewFailure::NoTemplate ? IDD_MISSING : IDD_FORM) {}
    ~FailingForm() override { ++g_failedViewDeletions; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFormView::OnCreate(cs) == -1 || g_viewFailure == ViewFailure::CreateFails)
            return -1;
        if (g_viewFailure == ViewFailure::DestroyedInCreate)
            DestroyWindow();
        return 0;
    }
    afx_msg LRESULT OnInitDialog(WPARAM, LPARAM)
    {
        if (g_viewFailure == ViewFailure::DestroyedInInitDialog)
            DestroyWindow();
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(FailingForm, CFormView)
BEGIN_MESSAGE_MAP(FailingForm, CFormView)
ON_WM_CREATE()
ON_MESSAGE(WM_INITDIALOG, OnInitDialog)
END_MESSAGE_MAP()

class FailingView : public CView {
    DECLARE_DYNCREATE(FailingView)
public:
    ~FailingView() override { ++g_failedViewDeletions; }

protected:
    void OnDraw(CDC*) override {}
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(FailingView, CView)
BEGIN_MESSAGE_MAP(FailingView, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()

// A top-level frame whose own window fails while it is made; it counts its deletions.
int g_failedFrameDeletions = 0;
class FailingFrame : public CFrameWnd {
public:
    ~FailingFrame() override { ++g_failedFrameDeletions; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FailingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class FormChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(FormChild)
};
IMPLEMENT_DYNCREATE(FormChild, CMDIChildWnd)

// A document's first view, when it has one.
CView* FirstView(CDocument* doc)
{
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    return pos ? doc->GetNextView(pos) : nullptr;
}

// The template of documents shown in view, in frames loaded from the forms' resources.
CMultiDocTemplate* AddFormsTemplate(CWinApp& app, CRuntimeClass* view)
{
    auto* docs = new CMultiDocTemplate(IDR_FORMS, RUNTIME_CLASS(FormDoc), RUNTIME_CLASS(FormChild), view);
    app.AddDocTemplate(docs);  // the application owns it
    return docs;
}

// The frame loaded from the forms' resources, shown as the application's main window.
bool ShowAsMainFrame(CWinApp& app, CMDIFrameWnd* main)
{
    if (!main->LoadFrame(IDR_FORMS))
        return false;
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    return true;
}

// The main frame counts the commands of its accelerator.
class CountingFrame : public CMDIFrameWnd {
public:
    int helps = 0;

protected:
    afx_msg void OnHelp() { ++helps; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingFrame, CMDIFrameWnd)
ON_COMMAND(ID_MORE, OnHelp)
END_MESSAGE_MAP()

}  // namespace

TEST(FormView, FrameFromResourcesShowsAFormThatExchangesItsData)
{
    RegisterFormResources();
    platform::headless::TestSession session;
    CWinApp app("Trov");
    app.AddDocTemplate(new CMultiDocTemplate(IDR_FORMS, RUNTIME_CLASS(FormDoc), RUNTIME_CLASS(FormChild),
                                             RUNTIME_CLASS(NameForm)));
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->LoadFrame(IDR_FORMS));
    app.m_pMainWnd = main;
    CString title;
    main->GetWindowText(title);
    EXPECT_EQ(title, "Forms");
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main));
    ASSERT_TRUE(bar.LoadToolBar(IDR_FORMS));
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetButtonText(2), "More");
    EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_DROPDOWN);
    EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_SEPARATOR);
    main->ShowWindow(SW_SHOW);

    CDocument* doc = app.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    session.Pump();
    POSITION pos = doc->GetFirstViewPosition();
    auto* form = dynamic_cast<NameForm*>(doc->GetNextView(pos));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->documentAtCreate, doc);
    EXPECT_EQ(pos, nullptr) << "joined once";
    CWnd* child = form->GetParentFrame();
    EXPECT_EQ(::GetDlgItem(child->m_hWnd, AFX_IDW_PANE_FIRST), form->m_hWnd);
    char text[64] = {};
    ::GetDlgItemText(form->m_hWnd, IDC_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Pomona");  // the first update filled the controls
    ::SetDlgItemText(form->m_hWnd, IDC_NAME, "Bristol");
    EXPECT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->name, "Bristol");
    // The form (with its border) fills its frame's client area.
    CRect client, formRect;
    child->GetClientRect(&client);
    form->GetWindowRect(&formRect);
    EXPECT_EQ(formRect.Width(), client.Width());

    main->SendMessage(WM_CLOSE);
    session.Pump();
}

// A view whose window fails while it is made is deleted once and never touched again: with its
// window (made, then failed in WM_CREATE or WM_INITDIALOG) or, when no window was made, by its
// frame. The frame's creation fails in turn, and the document goes with it.
TEST(FormView, AViewWhoseWindowFailsIsDeletedOnceAndItsFrameFails)
{
    RegisterFormResources();
    platform::headless::TestSession session;
    CWinApp app("Trov");
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->LoadFrame(IDR_FORMS));
    app.m_pMainWnd = main;
    const struct {
        const char* name;
        CRuntimeClass* view;
        ViewFailure failure;
    } cases[] = {
        {"form: WM_CREATE fails", RUNTIME_CLASS(FailingForm), ViewFailure::CreateFails},
        {"form: destroyed in WM_CREATE", RUNTIME_CLASS(FailingForm), ViewFailure::DestroyedInCreate},
        {"form: destroyed in WM_INITDIALOG", RUNTIME_CLASS(FailingForm), ViewFailure::DestroyedInInitDialog},
        {"form: no dialog template, no window", RUNTIME_CLASS(FailingForm), ViewFailure::NoTemplate},
        {"plain view: WM_CREATE fails", RUNTIME_CLASS(FailingView), ViewFailure::CreateFails},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_viewFailure = c.failure;
        g_failedViewDeletions = 0;
        auto* docs = new CMultiDocTemplate(IDR_FORMS, RUNTIME_CLASS(FormDoc), RUNTIME_CLASS(FormChild), c.view);
        app.AddDocTemplate(docs);
        EXPECT_EQ(docs->OpenDocumentFile(nullptr), nullptr);
        EXPECT_EQ(g_failedViewDeletions, 1);
        EXPECT_EQ(docs->GetFirstDocPosition(), nullptr) << "the document is gone";
        EXPECT_EQ(::GetWindow(main->m_hWndMDIClient, GW_CHILD), nullptr) << "no child frame is left";
    }

    // A frame whose own window fails is deleted with it, and its creation reports the failure.
    auto* frame = new FailingFrame;
    EXPECT_FALSE(frame->LoadFrame(IDR_FORMS));
    EXPECT_EQ(g_failedFrameDeletions, 1);

    main->SendMessage(WM_CLOSE);
    session.Pump();
}

// The main frame's accelerator works wherever the focus is in its MDI children, whose frames load
// the same accelerators: the MDI frame translates them in its own context, so the command takes
// the frame's route to its handler, and before a form's dialog navigation takes the key.
TEST(FormView, TheFramesAcceleratorWorksWhereverTheFocusIs)
{
    RegisterFormResources();
    platform::headless::TestSession session;
    CWinApp app("Trov");
    CMultiDocTemplate* forms = AddFormsTemplate(app, RUNTIME_CLASS(NameForm));
    CMultiDocTemplate* plain = AddFormsTemplate(app, RUNTIME_CLASS(PlainView));
    auto* main = new CountingFrame;  // deletes itself with its window
    ASSERT_TRUE(ShowAsMainFrame(app, main));
    CView* form = FirstView(forms->OpenDocumentFile(nullptr));
    CView* view = FirstView(plain->OpenDocumentFile(nullptr));
    ASSERT_TRUE(form && view);
    session.Pump();
    const struct {
        const char* place;
        CView* active;
        HWND focus;
    } cases[] = {
        {"an edit of a form", form, ::GetDlgItem(form->m_hWnd, IDC_NAME)},
        {"another control of the form", form, ::GetDlgItem(form->m_hWnd, IDC_PLACE)},
        {"the form itself", form, form->m_hWnd},
        {"a plain view", view, view->m_hWnd},
    };
    for (const auto& c : cases) {
        c.active->GetParentFrame()->ActivateFrame();
        ::SetFocus(c.focus);
        const int before = main->helps;
        session.Key(VK_F1);
        EXPECT_EQ(main->helps, before + 1) << "focus in " << c.place;
    }
    main->SendMessage(WM_CLOSE);
    session.Pump();
}

// The focus is where keys act without a click: a child frame opened or activated takes it into
// its view, and a form hands it on to the control that had it when the form was left, or to its
// first tab stop; the MDI frame given the focus, as when a message box closes, passes it on alike.
TEST(FormView, TheFocusGoesToTheActiveFormsControl)
{
    RegisterFormResources();
    platform::headless::TestSession session;
    CWinApp app("Trov");
    CMultiDocTemplate* forms = AddFormsTemplate(app, RUNTIME_CLASS(NameForm));
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(ShowAsMainFrame(app, main));
    HWND first = FirstView(forms->OpenDocumentFile(nullptr))->m_hWnd;
    session.Pump();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(first, IDC_NAME)) << "the first tab stop of the form opened";
    HWND second = FirstView(forms->OpenDocumentFile(nullptr))->m_hWnd;
    session.Pump();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(second, IDC_NAME));
    ::SetFocus(::GetDlgItem(second, IDC_PLACE));

    platform::ui::Modifiers control;
    control.control = true;
    session.Key(VK_F6, control);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(first, IDC_NAME));
    session.Key(VK_F6, control);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(second, IDC_PLACE)) << "the control it had when left";

    session.Script().ExpectMessageBox("Saved").Answer(IDOK);
    AfxMessageBox("Saved");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(second, IDC_PLACE)) << "after a message box";
    ::SetFocus(main->m_hWnd);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(second, IDC_PLACE)) << "the frame given the focus";
    main->SendMessage(WM_CLOSE);
    session.Pump();
}

// A toolbar made with CBRS_TOOLTIPS shows each button's tip: its command string after "\n".
TEST(FormView, ToolbarButtonsShowTheirCommandsTip)
{
    RegisterFormResources();
    static const platform::ui::StringResource strings[] = {{ID_GO, "Start the run\nGo – fast °"}};
    static const platform::ui::ResourceBundle tips{"toolbar tips", nullptr, 0, nullptr, 0, nullptr, 0, strings, 1,
                                                   nullptr, 0, nullptr, 0};
    platform::ui::ResourceTable::Register(tips);
    platform::headless::TestSession session;
    CWinApp app("Trov");
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->LoadFrame(IDR_FORMS));
    app.m_pMainWnd = main;
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(bar.LoadToolBar(IDR_FORMS));
    main->ShowWindow(SW_SHOW);
    main->RecalcLayout();
    session.Pump();
    CRect go;
    bar.GetItemRect(0, &go);
    session.MouseMove(bar, go.CenterPoint());
    session.Advance(600);
    EXPECT_EQ(ShownToolTipText(session), "Go – fast °");
    main->SendMessage(WM_CLOSE);
    session.Pump();
    DestroyWindow(platform::ui::FrameworkToolTip());  // the thread's tooltip lives on otherwise, as in the program
}
