/*
 * Implements views and their print preview. Painting and printing share OnPrepareDC, followed by
 * OnDraw or OnPrint. Printing first asks OnPreparePrinting for the output file, paper and page
 * range; RunPages then drives StartDoc, one StartPage and EndPage pair per page, and EndDoc on a
 * printer DC. Print preview runs the same pages into a preview DC. A CPreviewView then takes the
 * pane's place and id, hides the printing view and adds its own toolbar to the frame. Closing or
 * printing from the preview restores the view, calls OnEndPrintPreview and destroys the preview,
 * which frees the DC and the CPrintInfo it owns.
 */
#include "platform/ui/CView.h"

#include <memory>

#include "platform/gdi/Printing.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CPrintDialog.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/internal/Mnemonic.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()


CView::~CView()
{
    // The document's list of views must not keep naming a view that is being destroyed.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = "AfxFrameOrView";
    // Clipping siblings keeps the view's painting out of other child windows of the frame that
    // overlap it.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The creation context, when given, names the document this view joins; a view created with no
    // context or no current document stays unattached.
    if (auto* context = static_cast<CCreateContext*>(cs->lpCreateParams); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // Commands the view does not handle go on to its document; without a document they stay
    // unhandled.
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// RunPages calls this before each page and stops once m_bContinuePrinting is false; with the
// maximum at 0xFFFF, page 2 sets it false.
void CView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // Without a known page count only the first page is printed.
    if (info && info->GetMaxPage() == 0xFFFF)
        info->m_bContinuePrinting = info->m_nCurPage == 1;
    (void)dc;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL activate, CView* activateView, CView*)
{
    // The view takes the focus only for its own activation, only when it is shown, and only when
    // it does not already have it.
    if (activate && activateView == this && m_hWnd && ::GetFocus() != m_hWnd && IsWindowVisible())
        ::SetFocus(m_hWnd);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnSetFocus(CWnd* old)
{
    CWnd::OnSetFocus(old);
    // Getting the focus some other way than by activation still makes this the frame's active
    // view; the check skips setting it again when it already is.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this, FALSE);
}

void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (info->m_bPreview) {
        // Preview needs no file: the current printer setup gives the paper.
        const platform::ui::PrinterSetup& setup = platform::ui::CurrentPrinterSetup();
        info->m_paper = setup.paper == DMPAPER_LETTER ? platform::gdi::Paper::Letter : platform::gdi::Paper::A4;
        info->m_landscape = setup.orientation == DMORIENT_LANDSCAPE;
        // Preview returns TRUE without asking the user, so preparation for preview never counts as
        // cancelled here.
        return TRUE;
    }
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE, this);
    // The dialog holds pages in WORDs, so values are clamped. A maximum of 70000 shows as 65535,
    // which is also the value that marks an unknown count and hides the page fields.
    dialog.m_pd.nMinPage = static_cast<WORD>(std::min<UINT>(info->GetMinPage(), 0xFFFF));
    dialog.m_pd.nMaxPage = static_cast<WORD>(std::min<UINT>(info->GetMaxPage(), 0xFFFF));
    dialog.m_pd.nFromPage = dialog.m_pd.nMinPage;
    dialog.m_pd.nToPage = dialog.m_pd.nMaxPage;
    if (info->GetMaxPage() == 0xFFFF)
        dialog.m_pd.Flags |= PD_NOPAGENUMS;
    dialog.m_strPdfFile = info->m_strOutput;
    // With no output file yet, a path is proposed from the document title, or from an empty title
    // when there is no document.
    if (dialog.m_strPdfFile.IsEmpty()) {
        CString title;
        if (CDocument* doc = GetDocument())
            title = doc->GetTitle();
        dialog.m_strPdfFile = platform::ui::ProposedPdfPath(title.GetString()).c_str();
    }
    // Cancelling, or confirming with the file field emptied, ends printing before any DC is made.
    if (dialog.DoModal() != IDOK || dialog.m_strPdfFile.IsEmpty())
        return FALSE;
    info->m_strOutput = dialog.m_strPdfFile;
    // The range is copied only when the user chose one; otherwise info keeps its own from and to
    // pages.
    if (dialog.PrintRange()) {
        info->m_nFromPage = static_cast<UINT>(dialog.GetFromPage());
        info->m_nToPage = static_cast<UINT>(dialog.GetToPage());
    }
    info->m_paper = dialog.GetPaper() == DMPAPER_LETTER ? platform::gdi::Paper::Letter : platform::gdi::Paper::A4;
    info->m_landscape = dialog.GetOrientation() == DMORIENT_LANDSCAPE;
    return TRUE;
}

