#pragma once
// A view: a child window of a frame that shows a document. Painting goes OnPrepareDC -> OnDraw;
// printing and print preview run the same OnPrepareDC -> OnPrint per page.

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CPrintInfo.h"

class CDocument;
class CPreviewView;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    virtual void OnDraw(CDC* dc) = 0;
    // Prepares a DC for drawing or a page; while printing with no page count it stops after page 1.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnInitialUpdate();
    // The default invalidates the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

    // Printing
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    // Asks the print dialog (not for preview); FALSE when cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    void PostNcDestroy() override { delete this; }

    CDocument* m_pDocument = nullptr;
    friend class CDocument;

    DECLARE_MESSAGE_MAP()
};

// Shows a job's pages in place of the view that prints them, with Print, Previous, Next and
// Close; the view is kept hidden and comes back on Close or Print. It takes the keyboard focus
// from the view and gives it back; Escape closes it, Page Down and Page Up turn the page, and Alt
// with a button's letter acts as the button. Next is grayed on the last page, Previous on the
// first.
class CPreviewView : public CView {
    DECLARE_DYNAMIC(CPreviewView)
public:
    // Takes info (deleted at the end); FALSE when the pages could not be made.
    BOOL Start(CView* printView, CPrintInfo* info);
    int PageCount() const;
    int CurrentPage() const { return m_page; }
    // The DC that holds the job's pages (for platform::gdi::DrawPreviewPage).
    HDC GetPagesDC() const { return m_previewDC.m_hDC; }
    void OnDraw(CDC* dc) override;

protected:
    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnPreviewNext();
    afx_msg void OnPreviewPrev();
    afx_msg void OnUpdatePreviewNext(CCmdUI* ui);
    afx_msg void OnUpdatePreviewPrev(CCmdUI* ui);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    afx_msg LRESULT OnSysChar(WPARAM character, LPARAM);
    // What a click on the button of that command does.
    void PressButton(UINT id);
    void ShowPage(int page);
    void UpdatePageButtons();
    void End(bool thenPrint);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    CView* m_printView = nullptr;
    CPrintInfo* m_info = nullptr;
    CDC m_previewDC;
    class CToolBar* m_bar = nullptr;
    int m_page = 0;
};
