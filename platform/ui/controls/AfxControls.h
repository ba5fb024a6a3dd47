#pragma once
// The built-in controls, their wrappers and records, image lists and icons.

#include "platform/gdi/ImageList.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CDateTimeCtrl.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/CHeaderCtrl.h"
#include "platform/ui/controls/CListBox.h"
#include "platform/ui/controls/CListCtrl.h"
#include "platform/ui/controls/CScrollBar.h"
#include "platform/ui/controls/CStatic.h"
#include "platform/ui/controls/CTabCtrl.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "platform/ui/controls/CTreeCtrl.h"

// Rich-edit controls are not built here: there is no library to load, and nothing fails.
inline BOOL AfxInitRichEdit() { return TRUE; }
