/*
 * Creates and tracks documents and their frames for one kind of document. CreateNewDocument and
 * CreateNewFrame build objects from the stored runtime classes. A CCreateContext carries the
 * document and the view class into LoadFrame so the frame can make its view. CMultiDocTemplate
 * keeps each document in m_docList through the virtual AddDocument and RemoveDocument, and a
 * document's destructor calls RemoveDocument through m_pDocTemplate. OpenDocumentFile chains these
 * steps together: document, then frame, then new or open, then the frame's first update.
 */
#include "platform/ui/CDocTemplate.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(idResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

CDocument* CDocTemplate::CreateNewDocument()
{
    // A missing class, or a class that is not a CDocument, yields null, and the stray object is
    // freed.
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    // Registration is virtual, so a multi-document template also adds the document to its list.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    // The context is what LoadFrame passes on so the frame can build a view of m_pViewClass bound
    // to doc.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame whose window was made and failed has deleted itself; one that never got a window
    // is freed here.
    platform::ui::DeletionWatch watch(frame);
    BOOL created = frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context);
    // The frame is gone, so it must not be touched again.
    if (watch.Deleted())
        return nullptr;
    if (!created) {
        // A frame with a window is torn down through its window; one without a window is deleted
        // directly.
        if (frame->m_hWnd)
            frame->DestroyWindow();
        else
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    // Only the template the document belongs to may detach it.
    if (doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        // Starts again from the head because OnCloseDocument may delete the document and unlink
        // any entry; the loop ends when the list is empty.
        pos = GetFirstDocPosition();  // closing may have removed any of them
    }
}

BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open lose their template (they are closed by the application first).
    for (POSITION pos = m_docList.GetHeadPosition(); pos;)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_docList.AddTail(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    // A document not in the list is ignored after its back-pointer is cleared.
    if (POSITION pos = m_docList.Find(doc))
        m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString title;
    // The counter only grows: the first call gives "Untitled1", the next "Untitled2", even if the
    // first document was closed.
    title.Format("Untitled%d", ++m_nUntitledCount);
    doc->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        // The document is still registered, and its destructor unregisters it through
        // m_pDocTemplate.
        delete doc;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // Destroying the frame removes its view, and with auto-delete on, the document closes
            // itself.
            frame->DestroyWindow();
            return nullptr;
        }
    } else if (!doc->OnOpenDocument(path)) {
        frame->DestroyWindow();  // its last view closes the document
        return nullptr;
    } else {
        // The path is stored only after a successful open, and it also sets the title to the
        // file's name.
        doc->SetPathName(path);
    }
    // Runs last, when the document has its contents, so the views show them.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
