/*
 * Destroying an item frees each child's record and then the child, which recurses down the
 * subtree.
 */
#include "controls/CTreeItem.h"

#include "controls/CItemInfo.h"

CTreeItem::~CTreeItem()
{
    while (!m_children.IsEmpty()) {
        auto* child = static_cast<CTreeItem*>(m_children.RemoveHead());
        delete child->m_info;
        delete child;
    }
}