namespace {

// Runs the pages of a job on dc (a printer or preview DC) from its first page; FALSE on failure.
bool RunPages(CView& view, CDC& dc, CPrintInfo& info, LPCSTR docName)
{
    // Preview passes no output file, so only a real print writes to the file chosen in the dialog.
    DOCINFO doc{sizeof(DOCINFO), docName, info.m_bPreview ? nullptr : static_cast<LPCSTR>(info.m_strOutput), nullptr,
                0};
    // OnBeginPrinting runs before StartDoc, and a failing StartDoc still gets a matching
    // OnEndPrinting so the view can undo its setup.
    view.OnBeginPrinting(&dc, &info);
    if (dc.StartDoc(&doc) == SP_ERROR) {
        view.OnEndPrinting(&dc, &info);
        return false;
    }
    bool ok = true;
    UINT last = info.GetToPage();
    // Pages run from the from page through the to page inclusive. OnPrepareDC comes first for each
    // page, so it can stop the job and can set the mapping used for the drawing rectangle.
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last; ++info.m_nCurPage) {
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (dc.StartPage() < 0) {
            ok = false;
            break;
        }
        // The rectangle is the device's full resolution in pixels, converted into the logical
        // units of the mapping OnPrepareDC set.
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        view.OnPrint(&dc, &info);
        if (dc.EndPage() < 0) {
            ok = false;
            break;
        }
    }
    // A job whose pages all succeeded is good only if EndDoc succeeds too; any failed page aborts
    // the document instead.
    ok = ok ? dc.EndDoc() > 0 : (dc.AbortDoc(), false);
    // Preview leaves OnEndPrinting to OnEndPrintPreview, which runs once the preview closes and
    // its pages are no longer drawn.
    if (!info.m_bPreview)
        view.OnEndPrinting(&dc, &info);
    return ok;
}

}  // namespace

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    CDC dc;
    // The printer DC uses the paper and orientation chosen in OnPreparePrinting, and it is deleted
    // after the job whatever the result.
    dc.Attach(platform::gdi::CreatePrinterDC(info.m_paper, info.m_landscape));
    dc.m_bPrinting = TRUE;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    bool ok = RunPages(*this, dc, info, title);
    dc.DeleteDC();
    if (!ok) {
        CString message;
        message.Format("The document could not be printed to %s.", static_cast<const char*>(info.m_strOutput));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CView::OnFilePrintPreview()
{
    // The print info is on the heap because the preview takes it over; if preparation is
    // cancelled, the unique_ptr frees it.
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = TRUE;
    if (!OnPreparePrinting(info.get()))
        return;
    auto* preview = new CPreviewView;  // a view: deletes itself when its window goes
    // From here Start owns info. On failure it deletes both info and the preview itself, so
    // nothing is freed here.
    if (!preview->Start(this, info.release()))
        AfxMessageBox("The print preview could not be made.", MB_OK | MB_ICONEXCLAMATION);
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView*)
{
    // This ends the printing begun when the preview pages were made, since RunPages skips
    // OnEndPrinting for preview.
    OnEndPrinting(dc, info);
}

// ---- print preview ----

IMPLEMENT_DYNAMIC(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_SYSCHAR, OnSysChar)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnPreviewNext)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPreviewPrev)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdatePreviewNext)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePreviewPrev)
END_MESSAGE_MAP()

