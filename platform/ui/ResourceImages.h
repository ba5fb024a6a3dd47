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
// A new bitmap holding the picture of a BITMAP resource (the caller deletes it); null when the
// table has none or its file is unreadable.
HBITMAP LoadResourceBitmap(int id);
}  // namespace platform::ui
