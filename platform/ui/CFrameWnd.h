#pragma once
// A frame window: control bars along its edges, a pane (a view or the MDI client) filling the rest,
// the active view, the command route and idle updates of its bars and title.

#include <vector>

#include "platform/ui/CWnd.h"
#include "platform/ui/Menus.h"
#include "platform/ui/FrameDefs.h"

class CControlBar;
class CDockBar;
class CDocTemplate;
class CDocument;
class CView;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    // Creates the frame titled from the resource string idResource (its first part); the menu, icon
    // and accelerators of that resource come with the resource table.
    virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Bars along the edges in creation order, then the pane (its CalcWindowRect may take part of it).
    virtual void RecalcLayout(BOOL notify = TRUE);
    void EnableDocking(DWORD dockStyle);
    // Docks bar on the dock bar dockBarId (0: by the bar's alignment) in the row holding
    // rect->top (screen coordinates), at x = rect->left; without rect in a new row.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;
    CDockBar* GetDockBar(UINT id) const;

    // The active frame (the active MDI child of an MDI frame), its view and document.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual void ActivateFrame(int cmdShow = -1);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    // Titles: the application's title, with the active document's when FWS_ADDTOTITLE.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCSTR docName);
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    // Asks for a title update at the next idle time.
    void DelayUpdateFrameTitle() { m_titlePending = TRUE; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Accelerators: the active MDI child's first, then this frame's.
    BOOL PreTranslateMessage(MSG* msg) override;
    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;
    CString m_strTitle;
    int m_nWindow = 0;    // this frame's number among its document's frames (0: the only one)
    UINT m_nIDHelp = 0;   // the resource id it was loaded from

    // Bars register themselves with the frame they are created in.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // The frame's document(s) are asked whether they may close, then closed.
    virtual BOOL CloseDocuments();
    // Whether this frame's route ends at the application (an MDI child's continues in its MDI frame).
    virtual BOOL RoutesToApplication() const { return TRUE; }

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    // A tool's tip from the string table: the command string's part after "\n".
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* notify, LRESULT* result);
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_controlBars;
    BOOL m_titlePending = TRUE;
    BOOL m_inRecalcLayout = FALSE;
    CCreateContext* m_pCreateContext = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The frame a window lives in (the nearest CFrameWnd ancestor), or null.
CFrameWnd* GetParentFrameOf(const CWnd* wnd);

namespace platform::ui {
// What a frame's resource id gives: its title (the string's part before the first '\n'), and its
// menu, accelerators and icon (LoadFrameResources sets the menu of a top-level frame, keeps the
// accelerators and sets the icon big and small).
CString LoadFrameTitle(UINT id);
void LoadFrameResources(CFrameWnd& frame, UINT id);
}  // namespace platform::ui
