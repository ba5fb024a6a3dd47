/*
 * Keeps two registries linking raw HDCs to CDC wrappers: owning wrappers made by Attach, and
 * temporary wrappers made by FromHandle, which last until DeleteTempMap. Setters and selections go
 * to both the output and attribute DCs and return the attribute DC's old value. Getters and
 * measurements read the attribute DC, and drawing goes to the output DC.
 */
#include "platform/gdi/CDC.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/gdi/internal/Canvas.h"

namespace {

// Maps each HDC to the wrapper that attached it; the function-local static is built on first use.
std::unordered_map<HDC, CDC*>& PermanentDCs()
{
    static std::unordered_map<HDC, CDC*> map;
    return map;
}

// A temporary wrapper never owns its DC.
struct ReleaseTemporary {
    // The handles are cleared before delete, so ~CDC finds no m_hDC and never destroys a DC the
    // temporary wrapper was only lending.
    void operator()(CDC* dc) const
    {
        dc->m_hDC = dc->m_hAttribDC = nullptr;
        delete dc;
    }
};

// Holds the wrappers FromHandle makes for handles no CDC has attached, one per HDC.
std::unordered_map<HDC, std::unique_ptr<CDC, ReleaseTemporary>>& TemporaryDCs()
{
    static std::unordered_map<HDC, std::unique_ptr<CDC, ReleaseTemporary>> map;
    return map;
}

}  // namespace

CDC::~CDC()
{
    // Deletes the DC only if the registry still names this object; if another CDC has since
    // attached the same HDC, the DC is left to that one.
    if (m_hDC && PermanentDCs().count(m_hDC) && PermanentDCs()[m_hDC] == this)
        DeleteDC();
}

BOOL CDC::Attach(HDC dc)
{
    // Fails on a null handle or when this wrapper already holds one; attaching an HDC that another
    // CDC holds moves the registry entry to this one.
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    PermanentDCs()[dc] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    // Only this object's own entry is erased, so detaching never unregisters another wrapper's
    // claim.
    auto it = PermanentDCs().find(dc);
    if (it != PermanentDCs().end() && it->second == this)
        PermanentDCs().erase(it);
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

// The owning wrapper wins. Otherwise one temporary wrapper is made per HDC and returned again on
// later calls, until DeleteTempMap destroys it, so callers must not keep the pointer past that.
CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    auto it = PermanentDCs().find(dc);
    if (it != PermanentDCs().end())
        return it->second;
    auto& temp = TemporaryDCs()[dc];
    if (!temp) {
        temp.reset(new CDC);
        temp->m_hDC = temp->m_hAttribDC = dc;
    }
    return temp.get();
}

// Destroys every temporary wrapper; pointers from earlier FromHandle calls for unattached handles
// are dangling afterwards.
void CDC::DeleteTempMap() { TemporaryDCs().clear(); }

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

// Detaching first removes the registry entry, so the destroyed handle cannot be found through
// FromHandle as an owned DC.
BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

// The attribute DC is saved first and its level is returned; a distinct output DC is saved as
// well.
int CDC::SaveDC()
{
    int result = 0;
    if (m_hAttribDC)
        result = ::SaveDC(m_hAttribDC);
    if (m_hDC && m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        result = -1;  // the two levels differ: restore the latest
    return result;
}

// Restores the output DC, then the attribute DC; the result is TRUE only if both succeed. With -1,
// each DC goes back to its own latest save.
BOOL CDC::RestoreDC(int savedDC)
{
    BOOL ok = TRUE;
    if (m_hDC && m_hDC != m_hAttribDC)
        ok = ::RestoreDC(m_hDC, savedDC);
    if (m_hAttribDC)
        ok = ::RestoreDC(m_hAttribDC, savedDC) && ok;
    return ok;
}

// Selects into a distinct output DC, then into the attribute DC, whose previous object is the one
// returned.
HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    HGDIOBJ old = nullptr;
    if (m_hDC && m_hDC != m_hAttribDC)
        old = ::SelectObject(m_hDC, object);
    if (m_hAttribDC)
        old = ::SelectObject(m_hAttribDC, object);
    return old;
}