namespace {

// Whether the keyboard focus is in the window or one of its descendants.
bool HoldsFocus(const CWnd& wnd)
{
    HWND focus = ::GetFocus();
    // Focus in the window itself or in any of its descendants, such as a child control of the
    // frame, counts as held.
    return focus && (focus == wnd.m_hWnd || ::IsChild(wnd.m_hWnd, focus));
}

// The button whose text has the character as its mnemonic, grayed or not; -1 when none has.
int ButtonOfMnemonic(const CToolBar& bar, WPARAM character)
{
    // Only characters 1 to 0x7F can match. The typed character is lowercased before comparing, and
    // the first matching button in order wins.
    if (character == 0 || character >= 0x80)
        return -1;
    const char letter = static_cast<char>(std::tolower(static_cast<int>(character)));
    for (int i = 0; i < bar.GetCount(); ++i)
        if (platform::ui::MnemonicOf(bar.GetButtonText(i).GetString()) == letter)
            return i;
    return -1;
}

}  // namespace

BOOL CPreviewView::Start(CView* printView, CPrintInfo* info)
{
    m_printView = printView;
    m_info = info;
    CFrameWnd* frame = printView->GetParentFrame();
    m_previewDC.Attach(platform::gdi::CreatePreviewDC(info->m_paper, info->m_landscape));
    m_previewDC.m_bPrinting = TRUE;
    CString title = printView->GetDocument() ? printView->GetDocument()->GetTitle() : CString();
    // Without a frame there is nowhere to show the pages. Either failure ends the job, frees the
    // DC and info and deletes this object, so the caller must not touch it after FALSE.
    if (!frame || !RunPages(*printView, m_previewDC, *info, title)) {
        printView->OnEndPrintPreview(&m_previewDC, info, POINT{0, 0}, this);
        m_previewDC.DeleteDC();
        delete info;
        m_info = nullptr;
        delete this;
        return FALSE;
    }
    // The printing view stays, hidden and out of the pane's place.
    const bool takeFocus = HoldsFocus(*frame);
    printView->ShowWindow(SW_HIDE);
    // The view gives up the first-pane id so the preview, created with that id, is the pane the
    // frame lays out; End swaps the ids back.
    printView->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    CRect rect;
    frame->GetClientRect(&rect);
    CCreateContext context;
    Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, frame, AFX_IDW_PANE_FIRST, &context);
    m_bar = new CToolBar;
    m_bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1);
    static const UINT buttons[] = {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV,
                                   AFX_ID_PREVIEW_CLOSE};
    // The button order matches the texts below: index 0 is Print and index 3 is Close.
    m_bar->SetButtons(buttons, 4);
    const char* texts[] = {"&Print...", "&Next Page", "Pre&v Page", "&Close"};
    for (int i = 0; i < 4; ++i)
        m_bar->SetButtonText(i, texts[i]);
    frame->SetActiveView(this, FALSE);
    // Graying is set before the first paint, so a one-page job shows Next grayed at once;
    // RecalcLayout then makes room for the new bar.
    UpdatePageButtons();
    frame->RecalcLayout();
    Invalidate();
    if (takeFocus)
        ::SetFocus(m_hWnd);
    return TRUE;
}

int CPreviewView::PageCount() const { return platform::gdi::PreviewPageCount(m_previewDC.m_hDC); }

void CPreviewView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
    // A job with no pages shows only the workspace color.
    if (PageCount() == 0)
        return;
    // The page keeps its proportions, as large as fits with a margin.
    constexpr int kMargin = 8;
    CRect room = client;
    room.DeflateRect(kMargin, kMargin);
    SIZE dots = platform::gdi::PaperDots(m_info->m_paper, m_info->m_landscape);
    // Example: a 416 by 316 client leaves a 400 by 300 room. Paper of 2000 by 3000 dots gives
    // scale min(0.2, 0.1) = 0.1, so the page is 200 by 300 with its left edge at 8 + 100 = 108.
    double scale = std::min(double(room.Width()) / dots.cx, double(room.Height()) / dots.cy);
    // A client no larger than the two margins gives a non-positive scale, and nothing beyond the
    // background is drawn.
    if (scale <= 0)
        return;
    int width = static_cast<int>(dots.cx * scale), height = static_cast<int>(dots.cy * scale);
    CRect page(room.left + (room.Width() - width) / 2, room.top + (room.Height() - height) / 2, 0, 0);
    page.right = page.left + width;
    page.bottom = page.top + height;
    platform::gdi::DrawPreviewPage(m_previewDC.m_hDC, m_page, dc->m_hDC, page);
}

