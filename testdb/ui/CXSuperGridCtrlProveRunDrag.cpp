// The run grid's drag and drop: the first selected run dragged onto an explicit-run selection of
// the selection tree joins that selection when the selection and its ancestors allow it.

#include "testdb/ui/CXSuperGridCtrlProveRun.h"

#include "platform/ui/Input.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"
#include "testdb/ui/CDlg_AddToPersonal.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"

// While m_bDragAllowed is false this returns no image, so OnBeginDrag starts no drag and
// m_dragging stays false.
CImageList* CXSuperGridCtrlProveRun::CreateTreeDragImage(int row)
{
    return m_bDragAllowed ? CXSuperGridCtrl::CreateTreeDragImage(row) : nullptr;
}

// The drag's state lives in m_dragRow, m_dragging and m_pAddToPersonal; mouse moves and the
// button's release read that state until the release clears it.
void CXSuperGridCtrlProveRun::OnBeginDrag(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    auto* listView = reinterpret_cast<NMLISTVIEW*>(notify);
    if (listView->iItem != -1) {
        m_dragRow = listView->iItem;
        if (CImageList* image = CreateTreeDragImage(m_dragRow)) {
            image->BeginDrag(0, CPoint(0, 0));
            CImageList::DragEnter(this, listView->ptAction);
            ::SetCapture(m_hWnd);
            m_dragging = TRUE;
            delete image;
        }
    }
    // The add-to dialog is prepared even when no drag started, and it replaces any earlier one; it
    // carries only the first selected run, and none when nothing is selected.
    std::vector<int32_t> runs;
    GetSelectedRuns();
    if (!m_selectedRuns.empty())
        runs.push_back(m_selectedRuns.front().CODICE_RUN);
    m_pAddToPersonal = std::make_unique<CDlg_AddToPersonal>(runs);
    m_pAddToPersonal->Prepare();
}

// Returns FALSE with id at -1 when there is no live selection tree or no prepared dialog.
BOOL CXSuperGridCtrlProveRun::DropSelectionAt(CPoint point, int& id)
{
    id = -1;
    if (!m_pSelectionTree || !m_pSelectionTree->m_hWnd || !m_pAddToPersonal)
        return FALSE;
    // The point arrives in the grid's client coordinates, so it is moved to the screen and then
    // into the tree's client coordinates.
    ClientToScreen(&point);
    m_pSelectionTree->ScreenToClient(&point);
    // The tree must find a drop target, and the dialog must accept that id.
    return m_pSelectionTree->DropTargetAt(point, id) && m_pAddToPersonal->CanAddTo(id);
}

void CXSuperGridCtrlProveRun::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging) {
        Default();
        return;
    }
    CImageList::DragMove(point);
    int id = -1;
    // The cursor is chosen again on every move, so it follows the target under the pointer.
    bool accepted = DropSelectionAt(point, id);
    ::SetCursor(platform::ui::LoadResourceCursor(accepted ? IDC_CURSOR_DROP_ALLOWED : IDC_CURSOR_DROP_REFUSED));
}

void CXSuperGridCtrlProveRun::OnLButtonUp(UINT, CPoint point)
{
    if (!m_dragging) {
        Default();
        return;
    }
    KillTimer(DRAG_TIMER);
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    ::ReleaseCapture();
    // m_dragging is cleared before the drop, so later moves and releases fall through to Default.
    m_dragging = FALSE;
    int id = -1;
    if (DropSelectionAt(point, id))
        m_pAddToPersonal->AddTo(id);
    // The dialog is dropped after every release, so each drag prepares its own and DropSelectionAt
    // refuses until then.
    m_pAddToPersonal.reset();
}
