// Painting of the layer's windows: the backing image of each window and its paint cycle, the
// colours a parent gives its controls, owner drawing, and the statics and group boxes the layer draws.
#include "platform/ui/Wnd.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

namespace dv::detail {

namespace {

// Asks the parent (and the control itself, by reflection) for the control's colours, as
// Windows does before a control paints, and puts them into the control's palette.
void ApplyCtlColor(WndLink& link)
{
    CWnd* wnd = link.wnd;
    CWnd* parent = NearestWnd(link.widget->parentWidget());
    if (!wnd || !parent) return;
    const WndClassBehaviour::CtlColorUse use = BehaviourOf(link).CtlColor(link);
    UINT message = use.message;
    bool asked = parent->HasMapEntry(message) || wnd->HasMapEntry(WM_REFLECT_BASE + message);
    QWidget* w = link.widget;
    if (!asked) {
        if (link.ctlText != CLR_INVALID || link.ctlBack != CLR_INVALID) {
            link.ctlText = link.ctlBack = CLR_INVALID;
            w->setPalette(QPalette());
            w->setAutoFillBackground(false);
        }
        return;
    }
    CDC probe;
    probe.CreateCompatibleDC(nullptr);
    LRESULT r = 0;
    Deliver(parent, message, reinterpret_cast<WPARAM>(probe.m_hDC), reinterpret_cast<LPARAM>(wnd->m_hWnd), &r);
    COLORREF text = probe.GetTextColor();
    GdiData* brush = DataOf(reinterpret_cast<HGDIOBJ>(r));
    COLORREF back = CLR_INVALID;
    if (brush && brush->kind == GdiKind::Brush && brush->brush.lbStyle != BS_NULL) back = BrushColor(*brush);
    if (text == link.ctlText && back == link.ctlBack) return;
    link.ctlText = text;
    link.ctlBack = back;
    QPalette pal = w->palette();
    QColor tc = ToQColor(text);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, tc);
    bool isEdit = message == WM_CTLCOLOREDIT || use.textArea;
    if (back != CLR_INVALID) {
        QColor bc = ToQColor(back);
        if (isEdit) pal.setColor(QPalette::Base, bc);
        pal.setColor(QPalette::Window, bc);
        pal.setColor(QPalette::Button, bc);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(back != CLR_INVALID && !isEdit && use.fills);
}

void SendDrawItem(WndLink& link, QImage& surface)
{
    CWnd* wnd = link.wnd;
    CWnd* parent = NearestWnd(link.widget->parentWidget());
    SurfaceDC dc(&surface, wnd);
    DRAWITEMSTRUCT dis;
    const WndClassBehaviour& kind = BehaviourOf(link);
    dis.CtlType = kind.OwnerDrawType(link);
    dis.CtlID = static_cast<UINT>(link.id);
    dis.itemAction = ODA_DRAWENTIRE;
    QWidget* w = link.widget;
    dis.itemState |= kind.OwnerDrawState(link);
    if (w->hasFocus()) dis.itemState |= ODS_FOCUS;
    if (!w->isEnabled()) dis.itemState |= ODS_DISABLED | ODS_GRAYED;
    dis.hwndItem = wnd->m_hWnd;
    dis.hDC = dc.m_hDC;
    dis.rcItem = CRect(0, 0, w->width(), w->height());
    if (parent)
        Deliver(parent, WM_DRAWITEM, static_cast<WPARAM>(link.id), reinterpret_cast<LPARAM>(&dis));
    else
        wnd->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(link.id), reinterpret_cast<LPARAM>(&dis), nullptr);
}

// Statics that Windows draws as plain rectangles and frames.
bool IsShapeStatic(const WndLink& link)
{
    if (link.className.CompareNoCase("Static") != 0) return false;
    DWORD t = link.style & SS_TYPEMASK;
    return (t >= SS_BLACKRECT && t <= SS_WHITEFRAME) || t == SS_ETCHEDHORZ || t == SS_ETCHEDVERT || t == SS_ETCHEDFRAME;
}

void PaintShapeStatic(WndLink& link, QImage& surface)
{
    QPainter p(&surface);
    QRect r = surface.rect().adjusted(0, 0, -1, -1);
    QColor black = ToQColor(GetSysColor(COLOR_WINDOWFRAME)), grey = ToQColor(GetSysColor(COLOR_BTNSHADOW)),
           white = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    switch (link.style & SS_TYPEMASK) {
    case SS_BLACKRECT: p.fillRect(surface.rect(), black); break;
    case SS_GRAYRECT: p.fillRect(surface.rect(), grey); break;
    case SS_WHITERECT: p.fillRect(surface.rect(), white); break;
    case SS_BLACKFRAME: p.setPen(black); p.drawRect(r); break;
    case SS_GRAYFRAME: p.setPen(grey); p.drawRect(r); break;
    case SS_WHITEFRAME: p.setPen(white); p.drawRect(r); break;
    case SS_ETCHEDHORZ:
        p.setPen(grey); p.drawLine(0, 0, r.right(), 0);
        p.setPen(white); p.drawLine(0, 1, r.right(), 1);
        break;
    case SS_ETCHEDVERT:
        p.setPen(grey); p.drawLine(0, 0, 0, r.bottom());
        p.setPen(white); p.drawLine(1, 0, 1, r.bottom());
        break;
    case SS_ETCHEDFRAME:
        p.setPen(white); p.drawRect(r.adjusted(1, 1, 0, 0));
        p.setPen(grey); p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    default: break;
    }
}

// A group box as Windows draws it: an etched frame whose top runs through the middle of the
// title, the title on the dialog face near the left end.
void PaintGroupBox(WndLink& link, QImage& surface)
{
    QWidget* w = link.widget;
    QPainter p(&surface);
    QFontMetrics fm(w->font());
    int mid = fm.height() / 2;
    QRect r = surface.rect().adjusted(0, mid, -1, -1);
    QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW)), light = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    p.setPen(light);
    p.drawRect(r.adjusted(1, 1, 0, 0));
    p.setPen(shadow);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QString title = Q(link.text);
    QString plain;
    for (int i = 0; i < title.size(); ++i) {
        if (title[i] == '&' && i + 1 < title.size()) ++i;
        else if (title[i] == '&') continue;
        plain += title[i];
    }
    if (plain.isEmpty()) return;
    QRect text(7, 0, fm.horizontalAdvance(plain) + 4, fm.height());
    p.fillRect(text, w->palette().color(QPalette::Window));
    p.setFont(w->font());
    p.setPen(w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, plain);
}

