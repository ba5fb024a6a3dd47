#pragma once
// Icons and cursors of the resource table, made once per id and kept for the process (callers
// never destroy what LoadIcon and LoadCursor give, as documented).

#include "platform/gdi/Icon.h"
#include "platform/ui/WindowApi.h"

// Resource icons by id (MAKEINTRESOURCE); null when the table has none or its file is unreadable.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

namespace platform::ui {
// A cursor of the resource table by id, with its hot spot; null when there is none.
HCURSOR LoadResourceCursor(int id);
// A new bitmap (the caller deletes it) with the pixels of the table's bitmap of that id, as the
// class library's LoadBitmap gives; null when there is none or its file is unreadable.
HBITMAP LoadResourceBitmap(int id);
}  // namespace platform::ui
