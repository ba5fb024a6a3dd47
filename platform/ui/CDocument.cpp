/*
 * Tracks a document's title, path, modified flag and the views that show it. Views join and leave
 * through AddView and RemoveView. Each change goes through OnChangedViewList, which either closes
 * an auto-deleting document once it has no views or renumbers its frames. OnCloseDocument destroys
 * the frames or views, clears the contents and may delete the object itself. Frame closing asks
 * about saving only through the last frame. Commands the document does not handle go on to its
 * template.
 */
#include "platform/ui/CDocument.h"

#include <unistd.h>

#include "platform/core/Paths.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/Modal.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views still showing the document forget it.
    for (POSITION pos = GetFirstViewPosition(); pos;)
        GetNextView(pos)->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    // Unregisters from the template, which is why a template that dies first clears this pointer.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title)
{
    // A null title becomes the empty string.
    m_strTitle = title ? title : "";
    // Every frame showing the document retitles at the next idle time.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        // Each enclosing frame, not only the nearest, has its title refreshed.
        for (CFrameWnd* frame = view->GetParentFrame(); frame; frame = frame->GetParentFrame())
            frame->DelayUpdateFrameTitle();
    }
}

void CDocument::SetPathName(LPCSTR path, BOOL)
{
    m_strPathName = platform::core::NormalizeSeparators(path ? path : "").c_str();
    // The title is only the last part of the normalised path.
    SetTitle(platform::core::NameOfPath(static_cast<const char*>(m_strPathName)).c_str());
}

void CDocument::AddView(CView* view)
{
    // A null or already attached view changes nothing and triggers no notification.
    if (!view || m_viewList.Find(view))
        return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    POSITION pos = m_viewList.Find(view);
    // A view that is not attached is ignored without any notification.
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_bAutoDelete && m_viewList.IsEmpty()) {
        OnCloseDocument();
        // OnCloseDocument may have deleted this, so nothing may follow.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (CView* view = GetNextView(pos); view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

int CDocument::CountFrames() const
{
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CFrameWnd* frame = GetNextView(pos)->GetParentFrame();
        // Several views in one frame count once; views without a frame are not counted.
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    return static_cast<int>(frames.size());
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CFrameWnd* frame = GetNextView(pos)->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    // One frame gets 0, so no number is shown; several frames get 1, 2, 3 in view order.
    int number = frames.size() > 1 ? 1 : 0;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = number ? number++ : 0;
        frame->DelayUpdateFrameTitle();
    }
}

BOOL CDocument::OnNewDocument()
{
    // The title is left as it is; the caller sets it beforehand.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path)
{
    // The base keeps no contents: opening only checks that the file can be read.
    if (!path || access(path, R_OK) != 0)
        return FALSE;
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The base cannot save, so choosing Yes in SaveModified returns FALSE and keeps the document open.
BOOL CDocument::OnSaveDocument(LPCSTR) { return FALSE; }

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Only the last frame of a document asks about saving it.
    int others = 0;
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (CFrameWnd* f = GetNextView(pos)->GetParentFrame(); f && f != frame)
            ++others;
    return others > 0 || SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt;
    prompt.Format("Save changes to %s?", static_cast<const char*>(m_strTitle));
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return OnSaveDocument(m_strPathName);
    default:
        // Choosing No returns TRUE, which discards the changes.
        return TRUE;
    }
}

void CDocument::OnCloseDocument()
{
    // The frames go first; while they do, losing the last view must not close us again.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        // Destroying the frame is expected to remove its views from the list through RemoveView.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else if (view->m_hWnd)
            view->DestroyWindow();
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view);  // a view that outlived its window
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // After this the object may be gone, and callers must not touch it.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // Commands the document does not handle are tried on its template.
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}
