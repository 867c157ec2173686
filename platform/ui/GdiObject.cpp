/*
 * Emulates GDI pens, brushes, fonts, bitmaps and regions on top of Qt. A handle is the address of
 * a GdiData record: a creator builds a new record and passes it to Own, which drops the object
 * held before, while Detach and the handle-level creators park the record in LooseHandles until it
 * is attached or deleted. Handles are checked against LiveData before they are followed. Device
 * contexts share ownership, so deleting a selected object gives up one reference and reports a
 * finding. The last part registers pictures, packs bitmaps, maps font names and routes the
 * findings.
 */
#include "platform/ui/GdiInternal.h"
#include "platform/ui/DC.h"
#include "platform/ui/UiServices.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

int MulDiv(int a, int b, int c)
{
    // A zero divisor gives -1, which a caller cannot tell from a true result of -1.
    if (c == 0) return -1;
    // The product is formed in 64 bits, and half the divisor is added to the absolute values
    // before dividing, so halves round away from zero. MulDiv(-7, 1, 2) takes (7 + 2 / 2) / 2 = 4
    // and returns -4, where plain integer division would give -3.
    long long p = static_cast<long long>(a) * b;
    long long q = std::llabs(c);
    long long r = (std::llabs(p) + q / 2) / q;
    bool negative = (p < 0) != (c < 0);
    return static_cast<int>(negative ? -r : r);
}

