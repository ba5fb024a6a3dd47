#pragma once
// One node of the tree grid: its children in display order, its parent, its row record and
// where it last showed. An item owns its children and their records, never its own record:
// whoever deletes an item deletes its record first.

#include "platform/core/CObject.h"
#include "platform/core/Collections.h"

class CItemInfo;

class CTreeItem : public CObject
{
public:
    CTreeItem() = default;
    CTreeItem(const CTreeItem&) = delete;
    CTreeItem& operator=(const CTreeItem&) = delete;
    ~CTreeItem() override;

    CPtrList m_children{10};       // CTreeItem*, owned
    CTreeItem* m_parent = nullptr;  // NULL for a root
    CItemInfo* m_info = nullptr;    // freed by whoever frees this item
    BOOL m_collapsed = FALSE;       // the children are not shown
    int m_row = -1;                 // the row where it last showed; kept while hidden
    int m_indent = -1;              // 1 for a root
    int m_hasChildrenFlag = -1;     // any value but -1: counts as having children
};
