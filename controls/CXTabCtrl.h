#pragma once
// An owner-drawn tab control whose tabs may own a page window (shown under the strip while its tab
// is selected). Per tab it keeps an enabled flag, a closable flag and a caller's data pointer; it
// follows the mouse with a 10 ms poll, draws a close cross on closable tabs and tells its parent
// of selection changes (WM_XTABCTRL_CAMBIATOTAB, sent) and close clicks (WM_XTABCTRL_CLOSETAB,
// posted). The page of a tab is the tab item's parameter.

#include "platform/Afx.h"
#include "platform/ui/controls/CTabCtrl.h"

class CXTabCtrl : public CTabCtrl {
    DECLARE_DYNAMIC(CXTabCtrl)
public:
    CXTabCtrl(BYTE closeCrosses, BYTE charset);
    // Close crosses on.
    explicit CXTabCtrl(BYTE charset);
    ~CXTabCtrl() override;
    CXTabCtrl(const CXTabCtrl&) = delete;
    CXTabCtrl& operator=(const CXTabCtrl&) = delete;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Pages handed over here are destroyed and deleted by DeleteAllTabs and DeleteTab, so they
    // must be heap objects whenever either is used.
    void AddTab(CWnd* page, LPCSTR text, int image = 0, BOOL closable = FALSE);
    // A text-only tab at index; the new tab's index, -1 on failure.
    int InsertTab(int index, LPCSTR text, BOOL closable);
    int InsertTabWithImage(int index, LPCSTR text, int image, BOOL closable);
    int InsertTabWithData(int index, LPCSTR text, LPVOID data, BOOL closable);
    LONG InsertTabItem(int index, TCITEM* item, BOOL closable);
    BOOL SetTabItem(int index, TCITEM* item);
    void SetTab(int index, CWnd* page, LPCSTR text, int image);
    void DeleteTab(int index);
    BOOL DeleteAllTabs();

    // Selects a tab and swaps the pages, telling nobody. FALSE for a disabled tab.
    BOOL SelectTab(int index);
    BOOL SelectTabByText(LPCSTR text);
    // The next enabled tab towards one end, without wrapping.
    BOOL SelectNextTab(BOOL forward);

    CWnd* GetTabPage(int index) const;
    LPVOID GetTabData(int index) const;
    BOOL IsTabEnabled(int index) const;
    void EnableTab(int index, BOOL enable);

    void SetPageOrigin(int x, int y) { m_pageOrigin = CPoint(x, y); }
    void EnableCloseButtons(BOOL enable) { m_closeCrosses = enable ? 1 : 0; }
    void SetSelectedColor(COLORREF color);
    void SetNormalColor(COLORREF color);
    void SetDisabledColor(COLORREF color);
    void SetMouseOverColor(COLORREF color);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    // The width, from a tab's right edge, of the zone a click in closes the tab.
    static constexpr int kCloseZoneWidth = 12;
    static constexpr UINT_PTR kHotTrackTimer = 3;
    static constexpr UINT kHotTrackPeriod = 10;
    static constexpr int kPageTop = 24;  // the page area starts this far below the top

protected:
    void PreSubclassWindow() override;
    void DrawCloseGlyph(CDC* dc, int x, int y, BOOL hot);

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnSelChanging(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnSelChange(NMHDR* header, LRESULT* result);
    afx_msg void OnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    static TCITEM TabItem(CString& text, int image, CWnd* page);
    static void SetColor(COLORREF& slot, BYTE& set, COLORREF color);
    CString DecoratedText(LPCSTR text, BOOL closable) const;
    CRect PageRect() const;
    void PlacePageAtOrigin(CWnd* page);
    void DestroyPage(int index);
    bool ClosableAt(int index) const;
    bool EnabledAt(int index) const;
    HWND Receiver() const;

    CFont m_font;
    BYTE m_charset;
    BYTE m_closeCrosses;
    CArray<BOOL, BOOL> m_tabEnabled;
    CArray<BYTE, BYTE> m_tabClosable;
    CArray<LPVOID, LPVOID> m_tabData;
    int m_previousSelection = 0;
    CPoint m_pageOrigin{4, 28};
    COLORREF m_selectedColor = 0;
    COLORREF m_disabledColor = 0;
    COLORREF m_normalColor = 0;
    COLORREF m_mouseOverColor = 0;
    int m_hotTab = -1;
    int m_previousHotTab = -1;
    int m_hotCloseTab = -1;
    int m_previousHotCloseTab = -1;
    BYTE m_mouseOverColorSet = 0;
    BYTE m_normalColorSet = 0;
    BYTE m_disabledColorSet = 0;
    BYTE m_selectedColorSet = 0;
};
