// The clip of a device context: rectangles and regions combined in device units.
#include "platform/ui/DC.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/DcRaster.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QFile>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using dv::detail::DcImpl;
using dv::detail::DcKind;
using dv::detail::DcState;
using dv::detail::GdiData;
using dv::detail::GdiKind;
using namespace dv::detail::raster;

// ---------------------------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------------------------
int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

// The region is taken in device units as it stands, with no mapping of origins or scale, unlike
// the rectangle methods below.
int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (!m_impl) return ERROR;
    DcState& s = m_impl->st;
    GdiData* r = region ? region->Data() : nullptr;
    // Printer painters and the cached SVG clip area compare this count with the one they last
    // used, so a clip changed without moving it would leave them on the old clip.
    ++m_impl->clipSerial;
    if (!r) {
        // A null region only has a meaning for RGN_COPY, where it removes the clip; other modes
        // fail and leave the clip as it was.
        if (mode != RGN_COPY) return ERROR;
        s.hasClip = false;
        s.clip = QRegion();
        return SIMPLEREGION;
    }
    // With no clip set, the whole surface is the starting point: on a 100 by 100 bitmap, RGN_DIFF
    // with the left half leaves x 50 to 99.
    QRegion current = s.hasClip ? s.clip : QRegion(DeviceBounds(*m_impl));
    switch (mode) {
    case RGN_AND: s.clip = current.intersected(r->region); break;
    case RGN_OR: s.clip = current.united(r->region); break;
    case RGN_XOR: s.clip = current.xored(r->region); break;
    case RGN_DIFF: s.clip = current.subtracted(r->region); break;
    case RGN_COPY: s.clip = r->region; break;
    default: return ERROR;
    }
    // Set even when the result is empty: an empty clip hides everything, whereas hasClip false
    // hides nothing.
    s.hasClip = true;
    return RegionType(s.clip);
}

// Combines the clip with a rectangle in logical units: kept inside it, or cut out of it.
int CDC::CombineClipRect(int l, int t, int r, int b, bool exclude)
{
    if (!m_impl) return ERROR;
    ++m_impl->clipSerial;
    DcState& s = m_impl->st;
    // Corners may come in either order. With a viewport origin of x 10 in MM_TEXT, logical 0 to 50
    // covers device pixels 10 to 59.
    QRect dev = DevRect(s, l, t, r, b);
    QRegion current = s.hasClip ? s.clip : QRegion(DeviceBounds(*m_impl));
    s.clip = exclude ? current.subtracted(dev) : current.intersected(dev);
    s.hasClip = true;
    return RegionType(s.clip);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) { return CombineClipRect(l, t, r, b, false); }

int CDC::ExcludeClipRect(int l, int t, int r, int b) { return CombineClipRect(l, t, r, b, true); }

int CDC::GetClipBox(LPRECT rect) const
{
    if (!m_impl || !rect) return ERROR;
    const DcState& s = m_impl->st;
    QRect b = s.hasClip ? s.clip.boundingRect() : DeviceBounds(*m_impl);
    if (b.isEmpty()) {
        *rect = RECT();
        return NULLREGION;
    }
    // QRect::right() is the last pixel inside, so the exclusive edge is left plus width: 100 for a
    // box of 100 pixels from 0, not 99.
    CRect r(LogX(s, b.left()), LogY(s, b.top()), LogX(s, b.left() + b.width()), LogY(s, b.top() + b.height()));
    // A mapping with a negative scale swaps the edges when converted back.
    r.NormalizeRect();
    *rect = r;
    return s.hasClip ? RegionType(s.clip) : SIMPLEREGION;
}

BOOL CDC::PtVisible(int x, int y) const
{
    if (!m_impl) return FALSE;
    QPoint p = Dev(m_impl->st, x, y);
    // RGN_COPY can set a clip reaching past the surface, so the bounds are tested separately.
    if (!DeviceBounds(*m_impl).contains(p)) return FALSE;
    return !m_impl->st.hasClip || m_impl->st.clip.contains(p);
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    if (!m_impl || !rect) return FALSE;
    QRect dev = DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom);
    QRegion visible = m_impl->st.hasClip ? m_impl->st.clip : QRegion(DeviceBounds(*m_impl));
    // One shared pixel is enough.
    return visible.intersects(dev);
}
