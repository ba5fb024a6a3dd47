#pragma once
// Combo and list boxes whose entries are the numbers of a range ("%d", item data = the number),
// as the plot settings pages offer line widths, sizes, bin and band counts.

#include "platform/core/CString.h"

template <class Box>
void AddNumberChoices(Box& box, int first, int last)
{
    for (int number = first; number <= last; ++number) {
        CString text;
        text.Format("%d", number);
        const int item = box.AddString(text);
        box.SetItemData(item, static_cast<DWORD_PTR>(number));
    }
}

// Selects the entry of a number; no entry is selected when the number is not offered.
template <class Box>
void SelectNumberChoice(Box& box, int number)
{
    int found = -1;
    for (int item = 0; item < box.GetCount() && found < 0; ++item)
        if (static_cast<int>(box.GetItemData(item)) == number)
            found = item;
    box.SetCurSel(found);
}

// The selected entry's number, or fallback when nothing is selected.
template <class Box>
int SelectedNumberChoice(const Box& box, int fallback)
{
    const int item = box.GetCurSel();
    return item < 0 ? fallback : static_cast<int>(box.GetItemData(item));
}
