// The application's document templates and what they hold.

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CWinApp.h"

// Null templates are ignored. Stored templates belong to the application, because
// DeleteDocTemplates deletes each one.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        m_docTemplates.push_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path)
{
    // Only the first registered template opens files. With no templates registered, the result is
    // null.
    return m_docTemplates.empty() ? nullptr : m_docTemplates.front()->OpenDocumentFile(path);
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_docTemplates)
        t->CloseAllDocuments(endSession);
}

// Stops at the first template whose save fails, so later templates are never asked.
BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* t : m_docTemplates)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::DeleteDocTemplates()
{
    for (CDocTemplate* t : m_docTemplates)
        delete t;
    m_docTemplates.clear();
}
