/*
 * Implements the free rectangle functions and the out-of-line CRect members over the right- and
 * bottom-exclusive RECT. Each free function checks its pointers first and answers FALSE on null.
 * IntersectRect and UnionRect build their result before writing it, so the destination may also be
 * one of the inputs, and SubtractRect relies on IntersectRect to find the overlap. The CRect
 * members move the four edges in place and never normalise unless NormalizeRect is called.
 */
#include "platform/core/Geometry.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

// A null pointer counts as empty, and so does an inverted rectangle: {5,0,2,4} has right below
// left.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT pt)
{
    // The left and top edges are inside and the right and bottom edges are outside: in {0,0,10,10}
    // the point (9,9) is in and (10,5) is not.
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx, rect->right += dx;
    rect->top += dy, rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx, rect->right += dx;
    rect->top -= dy, rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // The overlap takes the larger left and top and the smaller right and bottom: {0,0,10,10} and
    // {5,5,20,20} give {5,5,10,10}. Rectangles that only touch, such as {0,0,5,5} and {5,0,9,5},
    // give left 5 equal to right 5, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // An empty input is left out rather than stretching the result toward its corner: {0,0,0,0}
    // united with {5,5,8,8} gives {5,5,8,8}.
    const bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (aEmpty) {
        *dst = *b;
        return TRUE;
    }
    if (bEmpty) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

// The difference is a rectangle only when b covers a whole side of a; otherwise it is a itself.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT common;
    if (IntersectRect(&common, a, b)) {
        const bool fullWidth = common.left == a->left && common.right == a->right;
        const bool fullHeight = common.top == a->top && common.bottom == a->bottom;
        if (fullWidth && fullHeight) {
            SetRectEmpty(dst);
            return FALSE;
        }
        // Example: with a {0,0,10,10} and b {0,0,10,4}, the overlap spans a's full width from its
        // top, so top moves to 4 and the result is {0,4,10,10}. An overlap in a's middle matches
        // no branch and leaves a whole.
        if (fullWidth && common.top == a->top)
            r.top = common.bottom;
        else if (fullWidth && common.bottom == a->bottom)
            r.bottom = common.top;
        else if (fullHeight && common.left == a->left)
            r.left = common.right;
        else if (fullHeight && common.right == a->right)
            r.right = common.left;
    }
    *dst = r;
    return !IsRectEmpty(dst);
}

void CRect::InflateRect(const RECT* rect) { InflateRect(rect->left, rect->top, rect->right, rect->bottom); }

// Each side moves out by its own amount, so the RECT overload above reads rect's four fields as
// margins, not as a rectangle.
void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l, top -= t;
    right += r, bottom += b;
}

void CRect::DeflateRect(const RECT* rect) { DeflateRect(rect->left, rect->top, rect->right, rect->bottom); }

void CRect::DeflateRect(int l, int t, int r, int b)
{
    left += l, top += t;
    right -= r, bottom -= b;
}

// Swaps only the pairs that are inverted: {8,2,3,6} becomes {3,2,8,6}.
void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}
