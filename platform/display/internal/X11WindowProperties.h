#pragma once
// What a managed top-level tells the window manager: its UTF-8 title, icons, type and state
// (the extended window-manager hints, with the old WM_NAME beside them for older managers).

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::x11 {

struct NetAtoms {
    explicit NetAtoms(::Display* display);
    Atom utf8, name, icon, type, typeNormal, typeDialog, state, modal, maximizedVert, maximizedHorz, activeWindow;
};

void SetTitle(::Display* display, Window window, const NetAtoms& atoms, const std::string& utf8);
// Both icons as non-premultiplied ARGB, big first; one when they are the same, none without either.
void SetIcons(::Display* display, Window window, const NetAtoms& atoms, HICON big, HICON small);
void SetWindowType(::Display* display, Window window, const NetAtoms& atoms, bool dialog);
// A window not mapped yet carries its states as a property; a mapped one asks the window manager,
// which owns the property from then on.
// Asks the window manager to bring a mapped window to the front and give it the focus.
void RequestActivation(::Display* display, Window window, const NetAtoms& atoms, Time time);
void SetStates(::Display* display, Window window, const NetAtoms& atoms, const std::vector<Atom>& before,
               const std::vector<Atom>& after, bool mapped);

}  // namespace platform::x11
