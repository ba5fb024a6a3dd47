#pragma once
// A CXListCtrl in a parent window that logs what the list tells it, for the list's tests.

#include <string>
#include <vector>

#include "app/ProgramGlobals.h"
#include "controls/CXListCtrl.h"
#include "platform/display/TestSession.h"
#include "tests/support/PngOnRequest.h"

namespace trov::test {

constexpr UINT kListId = 7;

// What the parent heard, in order: "button r.c", "check r.c", "selected r.c", "click r", "column c".
class LoggingParent : public CWnd {
public:
    std::vector<std::string> log;

protected:
    static std::string Cell(const char* what, WPARAM row, LPARAM column)
    {
        return std::string(what) + " " + std::to_string(static_cast<int>(row)) + "." +
               std::to_string(static_cast<int>(column));
    }
    afx_msg LRESULT OnButton(WPARAM row, LPARAM column)
    {
        log.push_back(Cell("button", row, column));
        return 0;
    }
    afx_msg LRESULT OnCheck(WPARAM row, LPARAM column)
    {
        log.push_back(Cell("check", row, column));
        return 0;
    }
    afx_msg LRESULT OnSelected(WPARAM row, LPARAM column)
    {
        log.push_back(Cell("selected", row, column));
        return 0;
    }
    afx_msg void OnClick(NMHDR* notify, LRESULT*)
    {
        log.push_back("click " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(notify)->iItem));
    }
    afx_msg void OnColumnClick(NMHDR* notify, LRESULT*)
    {
        log.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem));
    }
    DECLARE_MESSAGE_MAP()
};

// Four columns (left, centred, right, left) and `rows` rows of text.
struct ListFixture {
    platform::headless::TestSession session;
    LoggingParent parent;
    CXListCtrl& list;

    explicit ListFixture(CXListCtrl& control, int rows = 4, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS,
                         int width = 420, int height = 220)
        : list(control)
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), "list", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width, height, nullptr,
                        nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(5, 5, width - 5, height - 5), &parent, kListId);
        list.InsertColumn(0, "Gear", LVCFMT_LEFT, 80);
        list.InsertColumn(1, "Button", LVCFMT_CENTER, 90);
        list.InsertColumn(2, "Ratio", LVCFMT_RIGHT, 90);
        list.InsertColumn(3, "Check", LVCFMT_LEFT, 100);
        for (int r = 0; r < rows; ++r) {
            list.InsertItem(r, ("row " + std::to_string(r)).c_str());
            list.SetItemText(r, 2, std::to_string(r * 1.25).substr(0, 4).c_str());
        }
        session.Pump();
    }
    ~ListFixture() { parent.DestroyWindow(); }

    // A point inside a cell, in the list's client coordinates.
    CPoint At(int row, int column) const
    {
        CRect cell;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
        return CPoint(cell.left + 5, cell.CenterPoint().y);
    }
};

}  // namespace trov::test
