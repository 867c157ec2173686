#pragma once
// What the layer keeps behind a GDI handle. Not for code outside platform/ui.
#include "platform/ui/GdiObject.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dv::detail {

struct DcImpl;

// What a memory bitmap remembers of the drawings made on it: for each operation of its current
// drawing and of the one before (one drawing lasts from the bitmap's selection into a context to
// the next selection), by the operation's geometry, the pixels it covered. An operation repeated
// with the same geometry in the next drawing writes those pixels again instead of rasterising
// once more (a pane repainted with curves that did not change).
struct InkSpan {
    int y, left, right; // right exclusive
};
struct InkEntry {
    enum class State {
        Seen,     // drawn, its pixels not known: an operation seen once is not taken apart
        Ink,      // its pixels are known: spans
        Unusable, // its pixels are not all of one colour (blended): always drawn
    };
    State state = State::Seen;
    bool fromPrevious = false; // the previous drawing made it too
    std::vector<InkSpan> spans;
};
struct InkFrames {
    std::unordered_map<std::string, InkEntry> previous, current;
    // A new drawing begins: what the one before did not repeat is forgotten.
    void NextDrawing()
    {
        previous = std::move(current);
        current.clear();
    }
};

enum class GdiKind { Pen, Brush, Font, Bitmap, Region };

// One GDI object. Handles are pointers to it; the owning C++ object and every device context
// that has it selected hold it alive.
struct GdiData : std::enable_shared_from_this<GdiData> {
    explicit GdiData(GdiKind k);
    ~GdiData();
    GdiData(const GdiData&) = delete;
    GdiData& operator=(const GdiData&) = delete;

    GdiKind kind;
    int stockIndex = -1;            // the stock object index, or -1
    CGdiObject* owner = nullptr;    // the C++ object that created or attached it
    std::unique_ptr<CGdiObject> wrapper; // handed out by FromHandle when there is no owner
    int selections = 0;             // device contexts that have it selected now
    bool deletedWhileSelected = false; // already reported by the selection check
    DcImpl* bitmapDc = nullptr;     // bitmaps: the memory context it is selected into

    LOGPEN pen;
    UINT penFlags = 0;              // end cap, join and type bits of an extended pen
    std::vector<DWORD> userStyle;   // PS_USERSTYLE dash lengths
    LOGBRUSH brush;
    QImage pattern;                 // BS_PATTERN brushes
    LOGFONT font;
    QImage image;                   // bitmaps: RGB32 pixels
    std::unique_ptr<InkFrames> ink; // bitmaps: see InkFrames
    int bitsPixel = 32;             // what GetBitmap reports
    QRegion region;                 // regions, device units

    bool IsStock() const { return stockIndex >= 0; }
    HGDIOBJ Handle() { return reinterpret_cast<HGDIOBJ>(this); }
    // The C++ object that stands for it: the owner, else a wrapper made on demand.
    CGdiObject* Object();
    // A short description for the selection check.
    std::string Describe() const;
};

std::shared_ptr<GdiData> NewData(GdiKind kind);
// The data behind a handle, or null when the handle names no live object.
GdiData* DataOf(HGDIOBJ handle);
std::shared_ptr<GdiData> SharedOf(HGDIOBJ handle);
std::shared_ptr<GdiData> Stock(int index);

// A font for a device whose logical units are `scale` device pixels, antialiasing off.
QFont RealizeFont(const LOGFONT& logFont, double scale);

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// A packed 24-bit device-independent bitmap of an image (see dv::PackedDib24).
std::vector<BYTE> PackImage24(const QImage& image);

// The colour of a brush when a flat colour is needed (solid and hatched brushes).
COLORREF BrushColor(const GdiData& brush);

} // namespace dv::detail
