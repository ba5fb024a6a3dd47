#pragma once
// A list box of a view's stored measures, in the view's order, that the given runs know: the
// channel choices of the plot settings.

#include "platform/core/CString.h"

#include <initializer_list>

class CDRKRun;
class CListBox;
class ViewSetProfile;

// Appends each stored measure of the view whose channel one of the runs has (null runs are
// skipped) and selects the entry named exactly selectName; none when no entry has that name.
void FillStoredChannelList(CListBox& list, const ViewSetProfile& profile, int view,
                           std::initializer_list<const CDRKRun*> runs, const CString& selectName);

// The selected entry's text; empty when nothing is selected.
CString SelectedText(const CListBox& list);