// Windows whose picture the layer paints rather than Qt.
bool PaintsItself(const WndLink& link)
{
    return link.isDialog || link.generic || IsOwnerDrawn(link) || link.wnd->HasMapEntry(WM_PAINT) ||
           IsShapeStatic(link) || BehaviourOf(link).IsGroupBox(link);
}

// Dialogs and plain windows change their picture only when code invalidates them; a control also
// repaints when its own state changes (pressed, checked, focused), which Qt tells it by a paint event.
bool KeepsPicture(const WndLink& link) { return link.isDialog || link.generic; }

// A picture of one colour, shared: a drawing on a copy of it takes pixels of its own. The ones
// asked for last are kept, up to a bound on their memory (a window resized step by step asks for
// a new size every step).
QImage BlankPicture(QSize size, QImage::Format format, QRgb colour)
{
    struct Blank {
        QImage picture;
        QRgb colour;
    };
    static std::vector<Blank> kept; // the one asked for last at the end
    for (auto b = kept.begin(); b != kept.end(); ++b) {
        if (b->picture.size() != size || b->picture.format() != format || b->colour != colour) continue;
        std::rotate(b, b + 1, kept.end());
        return kept.back().picture;
    }
    QImage picture(size, format);
    picture.fill(colour);
    constexpr qsizetype kKeptBytes = 48 << 20;
    if (picture.sizeInBytes() > kKeptBytes) return picture;
    kept.push_back({picture, colour});
    qsizetype bytes = 0;
    for (const Blank& b : kept) bytes += b.picture.sizeInBytes();
    while (bytes > kKeptBytes) {
        bytes -= kept.front().picture.sizeInBytes();
        kept.erase(kept.begin());
    }
    return picture;
}

