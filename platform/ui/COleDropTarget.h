#pragma once
// Drop targets: a registered window hears of drags that come over it from other programs. The
// innermost registered window under the pointer is the target; it is told with client points.

#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/ui/CCmdTarget.h"

class CWnd;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4,
                     DROPEFFECT_SCROLL = 0x80000000;

using CLIPFORMAT = WORD;
constexpr CLIPFORMAT CF_TEXT = 1, CF_UNICODETEXT = 13, CF_HDROP = 15;

// What a drag offers, as the formats' names (MIME types on X).
class COleDataObject {
public:
    COleDataObject() = default;
    explicit COleDataObject(std::vector<std::string> formats) : m_formats(std::move(formats)) {}

    // Text formats and file lists are recognised under their usual names.
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    const std::vector<std::string>& Formats() const { return m_formats; }

private:
    std::vector<std::string> m_formats;
};

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget() = default;
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Makes wnd a target (FALSE without a window, or when it already has a target).
    BOOL Register(CWnd* wnd);
    void Revoke();

    // The point is in the window's client coordinates; the answers say what a drop would do.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    // (DROPEFFECT)-1: not handled here, OnDrop decides.
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);

    HWND m_hWnd = nullptr;
};
