#pragma once
// What the date picker and its drop-down calendar tell each other.

#include "platform/ui/WindowMessages.h"

namespace platform::ui {

// From the calendar to the picker that owns it: the calendar closes; wParam TRUE when a day was
// picked (read it with MCM_GETCURSEL). In the framework's private message range.
constexpr UINT kCalendarClosed = 0x037D;

}  // namespace platform::ui
