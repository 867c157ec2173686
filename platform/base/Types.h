/*
 * Gives the rest of the code its integer aliases, a packed colour value and the point, size and
 * rectangle arithmetic. The plain structs hold zero-initialised coordinates; the C classes derive
 * from them and add operations but no data, so they convert freely in both directions. Rectangles
 * are half-open: left and top lie inside, right and bottom outside, and size, hit test and
 * emptiness all depend on that. The arithmetic is plain and unclamped, so coordinates must stay
 * well inside the 32-bit range.
 */
#pragma once
// Basic Windows-style scalar and geometry types used throughout Dravoline.
#include <cstdint>
#include <cstddef>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using COLORREF = DWORD;
using LPCTSTR = const char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using TCHAR = char;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Colours are 0x00BBGGRR.
constexpr COLORREF RGB(int r, int g, int b)
{
    // Each channel is cut to its low byte, not clamped: 256 becomes 0 and -1 becomes 255. RGB(255,
    // 128, 0) gives 0x000080FF.
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int px, int py) { x = px; y = py; }
    CPoint(const POINT& p) : POINT(p) {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    // Exact-type overloads keep C++20's reversed comparison candidates from being ambiguous.
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
    CPoint operator+(const POINT& o) const { return CPoint(x + o.x, y + o.y); }
    CPoint operator-(const POINT& o) const { return CPoint(x - o.x, y - o.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(const POINT& o) { x += o.x; y += o.y; return *this; }
    CPoint& operator-=(const POINT& o) { x -= o.x; y -= o.y; return *this; }
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int w, int h) { cx = w; cy = h; }
    CSize(const SIZE& s) : SIZE(s) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE& o) const { return !(*this == o); }
    CSize operator+(const SIZE& o) const { return CSize(cx + o.cx, cy + o.cy); }
    CSize operator-(const SIZE& o) const { return CSize(cx - o.cx, cy - o.cy); }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    CRect(const POINT& topLeft, const SIZE& size)
    {
        // left and top must be set first, because right and bottom are computed from them. Point
        // (10, 20) with size (30, 40) gives the edges 10, 20, 40, 60.
        left = topLeft.x; top = topLeft.y; right = left + size.cx; bottom = top + size.cy;
    }
    CRect(const POINT& topLeft, const POINT& bottomRight)
    {
        // The corners are stored as given; if they are swapped, Width or Height is negative until
        // NormalizeRect is called.
        left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // A negative extent counts as empty too, so normalise a dragged rectangle before asking. Edges
    // 10, 10, 10, 20 are empty but not null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // With left 0 and right 10, x = 9 is inside and x = 10 is not, so rectangles that share an
    // edge never both claim a point.
    bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    // Every side moves, so the width grows by twice dx. Nothing stops the sides from crossing when
    // shrinking: a width of 10 deflated by 6 becomes -2.
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect()
    {
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    bool IntersectRect(const RECT& a, const RECT& b);
    bool UnionRect(const RECT& a, const RECT& b);
    // The cast selects the RECT overload below; without it this operator would call itself without
    // end.
    bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
    bool operator!=(const CRect& o) const { return !(*this == o); }
    bool operator==(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const { return !(*this == o); }
};

inline bool CRect::IntersectRect(const RECT& a, const RECT& b)
{
    // Each edge depends only on the same edge of a and b, so the result may be written over either
    // input. Spans 0 to 10 and 5 to 20 give 5 to 10.
    left = a.left > b.left ? a.left : b.left;
    top = a.top > b.top ? a.top : b.top;
    right = a.right < b.right ? a.right : b.right;
    bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    // Rectangles that only touch do not intersect: 0 to 10 and 10 to 20 give left 10 and right 10,
    // which is reset to all zeros.
    if (IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    return true;
}

inline bool CRect::UnionRect(const RECT& a, const RECT& b)
{
    CRect ra(a), rb(b);
    // An empty input adds nothing, not even its position. When both are empty the result is a copy
    // of b, not zeros, and the answer is false.
    if (ra.IsRectEmpty()) { *this = rb; return !IsRectEmpty(); }
    if (rb.IsRectEmpty()) { *this = ra; return true; }
    // The result is the bounding box, gap included: 0 to 10 and 20 to 30 give 0 to 30.
    left = a.left < b.left ? a.left : b.left;
    top = a.top < b.top ? a.top : b.top;
    right = a.right > b.right ? a.right : b.right;
    bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    return true;
}
