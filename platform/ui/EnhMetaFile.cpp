#include "platform/ui/EnhMetaFile.h"

#include "platform/ui/DcInternal.h"

#include <QByteArray>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct Metafile {
    QByteArray bytes;
    std::unique_ptr<QSvgRenderer> renderer;
    QSizeF size; // pixels at 96 per inch
};

// Metafile bytes larger than this are not taken as a picture.
constexpr UINT kMaxMetafileBytes = 64u << 20;

Metafile* Of(HENHMETAFILE h) { return reinterpret_cast<Metafile*>(h); }

// A length of the picture's root element in pixels at 96 per inch. The SVG renderer converts
// physical units at 90 per inch, which would make every picture written in millimetres (as the
// SVG context writes them) 6 % smaller than its frame; absent or relative lengths give 0.
double RootLength(const QByteArray& bytes, const char* name)
{
    const qsizetype open = bytes.indexOf("<svg");
    if (open < 0) return 0;
    const qsizetype close = bytes.indexOf('>', open);
    const QString tag = QString::fromUtf8(bytes.mid(open, close < 0 ? -1 : close - open));
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*[\"']\\s*([0-9]*\\.?[0-9]+)\\s*(mm|cm|in|pt|pc|px)?\\s*[\"']")
                                    .arg(QLatin1String(name)));
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch()) return 0;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (unit == "mm") return v * 96.0 / 25.4;
    if (unit == "cm") return v * 96.0 / 2.54;
    if (unit == "in") return v * 96.0;
    if (unit == "pt") return v * 96.0 / 72.0;
    if (unit == "pc") return v * 16.0;
    return v;
}

} // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data)
{
    if (!data || size == 0 || size > kMaxMetafileBytes) return nullptr;
    auto m = std::make_unique<Metafile>();
    m->bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    m->renderer = std::make_unique<QSvgRenderer>(m->bytes);
    if (!m->renderer->isValid()) return nullptr;
    const QSizeF given(RootLength(m->bytes, "width"), RootLength(m->bytes, "height"));
    QSize def = m->renderer->defaultSize();
    m->size = !given.isEmpty() ? given : def.isEmpty() ? m->renderer->viewBoxF().size() : QSizeF(def);
    if (m->size.isEmpty()) return nullptr;
    return reinterpret_cast<HENHMETAFILE>(m.release());
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header)
{
    Metafile* m = Of(metafile);
    if (!m) return 0;
    if (!header) return sizeof(ENHMETAHEADER);
    ENHMETAHEADER h;
    h.nSize = sizeof(ENHMETAHEADER);
    h.nBytes = static_cast<DWORD>(m->bytes.size());
    auto px = [](double v) { return static_cast<std::int32_t>(std::lround(v)); };
    // 2540 hundredths of a millimetre per inch, 96 pixels per inch.
    auto hmm = [](double v) { return static_cast<std::int32_t>(std::lround(v * 2540.0 / 96.0)); };
    h.rclBounds = {0, 0, px(m->size.width()) - 1, px(m->size.height()) - 1};
    h.rclFrame = {0, 0, hmm(m->size.width()), hmm(m->size.height())};
    h.szlDevice = {px(m->size.width()), px(m->size.height())};
    h.szlMillimeters = {hmm(m->size.width()) / 100, hmm(m->size.height()) / 100};
    UINT n = std::min<UINT>(size, sizeof h);
    std::memcpy(header, &h, n);
    return n;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer)
{
    Metafile* m = Of(metafile);
    if (!m) return 0;
    UINT n = static_cast<UINT>(m->bytes.size());
    if (!buffer) return n;
    if (size < n) return 0;
    std::memcpy(buffer, m->bytes.constData(), n);
    return n;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile)
{
    if (!metafile) return FALSE;
    delete Of(metafile);
    return TRUE;
}

BOOL PlayEnhMetaFile(CDC* dc, HENHMETAFILE metafile, const RECT* rect)
{
    using namespace dv::detail;
    Metafile* m = Of(metafile);
    DcImpl* d = dc ? dc->Impl() : nullptr;
    if (!m || !d || !rect) return FALSE;
    CRect target(*rect);
    dc->LPtoDP(&target);
    target.NormalizeRect();
    if (target.IsRectEmpty()) return TRUE;
    QRectF to(target.left, target.top, target.Width(), target.Height());

    std::optional<QPainter> local;
    QPainter* p = nullptr;
    bool vector = d->painter && d->painter->isActive();
    if (vector) {
        p = d->painter.get();
        p->save();
        // Printer pages keep their clip on the painter; the SVG writer keeps none, so there the
        // picture is held inside the clip's bounds by the viewer's own clip path.
        if (d->kind == DcKind::Printer) {
            if (d->st.hasClip) p->setClipRegion(d->st.clip);
            else p->setClipping(false);
            d->painterClipSerial = ~0u; // the next operation sets its clip again
        }
    } else if (d->raster && !d->raster->isNull()) {
        local.emplace(d->raster);
        p = &*local;
        if (d->st.hasClip) p->setClipRegion(d->st.clip);
        if (d->clientContext) d->drawn += d->st.hasClip ? d->st.clip : QRegion(d->raster->rect());
    } else {
        return FALSE;
    }
    // Unlike the GDI drawing of the layer, a picture is drawn smooth, as an image viewer shows it.
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m->renderer->render(p, to);
    if (vector) p->restore();
    return TRUE;
}
