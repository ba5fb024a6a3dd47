/*
 * Acts as the receiving side of the XDND drag-and-drop protocol for the display's windows. It
 * advertises support through a window property, turns the source's client messages into the UI
 * layer's DragOver, DragLeave and Drop calls, and answers with XdndStatus and XdndFinished. Handle
 * is the entry point. Enter records the source, the target window and the offered type names,
 * which Position and Drop then use until Reset clears them.
 */
#include "platform/display/internal/X11DragDrop.h"

#include <X11/Xatom.h>

#include <vector>

#include "platform/display/internal/X11ErrorTrap.h"
#include "platform/ui/Input.h"

namespace platform::x11 {

namespace {

// The highest protocol version written into XdndAware and accepted from a source's XdndEnter.
constexpr long kVersion = 5;
// The type-list read asks for at most this many 32-bit items, and any further types are ignored.
constexpr unsigned long kMostTypes = 256;  // of a source's XdndTypeList

}  // namespace

X11DragDrop::X11DragDrop(::Display* display) : m_display(display)
{
    m_aware = XInternAtom(display, "XdndAware", False);
    m_enter = XInternAtom(display, "XdndEnter", False);
    m_position = XInternAtom(display, "XdndPosition", False);
    m_status = XInternAtom(display, "XdndStatus", False);
    m_leave = XInternAtom(display, "XdndLeave", False);
    m_drop = XInternAtom(display, "XdndDrop", False);
    m_finished = XInternAtom(display, "XdndFinished", False);
    m_typeList = XInternAtom(display, "XdndTypeList", False);
    m_copy = XInternAtom(display, "XdndActionCopy", False);
    m_move = XInternAtom(display, "XdndActionMove", False);
    m_link = XInternAtom(display, "XdndActionLink", False);
}

// Either stores our version as a single atom-typed item or removes the property. The flush sends
// the change at once instead of waiting for the next batch of requests.
void X11DragDrop::SetAware(Window window, bool aware)
{
    if (aware) {
        long version = kVersion;
        XChangeProperty(m_display, window, m_aware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&version), 1);
    } else {
        XDeleteProperty(m_display, window, m_aware);
    }
    XFlush(m_display);
}

bool X11DragDrop::Handle(const XClientMessageEvent& e)
{
    // Every XDND message carries 32-bit items, so anything else returns false and is left to other
    // handlers.
    if (e.format != 32)
        return false;
    Atom type = e.message_type;
    if (type == m_enter) {
        Enter(e);
        return true;
    }
    // Messages of other types return false so the caller can handle them elsewhere.
    if (type != m_position && type != m_leave && type != m_drop)
        return false;
    // Only the source that announced the drag, on the window it announced it to, is heard.
    if (!m_source || static_cast<Window>(e.data.l[0]) != m_source || e.window != m_target)
        return true;
    if (type == m_position)
        Position(e);
    else if (type == m_drop)
        Drop(e);
    else {
        ui::DragLeave();
        Reset();
    }
    return true;
}

void X11DragDrop::Enter(const XClientMessageEvent& e)
{
    if (m_source)
        ui::DragLeave();  // a new drag replaces one whose end never came
    Reset();
    // The version sits in the top byte of the second item. For example, 0x05000001 gives version 5
    // with bit 0 set.
    long version = static_cast<unsigned long>(e.data.l[1]) >> 24;
    if (version > kVersion)
        return;  // a newer protocol than ours: the source must not be answered
    m_source = static_cast<Window>(e.data.l[0]);
    m_target = e.window;
    std::vector<Atom> types;
    // Errors from reading the source's property and naming its atoms are gathered here and checked
    // with TakeFailure below.
    ErrorTrap trap(m_display);
    // When bit 0 is set, the source lists its types in its XdndTypeList property. Otherwise up to
    // three types sit in items 2 to 4, with zero marking an empty slot.
    if (e.data.l[1] & 1) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, m_source, m_typeList, 0, kMostTypes, False, XA_ATOM, &actual, &format,
                               &count, &after, &data) == Success &&
            data) {
            if (actual == XA_ATOM && format == 32)
                types.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
            XFree(data);
        }
    } else {
        for (int i = 2; i <= 4; ++i)
            if (e.data.l[i])
                types.push_back(static_cast<Atom>(e.data.l[i]));
    }
    for (Atom atom : types) {
        char* name = XGetAtomName(m_display, atom);
        if (trap.TakeFailure() || !name)
            continue;  // not an atom: the source lied about its types
        m_offer.formats.emplace_back(name);
        XFree(name);
    }
}

