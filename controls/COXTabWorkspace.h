#pragma once
// The tab strip over an MDI frame's client area: one tab per MDI child frame, showing the child's
// text and big icon, kept up to date by a refresh every 500 ms (timer 333, also posted as
// WM_TIMER 333 for a refresh as soon as the loop gets to it). A click on a tab, or a drag over it,
// activates its child. An optional last tab "..." calls back a COXTabMsgDestination, and a lock
// makes the strip refuse the user's tab changes.

#include "controls/COXTabMsgDestination.h"
#include "controls/COXTabWorkspaceDropTarget.h"
#include "platform/Afx.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/controls/CTabCtrl.h"

class COXTabClientWnd;

// One child window's tab.
struct TAB_ITEM_ENTRY {
    CString text;         // as last shown
    CString windowClass;  // the child's class name when its tab was made
    CWnd* window = nullptr;
    // The child's handle, kept so that looking an entry up never reads a child frame object that
    // was deleted with its window.
    HWND hwnd = nullptr;
};

class COXTabWorkspace : public CTabCtrl {
    DECLARE_DYNAMIC(COXTabWorkspace)
    friend class COXTabClientWnd;

public:
    static constexpr UINT kControlId = 1000;
    static constexpr UINT_PTR kRefreshTimer = 333;
    static constexpr UINT kRefreshPeriod = 500;

    COXTabWorkspace() = default;
    ~COXTabWorkspace() override = default;

    // The "..." tab at the end; its index, or 0 when it is already shown.
    int AddExtraTab(COXTabMsgDestination* destination);
    void RemoveExtraTab();
    BOOL IsExtraTabShown() const { return m_extraTabShown; }

    // While locked the strip refuses every change the user makes; one unlock clears any locks.
    void LockTabChange() { m_tabChangeLocked = TRUE; }
    void UnlockTabChange() { m_tabChangeLocked = FALSE; }
    BOOL IsTabChangeLocked() const { return m_tabChangeLocked; }

    CMDIFrameWnd* GetMDIFrame() const;
    // Width of the sunken frame around the strip.
    void SetOffset(DWORD width, BOOL recalculate = TRUE);
    DWORD GetOffset() const { return m_offset; }

    // The refresh: adds tabs for new children (when addNewWindows), follows their texts, drops
    // hidden ones and selects the active child's tab.
    void UpdateContents(BOOL addNewWindows = TRUE);
    BOOL AddTabItem(CWnd* child, BOOL redraw = TRUE, BOOL onlyVisible = TRUE);
    BOOL RemoveTabItem(CWnd* child, BOOL redraw = TRUE);
    int FindTabItem(HWND child) const;
    int FindTabItem(const CWnd* child) const;
    CString GetTabText(CWnd* child) const;

    int GetEntryCount() const { return static_cast<int>(m_entries.GetSize()); }
    const TAB_ITEM_ENTRY& GetEntry(int index) const { return m_entries[index]; }
    int GetIconCount() const { return static_cast<int>(m_icons.GetSize()); }

    // Activates the child whose tab lies under a point of the strip (a drag hovering over it).
    void ActivateChildAt(CPoint point);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSelChanging(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnSelChange(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ActivateChild(int index);
    void RecalcFrameLayout();
    int ImageOf(HICON icon);

    CArray<TAB_ITEM_ENTRY> m_entries;
    CArray<HICON, HICON> m_icons;
    CImageList m_images;
    COXTabWorkspaceDropTarget m_dropTarget;
    COXTabClientWnd* m_owner = nullptr;
    DWORD m_offset = 0;
    BYTE m_extraTabShown = 0;
    COXTabMsgDestination* m_destination = nullptr;
    BOOL m_tabChangeLocked = FALSE;
};

// Insets r by width on each side; a side pair with no room for both insets collapses onto its far
// edge (the top onto the bottom, the left onto the right).
void InsetByBorder(RECT& r, int width);