// The previous handle is returned as a wrapper through FromHandle; a null pen selects a null
// handle.
CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(SelectObject(pen ? pen->m_hObject : nullptr))); }
CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(bitmap ? bitmap->m_hObject : nullptr)));
}
// A region is not selected like the others: it becomes the clip region of the output DC, and the
// region-type result is returned.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(SelectObject(object ? object->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(SelectObject(::GetStockObject(index))); }

// The current objects are read from the output DC, unlike the attribute getters.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// Attributes go to both DCs; the answer comes from the measuring one.
template <typename R, typename... A>
static R Both(HDC out, HDC attrib, R (*f)(HDC, A...), A... args)
{
    // If neither DC is set, the zero-initialised value is returned.
    R old{};
    if (out && out != attrib)
        old = f(out, args...);
    if (attrib)
        old = f(attrib, args...);
    return old;
}

// Origins and extents go to both DCs; the old value comes from the measuring one.
template <typename T>
static T BothOld(HDC out, HDC attrib, BOOL (*f)(HDC, int, int, T*), int a, int b)
{
    T old{};
    if (out && out != attrib)
        f(out, a, b, &old);
    if (attrib)
        f(attrib, a, b, &old);
    return old;
}

// The template arguments are spelled out, so A is fixed by the wrapper's parameter type and is not
// deduced from both f and the argument, where the two could disagree.
COLORREF CDC::SetBkColor(COLORREF c) { return Both<COLORREF, COLORREF>(m_hDC, m_hAttribDC, ::SetBkColor, c); }
int CDC::SetBkMode(int mode) { return Both<int, int>(m_hDC, m_hAttribDC, ::SetBkMode, mode); }
COLORREF CDC::SetTextColor(COLORREF c) { return Both<COLORREF, COLORREF>(m_hDC, m_hAttribDC, ::SetTextColor, c); }
UINT CDC::SetTextAlign(UINT flags) { return Both<UINT, UINT>(m_hDC, m_hAttribDC, ::SetTextAlign, flags); }
int CDC::SetPolyFillMode(int mode) { return Both<int, int>(m_hDC, m_hAttribDC, ::SetPolyFillMode, mode); }
int CDC::SetROP2(int mode) { return Both<int, int>(m_hDC, m_hAttribDC, ::SetROP2, mode); }
int CDC::SetMapMode(int mode) { return Both<int, int>(m_hDC, m_hAttribDC, ::SetMapMode, mode); }

// Returns the origin as it was in the attribute DC before the change, or (0,0) with no DCs.
CPoint CDC::SetViewportOrg(int x, int y) { return BothOld<POINT>(m_hDC, m_hAttribDC, ::SetViewportOrgEx, x, y); }

CPoint CDC::OffsetViewportOrg(int dx, int dy) { return BothOld<POINT>(m_hDC, m_hAttribDC, ::OffsetViewportOrgEx, dx, dy); }

// Reads from the attribute DC, which receives every mapping change that the setters make.
CPoint CDC::GetViewportOrg() const
{
    POINT value{};
    ::GetViewportOrgEx(m_hAttribDC, &value);
    return value;
}

CSize CDC::SetViewportExt(int x, int y) { return BothOld<SIZE>(m_hDC, m_hAttribDC, ::SetViewportExtEx, x, y); }

CSize CDC::GetViewportExt() const
{
    SIZE value{};
    ::GetViewportExtEx(m_hAttribDC, &value);
    return value;
}

CPoint CDC::SetWindowOrg(int x, int y) { return BothOld<POINT>(m_hDC, m_hAttribDC, ::SetWindowOrgEx, x, y); }

CPoint CDC::OffsetWindowOrg(int dx, int dy) { return BothOld<POINT>(m_hDC, m_hAttribDC, ::OffsetWindowOrgEx, dx, dy); }