QImage NewBacking(const WndLink& link, QSize size)
{
    bool opaque = KeepsPicture(link);
    QImage image(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0));
    return image;
}

// The window's picture made anew at another size. The old one goes first: its memory, already
// in use by the process, is then there for the new one (a window resized bigger and smaller again,
// the main window beside a panel that opens and closes), which is much cheaper than fresh memory.
void RenewBacking(WndLink& link, QSize size)
{
    link.backing = QImage();
    link.backing = NewBacking(link, size);
}

// Runs WM_ERASEBKGND and WM_PAINT (or the control's own drawing) for the invalid part of the
// window into its backing image. False when the window went away meanwhile.
bool RepaintBacking(WndLink& link)
{
    QWidget* w = link.Client();
    const QRect all(QPoint(0, 0), w->size());
    if (link.backing.size() != w->size()) {
        RenewBacking(link, w->size());
        link.invalid = all;
    }
    QRegion area = link.invalid & all;
    link.invalid = QRegion();
    if (area.isEmpty()) return true;
    CWnd* wnd = link.wnd;
    bool ownerDraw = IsOwnerDrawn(link);
    bool paintHandler = wnd->HasMapEntry(WM_PAINT);
    bool shape = IsShapeStatic(link);
    bool group = BehaviourOf(link).IsGroupBox(link);
    // A part of the window is painted whole into a scratch image and only that part copied, so
    // that what lies outside it (client-context drawing included) stays as it was.
    bool whole = (QRegion(all) - area).isEmpty();
    QImage scratch;
    QImage* surface = &link.backing;
    if (whole) {
        const QRgb blank = KeepsPicture(link) ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0);
        // A picture still shared with the off-screen picture it was last copied from (a window
        // that paints off screen and copies the result whole) starts from a shared blank one:
        // only a drawing on it takes (and fills) pixels of its own.
        if (link.backing.isDetached()) link.backing.fill(blank);
        else link.backing = BlankPicture(link.backing.size(), link.backing.format(), blank);
    } else {
        scratch = NewBacking(link, w->size());
        surface = &scratch;
    }
    link.paintSurface = surface;
    link.paintArea = area.boundingRect();
    link.painting = true;
    QPointer<QWidget> guard(w);
    {
        // The white picture of a plain window is not erased white again. A second reference to
        // the pixels makes any drawing before the erase take a copy, which the erase then sees.
        if (whole && link.generic && !wnd->HasMapEntry(WM_ERASEBKGND)) {
            link.blankWitness = *surface;
            link.blankPixels = surface->constBits();
        }
        SurfaceDC dc(surface, wnd);
        Deliver(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        link.blankPixels = nullptr;
        link.blankWitness = QImage();
    }
    if (guard && !link.detached) {
        if (paintHandler)
            Deliver(wnd, WM_PAINT, 0, 0);
        else if (ownerDraw)
            SendDrawItem(link, *surface);
        else if (shape)
            PaintShapeStatic(link, *surface);
        else if (group) {
            ApplyCtlColor(link);
            PaintGroupBox(link, *surface);
        }
    }
    if (!guard) return false;
    link.paintSurface = nullptr;
    link.painting = false;
    if (!whole && link.backing.size() == scratch.size()) {
        QPainter p(&link.backing);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRegion(area);
        p.drawImage(0, 0, scratch);
    }
    return true;
}

} // namespace

