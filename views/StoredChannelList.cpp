/*
 * Fills a list box with a profile view's stored measures in display order, keeping only names that
 * at least one of the given runs can find. Also reads back the text of the selected entry.
 */
#include "views/StoredChannelList.h"

#include "platform/ui/controls/CListBox.h"
#include "runfile/CDRKRun.h"
#include "views/ViewSetProfile.h"

#include <algorithm>

void FillStoredChannelList(CListBox& list, const ViewSetProfile& profile, int view,
                           std::initializer_list<const CDRKRun*> runs, const CString& selectName)
{
    for (int position = 0; position < profile.GetStoredMeasCount(view); ++position) {
        const CString& name = profile.GetStoredMeasAt(view, position)->nome;
        // A name is listed when any non-null run gives a non-negative index for it, so an empty
        // runs list lists nothing.
        const bool known = std::any_of(runs.begin(), runs.end(),
                                       [&](const CDRKRun* run) { return run && run->FindMeasure(name) >= 0; });
        if (!known)
            continue;
        const int item = list.AddString(name);
        if (name == selectName)
            list.SetCurSel(item);
    }
}

CString SelectedText(const CListBox& list)
{
    CString text;
    const int item = list.GetCurSel();
    if (item >= 0)
        list.GetText(item, text);
    return text;
}
