#pragma once
// The main window: an MDI frame with four toolbars (a main toolbar and one per kind of view, of
// which one shows at a time), the MDI tab workspace, the version in the title, and the frame's
// own commands: Download, Configuration, Contact us, the manual and Preferences.

#include "app/ui/CXMDIFrameWnd.h"
#include "platform/ui/CToolBar.h"

class COXTabClientWnd;
class CVelloranDoc;

class CMainFrame : public CXMDIFrameWnd
{
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The title is the program's name and version, whatever the active document.
    void OnUpdateFrameTitle(BOOL) override {}

    // Set by the document when it is made.
    void SetDocument(CVelloranDoc* doc) { m_pDoc = doc; }
    CVelloranDoc* GetDocument() const { return m_pDoc; }
    COXTabClientWnd* GetTabClient() const { return m_pTabClient; }

    // Shows the toolbar of a kind of view, left of the main toolbar; hides the other two.
    void ShowTimePlotBar();
    void ShowRunManagerBar();
    void ShowRunLoadedBar();

    // The configuration-hidden flag: neither the third nor the fourth instrument family in use.
    static BYTE ReadConfigurationHidden();

    CToolBar m_wndToolBar;
    CToolBar m_wndTimePlotBar;
    CToolBar m_wndRunLoadedBar;
    CToolBar m_wndRunManagerBar;

protected:
    BOOL CreateToolBars() override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnToolbarDropDown(NMHDR* header, LRESULT* result);
    afx_msg void OnDownload();
    afx_msg void OnConfiguration();
    afx_msg void OnContactUs();
    afx_msg void OnHelpManual();
    afx_msg void OnPreferences();
    afx_msg void OnUpdatePreferences(CCmdUI* cmdUI);
    afx_msg void OnClose();
    afx_msg void OnInitMenu(CMenu* menu);

private:
    BOOL CreateBar(CToolBar& bar, UINT resourceId, BOOL visible, BOOL dropDownArrows);
    void ShowViewBar(CToolBar& shown);
    void DockLeftOf(CToolBar& bar, CToolBar& leftOf);
    // Starts a program of the program folder; its name in the message when it cannot.
    void RunProgram(LPCTSTR program);

    COXTabClientWnd* m_pTabClient;  // owned
    CVelloranDoc* m_pDoc = nullptr;
    BYTE m_bConfigurationHidden;
    int m_nPreferencesCount = 0;

    DECLARE_MESSAGE_MAP()
};
