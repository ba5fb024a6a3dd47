#include "platform/ui/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(LPCTSTR param, BOOL flag, BOOL)
{
    if (flag) {
        CString name(param);
        if (name.CompareNoCase("Embedding") == 0 || name.CompareNoCase("Automation") == 0) {
            m_bShowSplash = FALSE;
            (name.CompareNoCase("Embedding") == 0 ? m_bRunEmbedded : m_bRunAutomated) = TRUE;
        } else if (name.CompareNoCase("p") == 0) {
            m_nShellCommand = FilePrint;
        }
        return;
    }
    // The first file name is the one to open; later ones are ignored.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}
