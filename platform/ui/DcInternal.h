#pragma once
// What a device context is made of. Not for code outside platform/ui.
#include "platform/ui/DC.h"
#include "platform/ui/GdiInternal.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <vector>

class QPrinter;
class QSvgGenerator;
class QWidget;

namespace dv::detail {

enum class DcKind { Memory, Window, Printer, Svg };

struct DcState {
    std::shared_ptr<GdiData> pen;
    std::shared_ptr<GdiData> brush;
    std::shared_ptr<GdiData> font;
    std::shared_ptr<GdiData> bitmap; // memory contexts
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    CPoint position;
    bool hasClip = false;
    QRegion clip; // device units
    int mapMode = MM_TEXT;
    CPoint windowOrg;
    CPoint viewportOrg;
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
};

// A clip region made quick to ask for a point: its rectangles by horizontal band (the order a
// region keeps them in), searched by halves instead of one by one.
class RegionIndex {
public:
    // The index of `region`, made again only when the region is another one.
    const RegionIndex& Of(const QRegion& region);
    bool Contains(int x, int y) const;

private:
    struct Band {
        int top, bottom; // inclusive
        size_t begin, end;
    };
    QRegion m_region;
    bool m_built = false;
    bool m_banded = true; // false: the rectangles came in another order; the region is asked
    std::vector<QRect> m_rects;
    std::vector<Band> m_bands;
};

struct DcImpl {
    DcImpl(DcKind k, CDC* primary);
    ~DcImpl();
    DcImpl(const DcImpl&) = delete;
    DcImpl& operator=(const DcImpl&) = delete;

    DcKind kind;
    CDC* owner;                // the CDC that created the context
    DcState st;
    std::vector<DcState> saved;

    QImage* raster = nullptr;  // raster target: a window surface or the selected bitmap
    QImage ownSurface;         // a client context of a window that has no picture to draw into
    std::unique_ptr<QPrinter> ownPrinter; // the printer a context made for itself
    QPrinter* printer = nullptr;          // the printer it draws on (its own or one it was given)
    // A context that records its pages (the print preview) draws each page into the last of
    // these pictures, with the printer's capabilities; the printer itself is not drawn on.
    std::vector<QPicture>* pages = nullptr;
    // A context that proofs its pages on raster sheets draws each page on the last of these
    // images (the whole sheet, the printable area at the printer's physical offset).
    std::vector<QImage>* sheets = nullptr;
    std::unique_ptr<QSvgGenerator> svg;
    std::unique_ptr<QPainter> painter; // vector targets keep one painter for the document
    QPointer<QWidget> window;  // window contexts
    CWnd* wnd = nullptr;
    bool clientContext = false; // draws into the window's picture and shows it at the end
    QRegion drawn;              // a client context: what it changed, to be shown
    std::shared_ptr<GdiData> defaultBitmap;
    int stylePos = 0;          // position within the pen's dash pattern
    // Counts changes of the clip. A printer painter keeps the clip it was given until the count
    // moves, so that the page holds the clip once per change rather than once per operation.
    unsigned clipSerial = 0;
    unsigned painterClipSerial = 0;
    // The clip region's index for the pixel tests (see RegionIndex).
    RegionIndex clipIndex;
    // The clip as an area, for targets on which the layer clips the geometry itself.
    QPainterPath clipArea;
    unsigned clipAreaSerial = ~0u;
    bool pageOpen = false;
    bool docEnded = false;

    // Device capabilities
    int dpiX = 96;
    int dpiY = 96;
    int horzRes = 0;
    int vertRes = 0;
    int horzSizeMm = 0;
    int vertSizeMm = 0;
    int physWidth = 0;
    int physHeight = 0;
    int physOffsetX = 0;
    int physOffsetY = 0;
    int technology = DT_RASDISPLAY;
    int bitsPixel = 32;
    bool printing = false;
    // Stock fonts are screen fonts: on a device of another resolution they keep their size in points.
    double stockFontScale = 1.0;
    // The realised font of the last text operation.
    mutable QFont fontCache;
    mutable const GdiData* fontCacheData = nullptr;
    mutable double fontCacheScale = 0;
    mutable LOGFONT fontCacheLog;

    void Select(std::shared_ptr<GdiData>& slot, const std::shared_ptr<GdiData>& value);
    void ReleaseSelections(bool report);
    void SetScreenCaps();
};

// Opens the next raster sheet of a context that proofs its pages (DcImpl::sheets) and begins
// its painter on it.
void BeginRasterSheet(DcImpl& impl);

} // namespace dv::detail