bool HandlePaint(WndLink& link, QPaintEvent* event)
{
    if (BehaviourOf(link).AnnouncesPaint(link)) {
        CWnd* parent = NearestWnd(link.widget->parentWidget());
        if (parent && parent->HasMapEntry(WM_NOTIFY, NM_CUSTOMDRAW, static_cast<UINT>(link.id))) {
            // Trackbars announce every repaint to their parent; code uses it as a position notice.
            NMCUSTOMDRAW cd;
            cd.hdr.code = NM_CUSTOMDRAW;
            cd.dwDrawStage = CDDS_PREPAINT;
            cd.rc = CRect(0, 0, link.widget->width(), link.widget->height());
            NotifyParent(link.widget, cd.hdr);
        }
    }
    if (!PaintsItself(link)) {
        ApplyCtlColor(link);
        return false;
    }
    QWidget* w = link.Client();
    if (w->width() <= 0 || w->height() <= 0) return true;
    if (!KeepsPicture(link) && !link.exposeOnly) link.invalid = QRect(QPoint(0, 0), w->size());
    link.exposeOnly = false;
    link.exposed = QRegion();
    if (!RepaintBacking(link)) return true;
    // Only what Qt asks for is copied: after a client context that is a few thin stripes.
    QPainter painter(w);
    for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), link.backing, r);
    return true;
}


bool EraseLeavesBlank(const CWnd* wnd, const CDC& dc, const RECT& rect, const CBrush& brush)
{
    WndLink* l = LinkOf(wnd);
    if (!l || !l->painting || !l->blankPixels) return false;
    // Asked once, just before the erase: the pixels are compared now and their second reference
    // goes, whatever the answer, so that the erase that follows fills the picture in place.
    const bool untouched = l->paintSurface && l->paintSurface->constBits() == l->blankPixels;
    l->blankPixels = nullptr;
    l->blankWitness = QImage();
    const DcImpl* d = dc.Impl();
    if (!untouched || !d || d->raster != l->paintSurface || d->st.hasClip) return false;
    LOGBRUSH b{};
    if (!brush.GetLogBrush(&b) || b.lbStyle != BS_SOLID || b.lbColor != RGB(255, 255, 255)) return false;
    CRect device(rect);
    dc.LPtoDP(&device);
    device.NormalizeRect();
    return device.left <= 0 && device.top <= 0 && device.right >= d->raster->width() &&
           device.bottom >= d->raster->height();
}

QImage* PaintSurfaceOf(const CWnd* wnd)
{
    WndLink* l = LinkOf(wnd);
    return l && l->painting ? l->paintSurface : nullptr;
}

QRect PaintAreaOf(const CWnd* wnd)
{
    WndLink* l = LinkOf(wnd);
    return l && l->painting ? l->paintArea : QRect();
}

QImage* ClientSurfaceOf(const CWnd* wnd)
{
    WndLink* l = LinkOf(wnd);
    if (!l || l->detached) return nullptr;
    QWidget* w = l->Client();
    if (w->width() <= 0 || w->height() <= 0) return nullptr;
    if (l->painting) return l->paintSurface;
    if (l->backing.size() != w->size()) {
        // Never painted at this size: the picture is made now, so that the context draws over
        // what the window shows.
        if (!PaintsItself(*l)) {
            RenewBacking(*l, w->size());
        } else if (!RepaintBacking(*l)) {
            return nullptr;
        }
    }
    return &l->backing;
}

void ExposeClientDrawing(const CWnd* wnd, const QRegion& area)
{
    WndLink* l = LinkOf(wnd);
    if (!l || l->detached) return;
    if (l->invalid.isEmpty()) l->exposeOnly = true;
    // Crosses moved many times before the window shows them make a region of many stripes;
    // beyond a few dozen rectangles their bounds are cheaper to copy than the region to keep.
    l->exposed += area;
    if (l->exposed.rectCount() > 32) l->exposed = l->exposed.boundingRect();
    l->Client()->update(l->exposed);
}

void RepaintNow(WndLink& link)
{
    if (!link.detached && link.wnd && PaintsItself(link) && !link.painting) RepaintBacking(link);
}

void InvalidateLink(WndLink& link, const QRect* rect)
{
    QWidget* w = link.Client();
    if (rect) {
        link.invalid += *rect;
        w->update(*rect);
    } else {
        link.invalid += QRect(QPoint(0, 0), w->size());
        w->update();
    }
    link.exposeOnly = false;
}

} // namespace dv::detail
