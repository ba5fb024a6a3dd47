#pragma once
// The data of one tree-grid row: the first column's text, the subitem texts, the check, the
// images and colours, the in-place control kind of each cell and the choices of combo cells.
// The record owns its choice lists; a copy copies them.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"

#include <utility>

class CItemInfo
{
public:
    // The in-place control of a subitem cell; a cell without an entry is a plain edit.
    enum CONTROLTYPE { edit = 0, combobox = 1 };

    CItemInfo();
    // A full copy: texts, subitems, check, images, value, caller words, colours, control kinds
    // and copies of the choice lists.
    CItemInfo(const CItemInfo& other);
    CItemInfo& operator=(const CItemInfo&) = delete;
    ~CItemInfo();

    void SetItemText(CString text) { m_itemText = std::move(text); }
    const CString& GetItemText() const { return m_itemText; }
    // Subitem i is column i + 1; setting one past the end grows the array.
    void SetSubItemText(int index, CString text);
    // An empty text past the end.
    const CString& GetSubItem(int index) const;
    int GetSubItemCount() const { return static_cast<int>(m_subItems.GetSize()); }

    void SetCheck(BOOL check) { m_check = check; }
    BOOL GetCheck() const { return m_check; }
    void SetImage(int image) { m_image = image; }
    int GetImage() const { return m_image; }
    void SetItemColor(COLORREF color) { m_itemColor = color; }
    COLORREF GetItemColor() const { return m_itemColor; }
    DWORD GetCallerWord() const { return m_callerWord1; }

    // Per subitem (column - 1); -1 means none for colours and images.
    void SetControlType(int column, CONTROLTYPE type) { m_controlTypes.SetAt(static_cast<DWORD>(column), type); }
    BOOL GetControlType(int column, CONTROLTYPE& type) const;
    void SetCellColor(int column, COLORREF color) { m_cellColors.SetAt(static_cast<DWORD>(column), color); }
    COLORREF GetCellColor(int column) const;
    void SetCellImage(int column, int image) { m_cellImages.SetAt(static_cast<DWORD>(column), image); }
    int GetCellImage(int column) const;
    // Takes ownership of the list (a list already there is freed).
    void SetListData(int column, CStringList* choices);
    CStringList* GetListData(int column) const;

    // Kept for the derived grids; the grid only stores them.
    int m_value = -1;
    DWORD m_callerWord1 = 0;
    DWORD m_callerWord2 = 0;

private:
    DWORD m_reserved1 = 0;
    DWORD m_reserved2 = 0;
    CMap<DWORD, DWORD, CONTROLTYPE, CONTROLTYPE> m_controlTypes;
    CMap<DWORD, DWORD, COLORREF, COLORREF> m_cellColors;
    CMap<DWORD, DWORD, CStringList*, CStringList*> m_choices;
    CString m_itemText;
    CStringArray m_subItems;
    BOOL m_check = FALSE;
    int m_image = -1;
    CMap<DWORD, DWORD, int, int> m_cellImages;
    COLORREF m_itemColor = static_cast<COLORREF>(-1);
};