namespace dv::detail {

namespace {

// Every live GdiData, so that a stale or foreign handle is recognised. Never destroyed: objects
// with static storage may be released after other statics are gone.
std::unordered_set<GdiData*>& LiveData()
{
    static auto* live = new std::unordered_set<GdiData*>();
    return *live;
}

// Handles given up by Detach or made by the handle-level functions, kept until ::DeleteObject.
std::unordered_map<GdiData*, std::shared_ptr<GdiData>>& LooseHandles()
{
    // The shared_ptr stored here is the reference that keeps a record alive while no C++ object
    // owns it. Attach takes the entry out again when an object becomes the owner.
    static auto* loose = new std::unordered_map<GdiData*, std::shared_ptr<GdiData>>();
    return *loose;
}

const char* PenStyleName(UINT style)
{
    // The order must follow the numeric values of the PS_ styles, because the masked style is used
    // as the index. A value past the ninth name prints as PS_?.
    static const char* names[] = {"PS_SOLID", "PS_DASH", "PS_DOT", "PS_DASHDOT", "PS_DASHDOTDOT",
                                  "PS_NULL", "PS_INSIDEFRAME", "PS_USERSTYLE", "PS_ALTERNATE"};
    UINT s = style & PS_STYLE_MASK;
    return s < 9 ? names[s] : "PS_?";
}

} // namespace

// The record registers its own address, which is the value of its handle, so the handle is
// recognised from construction on.
GdiData::GdiData(GdiKind k) : kind(k) { LiveData().insert(this); }

GdiData::~GdiData()
{
    // The handle stops being valid before the wrapper goes, so nothing that runs during the
    // wrapper's destruction can find this half-destroyed record through DataOf.
    LiveData().erase(this);
    wrapper.reset();
}

CGdiObject* GdiData::Object()
{
    // An owner takes precedence even when a wrapper was made earlier. The wrapper is kept for
    // reuse, so repeated FromHandle calls on an ownerless handle give the same pointer, which
    // stays good as long as the record lives.
    if (owner) return owner;
    if (!wrapper) {
        switch (kind) {
        case GdiKind::Pen: wrapper = std::make_unique<CPen>(); break;
        case GdiKind::Brush: wrapper = std::make_unique<CBrush>(); break;
        case GdiKind::Font: wrapper = std::make_unique<CFont>(); break;
        case GdiKind::Bitmap: wrapper = std::make_unique<CBitmap>(); break;
        case GdiKind::Region: wrapper = std::make_unique<CRgn>(); break;
        }
        wrapper->m_hObject = Handle();
        // This flag stops the wrapper's destructor from calling DeleteObject. The record owns the
        // wrapper, so without the flag the end of the record would try to delete its own handle
        // again.
        wrapper->m_wrapper = true;
    }
    return wrapper.get();
}

std::string GdiData::Describe() const
{
    // snprintf cuts a longer text to fit the buffer. Colours print as the raw COLORREF, with red
    // in the lowest byte, so pure red shows as 0x0000FF.
    char text[160];
    switch (kind) {
    case GdiKind::Pen:
        std::snprintf(text, sizeof text, "pen %s width %d colour 0x%06X", PenStyleName(pen.lopnStyle),
                      static_cast<int>(pen.lopnWidth.x), static_cast<unsigned>(pen.lopnColor));
        break;
    case GdiKind::Brush:
        std::snprintf(text, sizeof text, "brush style %u colour 0x%06X", brush.lbStyle,
                      static_cast<unsigned>(brush.lbColor));
        break;
    case GdiKind::Font:
        std::snprintf(text, sizeof text, "font \"%s\" height %d weight %d", font.lfFaceName,
                      static_cast<int>(font.lfHeight), static_cast<int>(font.lfWeight));
        break;
    case GdiKind::Bitmap:
        std::snprintf(text, sizeof text, "bitmap %d x %d", image.width(), image.height());
        break;
    case GdiKind::Region: std::snprintf(text, sizeof text, "region"); break;
    }
    return text;
}

// Records must be made here and not on the stack or with a bare new: SharedOf calls
// shared_from_this, which throws when no shared_ptr manages the object.
std::shared_ptr<GdiData> NewData(GdiKind kind) { return std::make_shared<GdiData>(kind); }

GdiData* DataOf(HGDIOBJ handle)
{
    auto* d = reinterpret_cast<GdiData*>(handle);
    // Only the address is compared, so a handle to a destroyed record is turned away without
    // reading its memory.
    if (!d || !LiveData().count(d)) return nullptr;
    return d;
}

std::shared_ptr<GdiData> SharedOf(HGDIOBJ handle)
{
    GdiData* d = DataOf(handle);
    return d ? d->shared_from_this() : nullptr;
}

std::shared_ptr<GdiData> Stock(int index)
{
    // The table is built on the first call and never freed, so stock records keep at least this
    // one reference and their handles stay valid to the end of the program. Their stockIndex is
    // what makes the handle-level DeleteObject refuse them.
    static auto* stocks = [] {
        auto* s = new std::vector<std::shared_ptr<GdiData>>(STOCK_LAST + 1);
        auto brush = [&](int i, UINT style, COLORREF c) {
            auto d = NewData(GdiKind::Brush);
            d->brush.lbStyle = style;
            d->brush.lbColor = c;
            d->stockIndex = i;
            (*s)[static_cast<size_t>(i)] = d;
        };
        auto pen = [&](int i, UINT style, COLORREF c) {
            auto d = NewData(GdiKind::Pen);
            d->pen.lopnStyle = style;
            d->pen.lopnWidth.x = 1;
            d->pen.lopnColor = c;
            d->stockIndex = i;
            (*s)[static_cast<size_t>(i)] = d;
        };
        auto font = [&](int i, const char* face, LONG height, LONG weight, BYTE pitch, BYTE charset) {
            auto d = NewData(GdiKind::Font);
            std::strncpy(d->font.lfFaceName, face, LF_FACESIZE - 1);
            d->font.lfHeight = height;
            d->font.lfWeight = weight;
            d->font.lfPitchAndFamily = pitch;
            d->font.lfCharSet = charset;
            d->stockIndex = i;
            (*s)[static_cast<size_t>(i)] = d;
        };
        brush(WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
        brush(LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
        brush(GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
        brush(DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
        brush(BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
        brush(NULL_BRUSH, BS_NULL, 0);
        brush(DC_BRUSH, BS_SOLID, RGB(255, 255, 255));
        pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
        pen(BLACK_PEN, PS_SOLID, 0);
        pen(NULL_PEN, PS_NULL, 0);
        pen(DC_PEN, PS_SOLID, 0);
        // Heights of the stock fonts as the screen fonts they stand for: negative values are
        // character heights, positive ones cell heights.
        font(OEM_FIXED_FONT, "Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET);
        font(ANSI_FIXED_FONT, "Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
        font(ANSI_VAR_FONT, "MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
        font(SYSTEM_FONT, "System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
        font(DEVICE_DEFAULT_FONT, "System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
        font(SYSTEM_FIXED_FONT, "Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
        font(DEFAULT_GUI_FONT, "MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
        return s;
    }();
    // An index in range whose slot was not filled above also gives null, so callers have to test
    // the result in both cases.
    if (index < 0 || index > STOCK_LAST) return nullptr;
    return (*stocks)[static_cast<size_t>(index)];
}

COLORREF BrushColor(const GdiData& brush)
{
    // A pattern has no single colour, so its top left pixel stands for it. A pattern style without
    // an image, which CreateBrushIndirect can produce, falls through to lbColor.
    if (brush.brush.lbStyle == BS_PATTERN && !brush.pattern.isNull())
        return FromQRgb(brush.pattern.pixel(0, 0));
    return brush.brush.lbColor;
}

namespace {

// Cell height over character height of a family: LOGFONT heights above zero are cell heights.
double CellRatio(const QString& family)
{
    // Measuring a font is repeated work for the same answer, so each family is measured once and
    // its ratio kept for later calls.
    static std::map<QString, double> ratios;
    auto it = ratios.find(family);
    if (it != ratios.end()) return it->second;
    QFont f(family);
    // A size of 1000 pixels makes rounding in the metrics negligible. An ascent of 905 and a
    // descent of 212 would give a ratio of 1.117.
    f.setPixelSize(1000);
    QFontMetricsF m(f);
    double r = (m.ascent() + m.descent()) / 1000.0;
    // Written as a negated range test so that a NaN also ends in the fallback. This keeps
    // RealizeFont from dividing by zero or by an absurd ratio.
    if (!(r > 0.5 && r < 3.0)) r = 1.15;
    ratios.emplace(family, r);
    return r;
}

} // namespace

QFont RealizeFont(const LOGFONT& lf, double scale)
{
    // The family is settled first because a positive height needs that family's cell ratio. A
    // height of -11 at scale 2 gives 22 pixels directly, while 16 at scale 1 with a ratio of 1.117
    // gives 16 / 1.117 = 14.3, so 14 pixels.
    QString family = QString::fromStdString(FontFamilyFor(lf.lfFaceName, lf.lfPitchAndFamily));
    QFont f(family);
    double h = lf.lfHeight * scale;
    int px;
    if (h < 0)
        px = static_cast<int>(std::lround(-h));
    else if (h > 0)
        px = static_cast<int>(std::lround(h / CellRatio(family)));
    else
        px = static_cast<int>(std::lround(12 * scale)); // the default character height of a font of height 0
    // Qt accepts only pixel sizes above zero, and a small height at a small scale can round to 0.
    f.setPixelSize(std::max(1, px));
    // Weight 0 means "no preference" in a LOGFONT and becomes normal. Other values are held to 100
    // to 900, which Qt's weight scale shares.
    LONG w = lf.lfWeight == 0 ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(w));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    // Without antialiasing the glyph pixels are not blended with the background. Blended pixels
    // are what makes an InkEntry Unusable.
    f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    // This comes last because the natural width depends on the size, weight and slant set above.
    // Stretch is a percentage: a wanted width of 6 at scale 1 against a natural average of 7.5
    // gives 80. The clamp keeps the value within the range Qt takes, and a width of 0 or less
    // leaves the font's own proportions.
    if (lf.lfWidth > 0) {
        QFontMetricsF m(f);
        double natural = m.averageCharWidth();
        if (natural > 0) f.setStretch(std::clamp(static_cast<int>(std::lround(lf.lfWidth * scale * 100.0 / natural)), 1, 4000));
    }
    return f;
}

} // namespace dv::detail

using dv::detail::GdiData;
using dv::detail::GdiKind;
using dv::detail::NewData;

// ---------------------------------------------------------------------------------------------
// CGdiObject
// ---------------------------------------------------------------------------------------------
CGdiObject::~CGdiObject()
{
    // A wrapper only stands for a record that owns it, so its end says nothing about the handle.
    // Other objects give up what they hold.
    if (!m_wrapper) DeleteObject();
}

GdiData* CGdiObject::Data() const { return dv::detail::DataOf(m_hObject); }

BOOL CGdiObject::Own(std::shared_ptr<GdiData> data)
{
    // The old object goes first, even when data is null, which leaves this object empty. The
    // creators therefore check their input before they call Own, so that a refused creation keeps
    // the object held so far.
    DeleteObject();
    if (!data) return FALSE;
    data->owner = this;
    m_own = std::move(data);
    m_hObject = m_own->Handle();
    return TRUE;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    if (m_wrapper) {
        // A wrapper deletes the handle it stands for only when that handle is loose.
        auto& loose = dv::detail::LooseHandles();
        // The handle is used only as a search key here and is not followed, so it may be stale.
        auto it = loose.find(reinterpret_cast<GdiData*>(m_hObject));
        if (it == loose.end()) return FALSE;
        if (it->second->selections > 0 && !it->second->IsStock()) {
            it->second->deletedWhileSelected = true;
            dv::ReportGdiFinding("deleted while still selected into a device context: " + it->second->Describe());
        }
        // This can drop the last reference, which destroys the record and with it this very
        // wrapper. No member may be touched after this line.
        loose.erase(it);
        return TRUE;
    }
    // A stock object is held without m_own, so for it only the handle is cleared. An owned record
    // that is still selected is reported but given up all the same; the device context's reference
    // keeps it usable there.
    if (m_own) {
        if (m_own->selections > 0 && !m_own->IsStock()) {
            m_own->deletedWhileSelected = true;
            dv::ReportGdiFinding("deleted while still selected into a device context: " + m_own->Describe());
        }
        // Another object may have attached the same handle since and become the owner. Its claim
        // must not be wiped out.
        if (m_own->owner == this) m_own->owner = nullptr;
        m_own.reset();
    }
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // The local reference keeps the record alive through the steps below, where the loose entry is
    // erased and Own deletes what this object held, possibly the same record.
    auto data = dv::detail::SharedOf(handle);
    if (!data) return FALSE;
    if (data->IsStock()) {
        DeleteObject();
        m_hObject = handle; // stock objects belong to nobody
        return TRUE;
    }
    // From here the C++ object owns the record. If the loose entry stayed, the record would
    // outlive that object's DeleteObject.
    dv::detail::LooseHandles().erase(data.get());
    return Own(std::move(data));
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (m_own) {
        if (m_own->owner == this) m_own->owner = nullptr;
        // The map takes its reference before m_own lets go; in the other order the record could be
        // destroyed and the returned handle would be dead. The caller must later attach the handle
        // or pass it to ::DeleteObject. A stock handle is returned without an entry, as it needs
        // no keeper.
        dv::detail::LooseHandles()[m_own.get()] = m_own;
        m_own.reset();
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // An unknown index leaves the object held so far in place. On success m_own stays empty, which
    // marks the handle as one this object must not destroy.
    auto data = dv::detail::Stock(index);
    if (!data) return FALSE;
    DeleteObject();
    m_hObject = data->Handle();
    return TRUE;
}

int CGdiObject::GetObject(int count, LPVOID buffer) const
{
    return ::GetObject(m_hObject, count, buffer);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    GdiData* d = dv::detail::DataOf(handle);
    return d ? d->Object() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Handle-level functions
// ---------------------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int index)
{
    auto d = dv::detail::Stock(index);
    return d ? d->Handle() : nullptr;
}

BOOL DeleteObject(HGDIOBJ handle)
{
    GdiData* d = dv::detail::DataOf(handle);
    if (!d || d->IsStock()) return FALSE;
    // Going through the owner also clears its m_hObject, so the C++ object does not keep a handle
    // to something already deleted.
    if (d->owner) return d->owner->DeleteObject();
    auto& loose = dv::detail::LooseHandles();
    auto it = loose.find(d);
    // A live record with neither owner nor loose entry was already deleted and survives only
    // through other references, such as a selection. Deleting it a second time fails here.
    if (it == loose.end()) return FALSE;
    if (d->selections > 0) {
        d->deletedWhileSelected = true;
        dv::ReportGdiFinding("deleted while still selected into a device context: " + d->Describe());
    }
    // The record may be destroyed by this, so its description has to be taken before.
    loose.erase(it);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int count, LPVOID buffer)
{
    GdiData* d = dv::detail::DataOf(handle);
    if (!d) return 0;
    auto copy = [&](const void* what, int size) {
        // A null buffer asks for the full size. Otherwise the copy stops at the smaller of count
        // and the structure size, so a short buffer receives only the leading bytes.
        if (!buffer) return size;
        int n = std::min(count, size);
        std::memcpy(buffer, what, static_cast<size_t>(std::max(0, n)));
        return n;
    };
    switch (d->kind) {
    case GdiKind::Pen: return copy(&d->pen, sizeof(LOGPEN));
    case GdiKind::Brush: return copy(&d->brush, sizeof(LOGBRUSH));
    case GdiKind::Font: return copy(&d->font, sizeof(LOGFONT));
    case GdiKind::Bitmap: {
        BITMAP bm;
        // The BITMAP is not stored but worked out from the image, and the method doing so belongs
        // to CBitmap. Object may create a wrapper for this when the handle has no owner.
        static_cast<CBitmap*>(d->Object())->GetBitmap(&bm);
        return copy(&bm, sizeof(BITMAP));
    }
    case GdiKind::Region: return 0;
    }
    return 0;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto d = NewData(GdiKind::Brush);
    d->brush.lbStyle = BS_SOLID;
    d->brush.lbColor = color;
    // No C++ object owns the brush, so without this entry it would be destroyed on return and the
    // handle would be dead at once.
    dv::detail::LooseHandles()[d.get()] = d;
    return reinterpret_cast<HBRUSH>(d->Handle());
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The CPen overload applies its style and width rules, and Detach then moves the record to the
    // loose handles before the local pen is destroyed.
    CPen pen;
    if (!pen.CreatePen(style, width, color)) return nullptr;
    return reinterpret_cast<HPEN>(pen.Detach());
}

// ---------------------------------------------------------------------------------------------
// Pens
// ---------------------------------------------------------------------------------------------
CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    CreatePen(style, width, brush, styleCount, styles);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    auto d = NewData(GdiKind::Pen);
    // Only the style bits are kept. Cap, join and type bits are dropped here and penFlags stays 0,
    // unlike in the overload that takes a LOGBRUSH.
    UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
    // A plain pen wider than one unit is always solid.
    if (width > 1 && (s == PS_DASH || s == PS_DOT || s == PS_DASHDOT || s == PS_DASHDOTDOT)) s = PS_SOLID;
    d->pen.lopnStyle = s;
    // A negative width is stored as 0. With width 3 a PS_DOT pen has become PS_SOLID above, while
    // with width 1 or 0 it stays dotted.
    d->pen.lopnWidth.x = std::max(0, width);
    d->pen.lopnColor = color;
    return Own(std::move(d));
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    auto d = NewData(GdiKind::Pen);
    // Style and flag bits are stored apart, and a wide pen keeps its dashes here, so this is the
    // overload to use for wide dashed lines. Without a brush the colour is 0, which is black.
    d->pen.lopnStyle = static_cast<UINT>(style) & PS_STYLE_MASK;
    d->penFlags = static_cast<UINT>(style) & (PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK);
    d->pen.lopnWidth.x = std::max(0, width);
    d->pen.lopnColor = brush ? brush->lbColor : 0;
    // The dash lengths are copied, so the caller's array need not outlive the call.
    if (styles && styleCount > 0) d->userStyle.assign(styles, styles + styleCount);
    return Own(std::move(d));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen) return FALSE;
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

int CPen::GetLogPen(LOGPEN* logPen) const { return GetObject(sizeof(LOGPEN), logPen); }

CPen* CPen::FromHandle(HPEN handle)
{
    GdiData* d = dv::detail::DataOf(reinterpret_cast<HGDIOBJ>(handle));
    // The kind is tested before the cast, because a handle of another kind yields a different C++
    // class. The returned object belongs to its owner or to the record, so the caller must not
    // delete it.
    return d && d->kind == GdiKind::Pen ? static_cast<CPen*>(d->Object()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Brushes
// ---------------------------------------------------------------------------------------------
CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush::CBrush(int hatchIndex, COLORREF color) { CreateHatchBrush(hatchIndex, color); }
CBrush::CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    auto d = NewData(GdiKind::Brush);
    d->brush.lbStyle = BS_SOLID;
    d->brush.lbColor = color;
    return Own(std::move(d));
}

BOOL CBrush::CreateHatchBrush(int hatchIndex, COLORREF color)
{
    auto d = NewData(GdiKind::Brush);
    d->brush.lbStyle = BS_HATCHED;
    d->brush.lbColor = color;
    d->brush.lbHatch = static_cast<ULONG_PTR>(hatchIndex);
    return Own(std::move(d));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pattern)
{
    GdiData* b = pattern ? pattern->Data() : nullptr;
    if (!b || b->kind != GdiKind::Bitmap) return FALSE;
    auto d = NewData(GdiKind::Brush);
    d->brush.lbStyle = BS_PATTERN;
    // The brush gets pixels of its own, so drawing on the bitmap later or deleting it does not
    // change the brush.
    d->pattern = b->image.copy();
    return Own(std::move(d));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush) return FALSE;
    auto d = NewData(GdiKind::Brush);
    // The structure is taken as it is, without a check of the style and without filling the
    // pattern image.
    d->brush = *logBrush;
    return Own(std::move(d));
}

BOOL CBrush::CreateSysColorBrush(int colorIndex) { return CreateSolidBrush(GetSysColor(colorIndex)); }

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const { return GetObject(sizeof(LOGBRUSH), logBrush); }

CBrush* CBrush::FromHandle(HBRUSH handle)
{
    GdiData* d = dv::detail::DataOf(reinterpret_cast<HGDIOBJ>(handle));
    return d && d->kind == GdiKind::Brush ? static_cast<CBrush*>(d->Object()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------------
BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont) return FALSE;
    auto d = NewData(GdiKind::Font);
    d->font = *logFont;
    // A caller's face name may fill the whole array without a terminator, and Describe and
    // RealizeFont read it as a C string.
    d->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Own(std::move(d));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc)
{
    LOGFONT lf;
    // The size travels in lfHeight as tenths of a point, which CreatePointFontIndirect converts to
    // device units.
    lf.lfHeight = pointSize;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc)
{
    if (!logFont) return FALSE;
    LOGFONT lf = *logFont;
    // Without a device context the screen's resolution counts. A point is 1/72 inch, so tenths are
    // divided by 720: size 90 at 96 dpi gives 90 * 96 / 720 = 12 and a height of -12. The sign of
    // the input does not matter, since the result is forced negative.
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : dv::Screen().LogicalDpiY();
    // lfHeight holds tenths of a point: the character height in device units, negative.
    lf.lfHeight = -std::abs(MulDiv(logFont->lfHeight, dpi, 720));
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const { return GetObject(sizeof(LOGFONT), logFont); }

CFont* CFont::FromHandle(HFONT handle)
{
    GdiData* d = dv::detail::DataOf(reinterpret_cast<HGDIOBJ>(handle));
    return d && d->kind == GdiKind::Font ? static_cast<CFont*>(d->Object()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------------------------
namespace {

// The sixteen colours of a 4-bit device bitmap.
const QRgb kVgaColors[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Rows of a device-dependent bitmap are padded to 16 bits, not to 32 as in a packed DIB. A row of
// 17 pixels at 1 bit takes (17 + 15) / 16 = 2 words, so 4 bytes.
int DdbStride(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// Reads device-dependent rows (top to bottom) into an RGB32 image.
QImage ImageFromDdbBits(int width, int height, int bpp, int stride, const BYTE* bits)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    // Without source bits the new bitmap stays black from the fill above.
    if (!bits) return img;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bits + static_cast<size_t>(y) * static_cast<size_t>(stride);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb c = qRgb(0, 0, 0);
            switch (bpp) {
            case 32: c = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
            case 24: c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            case 16: {
                // Pixels are 5-6-5. The top bits of each channel are repeated in the low ones so
                // that full intensity reaches 255: red 31 gives 248 | 7 = 255 and green 63 gives
                // 252 | 3 = 255.
                unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
                int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
                c = qRgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
                break;
            }
            // No palette comes with the bits, so an 8-bit value is taken as a grey level.
            case 8: c = qRgb(row[x], row[x], row[x]); break;
            // Each byte holds two pixels, the left one in the high half: byte 0x9C gives colour 9
            // for an even x and colour 12 for the odd x after it. One-bit rows likewise start at
            // the highest bit.
            case 4: c = kVgaColors[(x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)]; break;
            case 1: c = (row[x / 8] & (0x80 >> (x & 7))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0); break;
            default: break;
            }
            out[x] = c;
        }
    }
    return img;
}

std::map<UINT, CString>& BitmapResources()
{
    // Filled by RegisterBitmapResource and read by LoadBitmap, so pictures must be registered
    // before they are loaded by number.
    static std::map<UINT, CString> resources;
    return resources;
}

} // namespace

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || planes != 1) return FALSE;
    int bpp = static_cast<int>(bitsPerPixel);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return FALSE;
    auto d = NewData(GdiKind::Bitmap);
    d->image = ImageFromDdbBits(width, height, bpp, DdbStride(width, bpp), static_cast<const BYTE*>(bits));
    // The image is stored as RGB32 whatever the depth; this number is remembered only for
    // GetBitmap.
    d->bitsPixel = bpp;
    return Own(std::move(d));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm || bm->bmWidth <= 0 || bm->bmHeight <= 0 || bm->bmPlanes != 1) return FALSE;
    int bpp = bm->bmBitsPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return FALSE;
    // A missing row length is derived as in CreateBitmap. A given one may be longer than needed,
    // and its extra bytes are skipped.
    int stride = bm->bmWidthBytes > 0 ? bm->bmWidthBytes : DdbStride(bm->bmWidth, bpp);
    // A row too short for its pixels would make the reader run into the next row and past the end
    // of the last. Ten pixels at 24 bits need 240 bits, so a stride of 28 bytes, or 224 bits, is
    // refused.
    if (stride * 8 < bm->bmWidth * bpp) return FALSE;
    auto d = NewData(GdiKind::Bitmap);
    d->image = ImageFromDdbBits(bm->bmWidth, bm->bmHeight, bpp, stride, static_cast<const BYTE*>(bm->bmBits));
    d->bitsPixel = bpp;
    return Own(std::move(d));
}

// The context is ignored and may be null: the bitmap has 32 bits per pixel on any device and
// starts black.
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (width <= 0 || height <= 0) return FALSE;
    auto d = NewData(GdiKind::Bitmap);
    d->image = QImage(width, height, QImage::Format_RGB32);
    // Qt returns a null image when it cannot allocate the pixels. The test comes before Own, so
    // the object held before survives.
    if (d->image.isNull()) return FALSE;
    d->image.fill(qRgb(0, 0, 0));
    d->bitsPixel = 32;
    return Own(std::move(d));
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    auto it = BitmapResources().find(resourceId);
    // An unregistered number fails before anything is replaced, so the object held so far stays.
    if (it == BitmapResources().end()) return FALSE;
    return LoadPictureFile(it->second);
}

BOOL CBitmap::LoadPictureFile(const CString& path)
{
    QImageReader reader(QString::fromUtf8(path.ToUtf8().c_str()));
    QImage img = reader.read();
    if (img.isNull()) return FALSE;
    auto d = NewData(GdiKind::Bitmap);
    if (img.hasAlphaChannel()) {
        // Transparent parts of a picture show as white, as on a dialog page.
        QImage flat(img.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, img);
        p.end();
        d->image = flat;
    } else {
        d->image = img.convertToFormat(QImage::Format_RGB32);
    }
    d->bitsPixel = 32;
    return Own(std::move(d));
}

BOOL CBitmap::CreateFromPackedDib(const std::vector<BYTE>& dib)
{
    auto rd32 = [&](size_t at) -> std::uint32_t {
        return dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16) | (static_cast<std::uint32_t>(dib[at + 3]) << 24);
    };
    auto rd16 = [&](size_t at) -> unsigned { return dib[at] | (dib[at + 1] << 8); };
    // The readers above do not check bounds. This test covers every header field read below, the
    // last of which ends at byte 36.
    if (dib.size() < 40) return FALSE;
    std::uint32_t headerSize = rd32(0);
    if (headerSize < 40 || headerSize > dib.size()) return FALSE;
    auto width = static_cast<std::int32_t>(rd32(4));
    auto height = static_cast<std::int32_t>(rd32(8));
    unsigned bpp = rd16(14);
    std::uint32_t compression = rd32(16);
    std::uint32_t colorsUsed = rd32(32);
    if (width <= 0 || height == 0 || width > 32768 || std::abs(height) > 32768) return FALSE;
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return FALSE;
    // A negative height marks rows stored from the top down, and the size itself is the absolute
    // value.
    bool topDown = height < 0;
    int h = std::abs(height);
    size_t tableEntries = 0;
    // A colour count of 0 means the full table for the depth, so 16 entries or 64 bytes at 4 bits.
    // Deeper formats are read without a table.
    if (bpp <= 8) tableEntries = colorsUsed ? colorsUsed : (1u << bpp);
    // With a plain 40-byte header the three channel masks follow it as 12 extra bytes. Longer
    // headers contain the masks themselves.
    size_t tableBytes = tableEntries * 4 + (compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0);
    // Rows are padded to 4 bytes: three pixels at 24 bits make (72 + 31) / 32 = 3 units, so 12
    // bytes.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    size_t bitsAt = headerSize + tableBytes;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return FALSE;
    // The order of the tests matters: bitsAt is known not to exceed the size before it is
    // subtracted, so the unsigned difference cannot wrap. A 3 by 2 picture at 24 bits needs 24
    // bytes of rows after the 40 of the header, 64 in total.
    if (tableEntries > 256 || bitsAt > dib.size() || stride * static_cast<size_t>(h) > dib.size() - bitsAt) return FALSE;
    QImage img(width, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // The image is filled from the top, so for a bottom-up DIB the rows are taken from the
        // end: with h = 2, y = 0 reads stored row 1.
        const BYTE* row = dib.data() + bitsAt + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            auto table = [&](unsigned i) {
                // A table may be shorter than the pixel values allow, for example 2 entries at 8
                // bits. An index past its end gives black instead of reading pixel data as a
                // colour.
                if (i >= tableEntries) return qRgb(0, 0, 0);
                const BYTE* q = dib.data() + headerSize + i * 4;
                return qRgb(q[2], q[1], q[0]);
            };
            switch (bpp) {
            case 32: out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
            case 24: out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            case 16: {
                unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
                int r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
                out[x] = qRgb(r << 3, g << 3, b << 3);
                break;
            }
            case 8: out[x] = table(row[x]); break;
            case 4: out[x] = table((x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)); break;
            case 1: out[x] = table((row[x / 8] & (0x80 >> (x & 7))) ? 1 : 0); break;
            }
        }
    }
    auto d = NewData(GdiKind::Bitmap);
    d->image = img;
    d->bitsPixel = 32;
    return Own(std::move(d));
}

int CBitmap::GetBitmap(BITMAP* bm) const
{
    GdiData* d = Data();
    if (!d || !bm) return 0;
    *bm = BITMAP();
    bm->bmWidth = d->image.width();
    bm->bmHeight = d->image.height();
    bm->bmBitsPixel = static_cast<WORD>(d->bitsPixel);
    // The row length follows the reported depth, not the stored RGB32 image: five pixels at 1 bit
    // give 2 bytes.
    bm->bmWidthBytes = d->bitsPixel == 32 ? bm->bmWidth * 4 : DdbStride(bm->bmWidth, d->bitsPixel);
    bm->bmPlanes = 1;
    return sizeof(BITMAP);
}

DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const
{
    GdiData* d = Data();
    if (!d || !bits) return 0;
    const QImage& img = d->image;
    // Bytes are delivered as blue, green, red and zero for each pixel, rows from the top without
    // padding. An image without pixels makes the total 0, so the loop with its divisions by the
    // width is not entered.
    size_t total = static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()) * 4;
    size_t n = std::min<size_t>(count, total);
    auto* out = static_cast<BYTE*>(bits);
    // Working byte by byte lets a count end inside a pixel: 6 gives the first pixel whole and then
    // blue and green of the second.
    for (size_t i = 0; i < n; ++i) {
        size_t px = i / 4;
        QRgb c = img.pixel(static_cast<int>(px % static_cast<size_t>(img.width())),
                           static_cast<int>(px / static_cast<size_t>(img.width())));
        switch (i % 4) {
        case 0: out[i] = static_cast<BYTE>(qBlue(c)); break;
        case 1: out[i] = static_cast<BYTE>(qGreen(c)); break;
        case 2: out[i] = static_cast<BYTE>(qRed(c)); break;
        default: out[i] = 0; break;
        }
    }
    return static_cast<DWORD>(n);
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits)
{
    GdiData* d = Data();
    if (!d || !bits) return 0;
    QImage& img = d->image;
    size_t total = static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()) * 4;
    // Only whole pixels are written, and the return value says how many bytes were used: a count
    // of 10 sets two pixels and returns 8. The fourth byte of each pixel is ignored.
    size_t n = std::min<size_t>(count, total) / 4;
    auto* in = static_cast<const BYTE*>(bits);
    for (size_t px = 0; px < n; ++px) {
        img.setPixel(static_cast<int>(px % static_cast<size_t>(img.width())),
                     static_cast<int>(px / static_cast<size_t>(img.width())),
                     qRgb(in[px * 4 + 2], in[px * 4 + 1], in[px * 4]));
    }
    return static_cast<DWORD>(n * 4);
}

CSize CBitmap::GetBitmapDimension() const
{
    GdiData* d = Data();
    return d ? CSize(d->image.width(), d->image.height()) : CSize();
}

CBitmap* CBitmap::FromHandle(HBITMAP handle)
{
    GdiData* d = dv::detail::DataOf(reinterpret_cast<HGDIOBJ>(handle));
    return d && d->kind == GdiKind::Bitmap ? static_cast<CBitmap*>(d->Object()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------------------------
namespace {

int RegionType(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    // Qt keeps a region as separate rectangles, so an L shape counts more than one and is reported
    // as complex.
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect RectOf(int l, int t, int r, int b)
{
    // The right and bottom edges are exclusive: 0, 0, 10, 5 becomes 10 wide and 5 high. Corners in
    // the wrong order give an empty rectangle, so callers that accept either order sort them
    // first.
    if (r <= l || b <= t) return QRect();
    return QRect(l, t, r - l, b - t);
}

} // namespace

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    auto d = NewData(GdiKind::Region);
    // Sorting the corners makes 10, 5, 0, 0 the same region as 0, 0, 10, 5. Equal edges give an
    // empty region, and the creation still succeeds.
    d->region = QRegion(RectOf(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)));
    return Own(std::move(d));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT r)
{
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    auto d = NewData(GdiKind::Region);
    QRect box = RectOf(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
    d->region = box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse);
    return Own(std::move(d));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r)
{
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    auto d = NewData(GdiKind::Region);
    // Where outlines cross, the fill mode decides what is inside. Values other than WINDING are
    // treated as alternate filling.
    d->region = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return Own(std::move(d));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    // The region is replaced inside the existing record, so the handle stays the same. Without a
    // record the call does nothing.
    if (GdiData* d = Data()) d->region = QRegion(RectOf(left, top, right, bottom));
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    GdiData* d = Data();
    GdiData* da = a ? a->Data() : nullptr;
    GdiData* db = b ? b->Data() : nullptr;
    // The target must already be a created region, since only its contents are replaced. The
    // second source may be missing only for RGN_COPY, which does not read it.
    if (!d || !da || (mode != RGN_COPY && !db)) return ERROR;
    switch (mode) {
    // Each operation builds its result before it is assigned, so the target may also be one of the
    // sources. Two rectangles that do not overlap give NULLREGION here. An unknown mode leaves the
    // target unchanged.
    case RGN_AND: d->region = da->region.intersected(db->region); break;
    case RGN_OR: d->region = da->region.united(db->region); break;
    case RGN_XOR: d->region = da->region.xored(db->region); break;
    case RGN_DIFF: d->region = da->region.subtracted(db->region); break;
    case RGN_COPY: d->region = da->region; break;
    default: return ERROR;
    }
    return RegionType(d->region);
}

int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    GdiData* d = Data();
    GdiData* o = other ? other->Data() : nullptr;
    // Both regions must exist for equality, so two objects without a handle do not count as equal.
    return d && o && d->region == o->region;
}

int CRgn::OffsetRgn(int dx, int dy)
{
    GdiData* d = Data();
    if (!d) return ERROR;
    d->region.translate(dx, dy);
    return RegionType(d->region);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    GdiData* d = Data();
    return d && d->region.contains(QPoint(x, y));
}

BOOL CRgn::RectInRegion(LPCRECT r) const
{
    GdiData* d = Data();
    return d && r && d->region.intersects(RectOf(r->left, r->top, r->right, r->bottom));
}

int CRgn::GetRgnBox(LPRECT r) const
{
    GdiData* d = Data();
    if (!d || !r) return ERROR;
    // The far edges are computed from the width and height because QRect::right() and bottom()
    // name the last pixel inside, one less than the exclusive edges of a RECT. An empty region
    // gives an empty RECT with the result NULLREGION.
    QRect b = d->region.boundingRect();
    *r = b.isEmpty() ? RECT() : CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    return RegionType(d->region);
}

CRgn* CRgn::FromHandle(HRGN handle)
{
    GdiData* d = dv::detail::DataOf(reinterpret_cast<HGDIOBJ>(handle));
    return d && d->kind == GdiKind::Region ? static_cast<CRgn*>(d->Object()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// dv helpers
// ---------------------------------------------------------------------------------------------
namespace dv {

// Registering a number again replaces its path. The file is not opened until LoadBitmap asks for
// it, so a bad path shows up only there.
void RegisterBitmapResource(UINT resourceId, const CString& path) { BitmapResources()[resourceId] = path; }

void RegisterNumberedPictures(const CString& folder)
{
    // With an error code the iterator is empty instead of throwing when the folder cannot be
    // opened, so nothing is registered then.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.ToUtf8()), error)) {
        const std::filesystem::path& path = entry.path();
        const std::string stem = path.stem().string();
        // At most six digits are let through, so the number is 999999 at the most and stoul can
        // neither throw nor exceed a UINT. The extension has to match in lower case.
        if (path.extension() != ".png" || stem.empty() || stem.size() > 6 ||
            !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        // Leading zeros vanish in the conversion, so 0128.png is registered as 128.
        RegisterBitmapResource(static_cast<UINT>(std::stoul(stem)), CString(path.string().c_str()));
    }
}

std::vector<BYTE> PackedDib24(const CBitmap& bitmap)
{
    GdiData* d = bitmap.Data();
    if (!d || d->image.isNull()) return {};
    return detail::PackImage24(d->image);
}

std::vector<BYTE> detail::PackImage24(const QImage& source)
{
    if (source.isNull()) return {};
    QImage img = source.convertToFormat(QImage::Format_RGB32);
    int w = img.width(), h = img.height();
    // Rows are rounded up to a multiple of 4 bytes: five pixels take 15 bytes, and (15 + 3) with
    // the low two bits cleared is 16.
    size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    // The zero fill also supplies the row padding and the header fields that are not written
    // below.
    std::vector<BYTE> out(40 + stride * static_cast<size_t>(h), 0);
    auto wr32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    auto wr16 = [&](size_t at, unsigned v) {
        out[at] = static_cast<BYTE>(v);
        out[at + 1] = static_cast<BYTE>(v >> 8);
    };
    wr32(0, 40);
    wr32(4, static_cast<std::uint32_t>(w));
    wr32(8, static_cast<std::uint32_t>(h));
    wr16(12, 1);
    wr16(14, 24);
    wr32(16, BI_RGB);
    wr32(20, static_cast<std::uint32_t>(stride * static_cast<size_t>(h)));
    for (int y = 0; y < h; ++y) {
        // The positive height in the header promises rows from the bottom up, so the top image row
        // goes last. CreateFromPackedDib turns them back the same way.
        BYTE* row = out.data() + 40 + stride * static_cast<size_t>(h - 1 - y);
        const auto* in = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            row[x * 3] = static_cast<BYTE>(qBlue(in[x]));
            row[x * 3 + 1] = static_cast<BYTE>(qGreen(in[x]));
            row[x * 3 + 2] = static_cast<BYTE>(qRed(in[x]));
        }
    }
    return out;
}

std::string FontFamilyFor(const char* faceName, BYTE pitchAndFamily)
{
    static const char* const sans = "Liberation Sans";
    static const char* const mono = "Liberation Mono";
    static const char* const serif = "Liberation Serif";
    static const std::map<std::string, const char*> known = {
        {"ms sans serif", sans},    {"ms shell dlg", sans},   {"ms shell dlg 2", sans},
        {"microsoft sans serif", sans}, {"arial", sans},      {"helvetica", sans},
        {"tahoma", sans},           {"verdana", sans},        {"segoe ui", sans},
        {"system", sans},           {"small fonts", sans},    {"liberation sans", sans},
        {"courier", mono},          {"courier new", mono},    {"fixedsys", mono},
        {"terminal", mono},         {"lucida console", mono}, {"consolas", mono},
        {"liberation mono", mono},  {"times new roman", serif}, {"times", serif},
        // The Symbol font's Greek letters come from the sans family, which has them (the text of a
        // symbol-set font is mapped to them where it is drawn).
        {"symbol", sans},
        {"ms serif", serif},        {"georgia", serif},       {"liberation serif", serif},
    };
    std::string face = faceName ? faceName : "";
    std::string lower;
    // The table's keys are in lower case, so the name is folded before the search. The cast
    // matters because tolower is undefined for negative values other than EOF.
    for (char c : face) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = known.find(lower);
    // The table comes before the installed fonts, so Arial maps to the sans family even where
    // Arial itself is present.
    if (it != known.end()) return it->second;
    if (!face.empty() && QFontDatabase::hasFamily(QString::fromUtf8(CString(face).ToUtf8().c_str()))) return face;
    // Reached for names neither in the table nor installed. The low two bits carry the pitch and
    // the high four the family, and pitch is tested first: FIXED_PITCH | FF_SWISS gives the
    // monospaced family.
    BYTE family = pitchAndFamily & 0xF0;
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return mono;
    if (family == FF_ROMAN) return serif;
    return sans;
}

namespace {
// The innermost living scope, or null. Together with m_previous it forms a stack.
GdiCheckScope* g_scope = nullptr;
}

GdiCheckScope::GdiCheckScope() : m_previous(g_scope) { g_scope = this; }
GdiCheckScope::~GdiCheckScope() { g_scope = m_previous; }

void ReportGdiFinding(const std::string& text)
{
    // A finding goes to the innermost scope only and does not reach the ones around it. Inside a
    // scope nothing is printed and the environment variable is not consulted, so a test can
    // provoke findings without ending the program.
    if (g_scope) {
        g_scope->m_findings.push_back(text);
        return;
    }
    std::fprintf(stderr, "GDI check: %s\n", text.c_str());
    const char* mode = std::getenv("DRAVOLINE_GDI_CHECK");
    if (mode && std::strcmp(mode, "abort") == 0) std::abort();
}

} // namespace dv
