#pragma once
// What a managed top-level tells the window manager: its UTF-8 title, icons, type and state
// (the extended window-manager hints, with the old WM_NAME beside them for older managers), who it
// is (class, program, machine, window group) and what may be done to it (size limits, functions).

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::x11 {

struct NetAtoms {
    explicit NetAtoms(::Display* display);
    Atom utf8, name, icon, type, typeNormal, typeDialog, state, modal, maximizedVert, maximizedHorz, activeWindow,
        pid, supportingWmCheck, motifHints;
};

// What the window manager may do to a window besides moving and closing it.
struct AllowedFunctions {
    bool resize = false, minimize = false, maximize = false;
    bool operator==(const AllowedFunctions&) const = default;
};

// The sizes the window manager may give a window (0: no limit).
struct SizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    bool operator==(const SizeLimits&) const = default;
};

void SetTitle(::Display* display, Window window, const NetAtoms& atoms, const std::string& utf8);
// Both icons as non-premultiplied ARGB, big first; one when they are the same, none without either.
void SetIcons(::Display* display, Window window, const NetAtoms& atoms, HICON big, HICON small);
void SetWindowType(::Display* display, Window window, const NetAtoms& atoms, bool dialog);
// Who the window is, so that taskbars group the program's windows and match them to its launcher:
// class "trov"/"Trov", this process and machine, keyboard input wanted, and the program's group,
// led by groupLeader.
void SetIdentity(::Display* display, Window window, const NetAtoms& atoms, Window groupLeader);
void SetAllowedFunctions(::Display* display, Window window, const NetAtoms& atoms, const AllowedFunctions& allowed);
void SetSizeLimits(::Display* display, Window window, const SizeLimits& limits);
// Asks the window manager to bring a mapped window to the front and give it the focus.
void RequestActivation(::Display* display, Window window, const NetAtoms& atoms, Time time);
// A window not mapped yet carries its states as a property; a mapped one asks the window manager,
// which owns the property from then on.
void SetStates(::Display* display, Window window, const NetAtoms& atoms, const std::vector<Atom>& before,
               const std::vector<Atom>& after, bool mapped);
// Whether the window's state property holds both maximised states now.
bool HasMaximizedState(::Display* display, Window window, const NetAtoms& atoms);
// Whether a window manager runs: the root names its check window, and that window, still there,
// names itself.
bool WindowManagerRuns(::Display* display, const NetAtoms& atoms);

}  // namespace platform::x11
