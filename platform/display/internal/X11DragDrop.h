#pragma once
// Our top-levels as targets of drags from other programs, by the XDND protocol (version 5): the
// source announces itself with XdndEnter, moves with XdndPosition (answered by XdndStatus with
// the action the target under the pointer accepts), and ends with XdndLeave or XdndDrop
// (answered by XdndFinished). Messages from any other window than the announced source are
// ignored, and errors about a source that went away are caught, not fatal.

#include <X11/Xlib.h>

#include "platform/ui/DropTargets.h"

namespace platform::x11 {

class X11DragDrop {
public:
    explicit X11DragDrop(::Display* display);
    // Marks an X window as a drop target (XdndAware) or not.
    void SetAware(Window window, bool aware);
    // Handles an XDND message sent to one of our windows; false when the message is not XDND.
    bool Handle(const XClientMessageEvent& e);

private:
    void Enter(const XClientMessageEvent& e);
    void Position(const XClientMessageEvent& e);
    void Drop(const XClientMessageEvent& e);
    void Reply(Atom type, long flags, Atom action);
    void Reset();
    DROPEFFECT EffectOf(Atom action) const;
    Atom ActionOf(DROPEFFECT effect) const;

    ::Display* m_display;
    Atom m_aware, m_enter, m_position, m_status, m_leave, m_drop, m_finished, m_typeList;
    Atom m_copy, m_move, m_link;
    Window m_source = 0;  // the drag under way: its source, the window of ours it is over
    Window m_target = 0;
    Atom m_requested = 0;
    POINT m_last{0, 0};
    bool m_positioned = false;
    ui::DragOffer m_offer;
};

}  // namespace platform::x11
