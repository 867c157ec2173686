// Copies between device contexts (BitBlt, StretchBlt) with their raster operations.
#include "platform/ui/DC.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/DcRaster.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QColorSpace>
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
#include <utility>

using dv::detail::DcImpl;
using dv::detail::DcKind;
using dv::detail::DcState;
using dv::detail::GdiData;
using dv::detail::GdiKind;
using namespace dv::detail::raster;

// ---------------------------------------------------------------------------------------------
// Blits
// ---------------------------------------------------------------------------------------------
namespace {
// A copy of a whole off-screen picture onto a whole window picture of the same size and kind (the
// double-buffered paint) shares the pixels rather than copying them: the first drawing on
// either picture afterwards takes its own copy.
bool TakesWholePicture(const DcImpl& to, const DcImpl& from, const QRect& dest, const QRect& source)
{
    const QImage& a = *to.raster;
    const QImage& b = *from.raster;
    if (to.kind != DcKind::Window || from.kind != DcKind::Memory) return false;
    if (dest != a.rect() || source != b.rect() || a.format() != b.format()) return false;
    if (to.st.hasClip && !to.st.clip.contains(a.rect())) return false;
    return a.devicePixelRatio() == b.devicePixelRatio() && a.dotsPerMeterX() == b.dotsPerMeterX() &&
           a.dotsPerMeterY() == b.dotsPerMeterY() && a.colorSpace() == b.colorSpace();
}
} // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    DcState& s = m_impl->st;
    QRect dest = DevRect(s, x, y, x + width, y + height);
    bool flipX = (width < 0) != (srcWidth < 0);
    bool flipY = (height < 0) != (srcHeight < 0);
    if (dest.isEmpty()) return TRUE;

    // Operations without a source.
    auto fill = [&](const QBrush& brush, QPainter::CompositionMode mode) {
        Drawer::Op op(dr);
        if (dr.Raster()) op->setCompositionMode(mode);
        if (dr.ClipsGeometry()) {
            QPainterPath path;
            path.addRect(dest);
            dr.ClippedFill(*op, path, brush);
        } else {
            op->fillRect(dest, brush);
        }
        return TRUE;
    };
    switch (rop) {
    case BLACKNESS: return fill(Qt::black, QPainter::CompositionMode_Source);
    case WHITENESS: return fill(Qt::white, QPainter::CompositionMode_Source);
    case DSTINVERT: return dr.Raster() ? fill(Qt::white, QPainter::RasterOp_NotDestination) : TRUE;
    case PATCOPY: return fill(dr.QtBrush(*s.brush), QPainter::CompositionMode_Source);
    case PATINVERT: return fill(dr.QtBrush(*s.brush), QPainter::RasterOp_SourceXorDestination);
    default: break;
    }

    DcImpl* src = source ? source->Impl() : nullptr;
    if (!src || !src->raster || src->raster->isNull()) return FALSE;
    const DcState& ss = src->st;
    QRect from = DevRect(ss, xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
    // A plain copy between two raster pictures reads the source in place (an off-screen picture
    // shown on a window: a copy of it would cost a picture's worth of fresh memory every paint).
    // Any other blit takes a copy first: source and destination may be one bitmap, and a flip, a
    // stretch or a source reaching past its bitmap's edges work on the copy.
    const bool inPlace = dr.Raster() && !dr.Vector() && !flipX && !flipY && from.size() == dest.size() &&
                         src->raster->rect().contains(from) &&
                         src->raster->constBits() != std::as_const(*m_impl->raster).constBits();
    QImage piece = inPlace ? QImage() : src->raster->copy(from);
    if (flipX || flipY) piece = piece.mirrored(flipX, flipY);
    // HALFTONE averages the source pixels that meet in a destination pixel, as GDI does, so that a
    // line drawing scaled by an odd factor keeps even strokes.
    if (s.stretchMode == HALFTONE && !inPlace && piece.size() != dest.size())
        piece = piece.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter::CompositionMode mode;
    switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    default: return FALSE;
    }
    if (inPlace && rop == SRCCOPY && TakesWholePicture(*m_impl, *src, dest, from)) {
        *m_impl->raster = *src->raster;
        if (m_impl->clientContext) m_impl->drawn += dest;
        return TRUE;
    }
    Drawer::Op op(dr);
    if (dr.Raster()) op->setCompositionMode(mode);
    if (dr.ClipsGeometry()) {
        switch (dr.SideOf(dest)) {
        case Drawer::Side::Outside: return TRUE;
        case Drawer::Side::Inside: break;
        case Drawer::Side::Across: {
            // The pixels outside the clip become transparent.
            QImage masked = piece.scaled(dest.size()).convertToFormat(QImage::Format_ARGB32);
            const QRegion clip = dr.ClipRegion();
            for (int y = 0; y < masked.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
                for (int x = 0; x < masked.width(); ++x)
                    if (!clip.contains(dest.topLeft() + QPoint(x, y))) row[x] = 0;
            }
            op->drawImage(dest.topLeft(), masked);
            return TRUE;
        }
        }
    }
    if (inPlace)
        op->drawImage(dest.topLeft(), *src->raster, from);
    else
        op->drawImage(dest, piece);
    return TRUE;
}
