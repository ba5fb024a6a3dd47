#pragma once
// "Remove drk files from db": confirms the removal of the selected tests from the database and
// asks whether their run files go from the disk too.

#include "platform/ui/CDialog.h"

class CDlgRemoveDrkFile : public CDialog
{
public:
    explicit CDlgRemoveDrkFile(CWnd* parent = nullptr);

    BOOL IsRemoveFromDisk() const { return m_nRemoveFromDisk == 1; }

    int m_nRemoveFromDisk = 0;  // the check box "Remove from hard disk"

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