CPoint CDC::GetWindowOrg() const
{
    POINT value{};
    ::GetWindowOrgEx(m_hAttribDC, &value);
    return value;
}

CSize CDC::SetWindowExt(int x, int y) { return BothOld<SIZE>(m_hDC, m_hAttribDC, ::SetWindowExtEx, x, y); }

CSize CDC::GetWindowExt() const
{
    SIZE value{};
    ::GetWindowExtEx(m_hAttribDC, &value);
    return value;
}

// Sizes convert as vectors: the difference of two converted points.
void CDC::LPtoDP(LPSIZE size) const
{
    // Maps (0,0) and (cx,cy) and takes the difference, so origins cancel out. abs() keeps a size
    // positive where an axis flips: a y of 50 that maps to -50 still gives 50.
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(m_hAttribDC, p, 2);
    size->cx = std::abs(p[1].x - p[0].x);
    size->cy = std::abs(p[1].y - p[0].y);
}

void CDC::DPtoLP(LPSIZE size) const
{
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(m_hAttribDC, p, 2);
    size->cx = std::abs(p[1].x - p[0].x);
    size->cy = std::abs(p[1].y - p[0].y);
}

CPoint CDC::MoveTo(int x, int y) { return BothOld<POINT>(m_hDC, m_hAttribDC, ::MoveToEx, x, y); }

CPoint CDC::GetCurrentPosition() const
{
    POINT p{};
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return p;
}

// Only the output DC draws; the attribute DC's pen position is moved to the end point, so
// GetCurrentPosition matches the output.
BOOL CDC::LineTo(int x, int y)
{
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

// A null rect changes nothing, not even the background colour.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!rect)
        return;
    ::SetBkColor(m_hDC, color);
    // The background colour is set on the output DC only, and the fill itself is left to
    // FillSolid.
    platform::gdi::FillSolid(m_hDC, *rect, color, "FillSolidRect");
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // cx and cy are a width and a height, turned into right and bottom edges.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    // The rectangle is turned back into an origin, a width and a height.
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    using platform::gdi::FillSolid;
    // The call is recorded once under its own name when FindDC finds the output DC; the four
    // strips below pass no name to FillSolid.
    if (platform::gdi::FindDC(m_hDC)) {
        platform::gdi::Record(*platform::gdi::FindDC(m_hDC), "Draw3dRect",
                              {x, y, cx, cy, LONG(topLeft), LONG(bottomRight)});
    }
    // Top and left in one colour, bottom and right in the other, each one pixel wide.
    FillSolid(m_hDC, {x, y, x + cx - 1, y + 1}, topLeft, nullptr);
    // For x=0, y=0, cx=10, cy=5: the top strip is {0,0,9,1} and the left strip is {0,0,1,4}, both
    // stopping one pixel short. The bottom-right colour therefore owns the top-right and
    // bottom-left corners.
    FillSolid(m_hDC, {x, y, x + 1, y + cy - 1}, topLeft, nullptr);
    // The right strip is {9,0,10,5} and the bottom strip is {0,4,10,5}, both at full length.
    FillSolid(m_hDC, {x + cx - 1, y, x + cx, y + cy}, bottomRight, nullptr);
    FillSolid(m_hDC, {x, y + cy - 1, x + cx, y + cy}, bottomRight, nullptr);
    ::SetBkColor(m_hDC, bottomRight);
}

// A null source passes a null source HDC to BitBlt.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight,
                        rop);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format)
{
    return ::DrawText(m_hDC, text, length, rect, format);
}

// The extent is measured on the attribute DC, with its font and mapping.
CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    SIZE s{};
    ::GetTextExtentPoint32(m_hAttribDC, text, length, &s);
    return s;
}

// The extent is measured on the output DC, which can differ from GetTextExtent when the two DCs
// are split.
CSize CDC::GetOutputTextExtent(const CString& text) const
{
    SIZE s{};
    ::GetTextExtentPoint32(m_hDC, text.GetString(), text.GetLength(), &s);
    return s;
}
