/*
 * Binds the "Remove from hard disk" check box to m_nRemoveFromDisk through the dialog's data
 * exchange.
 */
#include "testdb/ui/CDlgRemoveDrkFile.h"

#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"

CDlgRemoveDrkFile::CDlgRemoveDrkFile(CWnd* parent) : CDialog(IDD_REMOVE_DRK_FILE, parent) {}

void CDlgRemoveDrkFile::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_REMOVE_FROM_DISK, m_nRemoveFromDisk);
}