void CPreviewView::OnPreviewNext()
{
    // Next stops at the last page, index PageCount minus one, and Previous stops at page 0; the
    // update handlers below gray the buttons at the same limits.
    if (m_page + 1 < PageCount())
        ShowPage(m_page + 1);
}

void CPreviewView::OnPreviewPrev()
{
    if (m_page > 0)
        ShowPage(m_page - 1);
}

void CPreviewView::ShowPage(int page)
{
    m_page = page;
    UpdatePageButtons();
    Invalidate();
}

void CPreviewView::OnUpdatePreviewNext(CCmdUI* ui) { ui->Enable(m_page + 1 < PageCount()); }
void CPreviewView::OnUpdatePreviewPrev(CCmdUI* ui) { ui->Enable(m_page > 0); }

// At once, not at the next idle time: a key queued behind the one that turned the page finds
// the buttons as they now are.
void CPreviewView::UpdatePageButtons()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && m_bar)
        m_bar->OnUpdateCmdUI(frame, TRUE);
}

// Escape, Page Down and Page Up are sent through the frame as button clicks would be; all other
// keys get the default handling.
void CPreviewView::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    switch (vk) {
    case VK_ESCAPE: PressButton(AFX_ID_PREVIEW_CLOSE); break;
    case VK_NEXT: PressButton(AFX_ID_PREVIEW_NEXT); break;
    case VK_PRIOR: PressButton(AFX_ID_PREVIEW_PREV); break;
    default: CView::OnKeyDown(vk, repeat, flags); break;
    }
}

// Alt with a button's letter comes here before the menu bar's titles, which get the letters no
// button has: a grayed button's letter does nothing.
LRESULT CPreviewView::OnSysChar(WPARAM character, LPARAM)
{
    if (int button = m_bar ? ButtonOfMnemonic(*m_bar, character) : -1; button >= 0) {
        if (!(m_bar->GetButtonStyle(button) & TBBS_DISABLED))
            PressButton(m_bar->GetItemID(button));
        return 0;
    }
    return Default();
}

void CPreviewView::PressButton(UINT id)
{
    // The command is sent synchronously to the frame, just as a toolbar click sends it; without a
    // parent frame nothing happens.
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_COMMAND, id);
}

void CPreviewView::OnPreviewClose() { End(false); }
void CPreviewView::OnPreviewPrint() { End(true); }

void CPreviewView::End(bool thenPrint)
{
    CView* view = m_printView;
    CFrameWnd* frame = GetParentFrame();
    // Focus is read before the bar and the view change places, for the same reason as in Start.
    const bool giveFocus = frame && HoldsFocus(*frame);
    // The bar is destroyed and freed first, so the later RecalcLayout no longer leaves room for
    // it.
    if (m_bar) {
        m_bar->DestroyWindow();
        delete m_bar;
        m_bar = nullptr;
    }
    SetDlgCtrlID(0);
    // The view takes back the first-pane id, shows again and becomes active before
    // OnEndPrintPreview runs.
    view->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    view->ShowWindow(SW_SHOW);
    if (frame)
        frame->SetActiveView(view, FALSE);
    view->OnEndPrintPreview(&m_previewDC, m_info, POINT{0, 0}, this);
    // From here only locals and the parameter are used, because the object itself is gone.
    DestroyWindow();  // deletes this
    if (frame)
        frame->RecalcLayout();
    if (giveFocus)
        ::SetFocus(view->m_hWnd);
    if (thenPrint)
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::PostNcDestroy()
{
    // The preview DC and the CPrintInfo handed to Start are freed here, however the window is
    // destroyed.
    m_previewDC.DeleteDC();
    delete m_info;
    CView::PostNcDestroy();
}