void X11DragDrop::Position(const XClientMessageEvent& e)
{
    auto packed = static_cast<unsigned long>(e.data.l[2]);
    // X is packed in the high 16 bits and Y in the low 16, each signed. For example, 0x0064FFFE
    // gives x 100 and y -2.
    m_last = {static_cast<LONG>(static_cast<int16_t>(packed >> 16)), static_cast<LONG>(static_cast<int16_t>(packed & 0xFFFF))};
    m_positioned = true;
    m_requested = static_cast<Atom>(e.data.l[4]);
    m_offer.allowed = EffectOf(m_requested);
    // XdndPosition carries no button state, so the left button is reported as held.
    m_offer.keyState = MK_LBUTTON;
    DROPEFFECT effect = ui::DragOver(m_last, m_offer);
    // Flag 2: keep sending positions, since the target under the pointer may change anywhere.
    Reply(m_status, (effect != DROPEFFECT_NONE ? 1 : 0) | 2, effect != DROPEFFECT_NONE ? ActionOf(effect) : None);
}

void X11DragDrop::Drop(const XClientMessageEvent&)
{
    // A drop before any position has no place: refused.
    DROPEFFECT effect = m_positioned ? ui::Drop(m_last, m_offer) : DROPEFFECT_NONE;
    // The finish reply has flag 1 and the chosen action when the drop is accepted. A refusal sends
    // flag 0 and None.
    Reply(m_finished, effect != DROPEFFECT_NONE ? 1 : 0, effect != DROPEFFECT_NONE ? ActionOf(effect) : None);
    Reset();
}

void X11DragDrop::Reply(Atom type, long flags, Atom action)
{
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = m_display;
    // Replies go to the source window, with our target window in item 0 so the source knows which
    // window is answering.
    reply.xclient.window = m_source;
    reply.xclient.message_type = type;
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = static_cast<long>(m_target);
    reply.xclient.data.l[1] = flags;
    // XdndStatus: an empty rectangle (no quiet area); XdndFinished: the action in the third slot.
    reply.xclient.data.l[type == m_status ? 4 : 2] = static_cast<long>(action);
    ErrorTrap trap(m_display);
    XSendEvent(m_display, m_source, False, NoEventMask, &reply);
}

void X11DragDrop::Reset()
{
    // Clearing m_source makes Handle ignore Position, Leave and Drop messages until the next
    // Enter.
    m_source = m_target = 0;
    m_requested = 0;
    m_last = {0, 0};
    m_positioned = false;
    m_offer = ui::DragOffer{};
}

// The source's requested action; a copy is always allowed besides it.
DROPEFFECT X11DragDrop::EffectOf(Atom action) const
{
    // For example, a Move request gives COPY|MOVE, while an unknown or None action gives only
    // COPY.
    DROPEFFECT effect = DROPEFFECT_COPY;
    if (action == m_move)
        effect |= DROPEFFECT_MOVE;
    else if (action == m_link)
        effect |= DROPEFFECT_LINK;
    return effect;
}

// Prefers the requested action when the effect allows it, then falls back to copy. For example,
// with Link requested and an effect of MOVE alone, the checks fall through to the last line, which
// returns Move.
Atom X11DragDrop::ActionOf(DROPEFFECT effect) const
{
    if ((effect & DROPEFFECT_MOVE) && m_requested == m_move)
        return m_move;
    if ((effect & DROPEFFECT_LINK) && m_requested == m_link)
        return m_link;
    if (effect & DROPEFFECT_COPY)
        return m_copy;
    return effect & DROPEFFECT_MOVE ? m_move : m_link;
}

}  // namespace platform::x11
