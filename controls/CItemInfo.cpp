/*
 * Stores the data of one grid row and manages the per-column maps that hold cell control kinds,
 * colours, images and choice lists. Map keys are column numbers as DWORD. Lookups return a
 * fallback for columns with no entry: edit for the control kind and -1 for a colour or image. The
 * copy constructor and destructor keep the rule that each record owns its own choice lists, so a
 * list must never be shared between records.
 */
#include "controls/CItemInfo.h"

CItemInfo::CItemInfo() = default;

CItemInfo::CItemInfo(const CItemInfo& other)
    : m_value(other.m_value),
      m_callerWord1(other.m_callerWord1),
      m_callerWord2(other.m_callerWord2),
      m_reserved1(other.m_reserved1),
      m_reserved2(other.m_reserved2),
      m_controlTypes(other.m_controlTypes),
      m_cellColors(other.m_cellColors),
      m_itemText(other.m_itemText),
      m_check(other.m_check),
      m_image(other.m_image),
      m_cellImages(other.m_cellImages),
      m_itemColor(other.m_itemColor)
{
    // Subitems are appended one at a time, giving the copy its own array in the same order.
    for (INT_PTR i = 0; i < other.m_subItems.GetSize(); ++i)
        m_subItems.Add(other.m_subItems.GetAt(i));
    // Each record owns its choice lists, so the copy gets lists of its own.
    for (POSITION pos = other.m_choices.GetStartPosition(); pos;) {
        DWORD column = 0;
        CStringList* choices = nullptr;
        other.m_choices.GetNextAssoc(pos, column, choices);
        // Null list entries are skipped, so the copy has no entry for those columns.
        if (choices)
            m_choices.SetAt(column, new CStringList(*choices));
    }
}

CItemInfo::~CItemInfo()
{
    // Frees every choice list the record owns, including any passed in through SetListData.
    for (POSITION pos = m_choices.GetStartPosition(); pos;) {
        DWORD column = 0;
        CStringList* choices = nullptr;
        m_choices.GetNextAssoc(pos, column, choices);
        delete choices;
    }
}

void CItemInfo::SetSubItemText(int index, CString text)
{
    // Negative indexes are ignored; setting index 3 on a one-entry array grows it to four, with
    // entries 1 and 2 empty.
    if (index < 0)
        return;
    if (index >= m_subItems.GetSize())
        m_subItems.SetSize(index + 1);
    m_subItems[index] = std::move(text);
}

const CString& CItemInfo::GetSubItem(int index) const
{
    // A function-local static, so the returned reference stays valid after the call.
    static const CString empty;
    return index >= 0 && index < m_subItems.GetSize() ? m_subItems.GetAt(index) : empty;
}

BOOL CItemInfo::GetControlType(int column, CONTROLTYPE& type) const
{
    if (m_controlTypes.Lookup(static_cast<DWORD>(column), type))
        return TRUE;
    // A column without an entry reports edit, and FALSE tells the caller it was not set
    // explicitly.
    type = edit;
    return FALSE;
}

COLORREF CItemInfo::GetCellColor(int column) const
{
    COLORREF color = static_cast<COLORREF>(-1);
    return m_cellColors.Lookup(static_cast<DWORD>(column), color) ? color : static_cast<COLORREF>(-1);
}

int CItemInfo::GetCellImage(int column) const
{
    int image = -1;
    return m_cellImages.Lookup(static_cast<DWORD>(column), image) ? image : -1;
}

void CItemInfo::SetListData(int column, CStringList* choices)
{
    CStringList* old = nullptr;
    // Storing the same pointer again must not free it, or the map would keep a dangling list.
    if (m_choices.Lookup(static_cast<DWORD>(column), old) && old != choices)
        delete old;
    // A null list may be stored; GetListData then returns null for that column.
    m_choices.SetAt(static_cast<DWORD>(column), choices);
}

CStringList* CItemInfo::GetListData(int column) const
{
    CStringList* choices = nullptr;
    return m_choices.Lookup(static_cast<DWORD>(column), choices) ? choices : nullptr;
}
