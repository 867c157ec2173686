// The SVG context: a picture file of the given size at 96 dots per inch.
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

namespace dv {

IMPLEMENT_DYNAMIC(SvgDC, CDC)

SvgDC::SvgDC(const CString& path, int width, int height, const CString& title)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Svg, this);
    impl->svg = std::make_unique<QSvgGenerator>();
    QSvgGenerator& svg = *impl->svg;
    svg.setFileName(QString::fromUtf8(path.ToUtf8().c_str()));
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    if (!title.IsEmpty()) svg.setTitle(QString::fromUtf8(title.ToUtf8().c_str()));
    impl->technology = DT_METAFILE;
    impl->dpiX = impl->dpiY = 96;
    impl->horzRes = width;
    impl->vertRes = height;
    impl->horzSizeMm = static_cast<int>(std::lround(width * 25.4 / 96));
    impl->vertSizeMm = static_cast<int>(std::lround(height * 25.4 / 96));
    impl->bitsPixel = 24;
    impl->painter = std::make_unique<QPainter>();
    impl->painter->begin(&svg);
    SetImpl(std::move(impl));
}

SvgDC::~SvgDC() { DeleteDC(); }

void SvgDC::Close()
{
    if (m_impl && m_impl->painter && m_impl->painter->isActive()) m_impl->painter->end();
}

} // namespace dv
