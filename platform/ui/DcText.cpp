// Text of a device context: placed around its reference point by the alignment flags,
// formatted into a rectangle, measured with the real font.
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
#include <string>
#include <unordered_map>

using dv::detail::DcImpl;
using dv::detail::DcKind;
using dv::detail::DcState;
using dv::detail::GdiData;
using dv::detail::GdiKind;
using namespace dv::detail::raster;

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------
namespace {

// The size factor for the selected font: the vertical scale of the mapping alone, without its
// sign, so that an axis that runs upwards gives no negative size. The horizontal scale plays no
// part. A stock font is scaled by stockFontScale as well. CurrentFont, Advance and the drawing key
// in DrawTextAt must all use this same value, or widths and remembered drawings would be taken for
// a font of another size.
double FontScale(const DcImpl& d)
{
    double s = std::fabs(ScaleY(d.st));
    if (d.st.font && d.st.font->IsStock()) s *= d.stockFontScale;
    return s;
}

// The text as the selected font shows it: Windows-1252, or for a font of the symbol character
// set the Greek letters that the Symbol font draws for the Latin ones ("w" is omega, "W" omega's
// capital), with the rest as it stands.
QString TextFor(const DcImpl& d, const char* text, int count)
{
    QString q = ToQ(text ? text : "", count);
    if (!d.st.font || d.st.font->font.lfCharSet != SYMBOL_CHARSET) return q;
    // Both tables hold one entry for each Latin letter in alphabetical order, so a letter's
    // distance from "A" or "a" is its index: "W" is 22 places on and gives U+03A9. Each letter is
    // replaced by exactly one character, so the length stays the same and advances given per
    // character still match.
    static const char16_t upper[] = u"\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399\u03D1\u039A\u039B\u039C"
                                    u"\u039D\u039F\u03A0\u0398\u03A1\u03A3\u03A4\u03A5\u03C2\u03A9\u039E\u03A8\u0396";
    static const char16_t lower[] = u"\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9\u03D5\u03BA\u03BB\u03BC"
                                    u"\u03BD\u03BF\u03C0\u03B8\u03C1\u03C3\u03C4\u03C5\u03D6\u03C9\u03BE\u03C8\u03B6";
    for (QChar& c : q) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z') c = QChar(upper[u - 'A']);
        else if (u >= 'a' && u <= 'z') c = QChar(lower[u - 'a']);
    }
    return q;
}

QFont CurrentFont(const DcImpl& d)
{
    // The last font realised, kept while the selected font and the scale stay the same.
    double scale = FontScale(d);
    // The address alone is not enough: the same font data may have changed in place, or a new font
    // may have been put at the address of one that is gone. The logical font is therefore compared
    // by content too.
    if (d.fontCacheData != d.st.font.get() || d.fontCacheScale != scale ||
        std::memcmp(&d.fontCacheLog, &d.st.font->font, sizeof(LOGFONT)) != 0) {
        d.fontCache = dv::detail::RealizeFont(d.st.font->font, scale);
        d.fontCacheData = d.st.font.get();
        d.fontCacheScale = scale;
        d.fontCacheLog = d.st.font->font;
    }
    return d.fontCache;
}

// The advance width in device units of a text in the context's current font (fm: its metrics).
// The widths are kept per realised font for the program's run: the same labels are measured on
// every paint, and measuring a text lays it out anew each time.
int Advance(const DcImpl& d, const QFontMetrics& fm, const QString& text)
{
    // The realised font is made from the logical font and the scale alone.
    const double scale = FontScale(d);
    const LOGFONT& lf = d.st.font->font;
    std::string key;
    key.reserve(sizeof(LOGFONT) + sizeof(double) + static_cast<size_t>(text.size()) * sizeof(char16_t));
    // The font goes into the key by value, so equal fonts selected into different contexts share
    // their widths. Font and scale have fixed sizes and the text comes last, so no separators are
    // needed to keep two keys apart.
    key.append(reinterpret_cast<const char*>(&lf), sizeof(LOGFONT));
    key.append(reinterpret_cast<const char*>(&scale), sizeof(double));
    key.append(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * sizeof(char16_t));
    // One store per thread, so no lock is needed.
    thread_local std::unordered_map<std::string, int> widths;
    auto found = widths.find(key);
    if (found != widths.end()) return found->second;
    // Bounded: a program that measures ever new texts starts the store again.
    if (widths.size() >= 16384) widths.clear();
    // The key says nothing of fm, so a caller must pass the metrics of CurrentFont for this same
    // context; other metrics would leave a wrong width behind for later calls.
    const int width = fm.horizontalAdvance(text);
    widths.emplace(std::move(key), width);
    return width;
}

// Draws text with its reference point at device point p, as the alignment flags place it.
// Returns the advance width in device units.
int DrawTextAt(DcImpl& d, QPoint p, const QString& text, const QRect* fillRect, const QRect* clipRect,
               const int* advances)
{
    Drawer dr(d);
    QFont font = CurrentFont(d);
    QFontMetrics fm(font);
    int width = 0;
    // Advances given by the caller decide the width, one for each character of the text; the font
    // is then not asked.
    if (advances) {
        for (int i = 0; i < text.size(); ++i) width += advances[i];
    } else {
        width = Advance(d, fm, text);
    }
    // The width is worked out before this test, so a context that can't draw still returns it and
    // ExtTextOut can still move the current position.
    if (!dr.CanDraw()) return width;
    UINT align = d.st.textAlign;
    int dx = 0;
    switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
    case TA_RIGHT: dx = -width; break;
    // Halves are cut towards zero: a width of 7 starts the text 3 pixels left of the reference
    // point.
    case TA_CENTER: dx = -(width / 2); break;
    default: break;
    }
    // Device y grows downwards, and this is the distance from the reference point to the baseline.
    // With an ascent of 12 and a descent of 3, top alignment gives 12, bottom alignment -3 and
    // baseline alignment 0.
    int baseline = fm.ascent();
    switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BOTTOM: baseline = -fm.descent(); break;
    case TA_BASELINE: baseline = 0; break;
    default: break;
    }
    // The logical font holds the angle in tenths of a degree, counter-clockwise, while a painter
    // turns clockwise for positive angles. 900 becomes 90.0 here and rotate(-90) below.
    double escapement = d.st.font->font.lfEscapement / 10.0;
    auto drawText = [&](QPainter& target) {
        if (advances) {
            int x = dx;
            for (int i = 0; i < text.size(); ++i) {
                target.drawText(QPoint(x, baseline), QString(text[i]));
                x += advances[i];
            }
        } else {
            target.drawText(QPoint(dx, baseline), text);
        }
    };
    if (!text.isEmpty() && !(fillRect && !fillRect->isEmpty()) && d.st.bkMode != OPAQUE) {
        // Text in one colour over a transparent background: its pixels depend on the font, the
        // text and where it goes (and the clip), which the bitmap's memory of its drawings keys.
        std::string key = "text";
        const double scale = FontScale(d);
        key.append(reinterpret_cast<const char*>(&d.st.font->font), sizeof(LOGFONT));
        key.append(reinterpret_cast<const char*>(&scale), sizeof(scale));
        // The key must hold whatever changes the pixels apart from the colour, which is passed
        // beside it. The 1 or 0 for the clip tells no clip from a clip whose edges are all 0, and
        // the one for the advances tells measured text from text with given advances. The angle
        // needs no entry of its own, as it is part of the logical font.
        const int place[8] = {p.x(), p.y(), dx, baseline, clipRect ? 1 : 0, clipRect ? clipRect->left() : 0,
                              clipRect ? clipRect->top() : 0, clipRect ? clipRect->right() : 0};
        const int more[2] = {clipRect ? clipRect->bottom() : 0, advances ? 1 : 0};
        key.append(reinterpret_cast<const char*>(place), sizeof(place));
        key.append(reinterpret_cast<const char*>(more), sizeof(more));
        if (advances) key.append(reinterpret_cast<const char*>(advances), static_cast<size_t>(text.size()) * sizeof(int));
        key.append(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * sizeof(char16_t));
        const QRgb colour = dv::detail::ToQColor(d.st.textColor).rgba();
        const bool drawn = dr.DrawFromInk(key, colour, [&](QPainter& painter, const QColor& ink) {
            if (clipRect) painter.setClipRect(*clipRect, Qt::IntersectClip);
            painter.translate(p);
            if (escapement != 0) painter.rotate(-escapement);
            painter.setFont(font);
            painter.setPen(ink);
            drawText(painter);
        });
        // When this way did not draw the text, the direct drawing below does.
        if (drawn) return width;
    }
    Drawer::Op op(dr);
    QPainter& painter = *op;
    // Fills a rectangle given in the painter's current coordinates. For ClippedFill the outline is
    // first mapped through the transform, which is then reset so that it is not applied twice, and
    // put back for the text that follows. Mapping a path rather than a rectangle keeps the cell of
    // rotated text rotated.
    auto fill = [&](const QRect& r) {
        const QColor colour = dv::detail::ToQColor(d.st.bkColor);
        if (!dr.ClipsGeometry()) {
            painter.fillRect(r, colour);
            return;
        }
        QPainterPath path;
        path.addRect(r);
        const QTransform t = painter.transform();
        painter.resetTransform();
        dr.ClippedFill(painter, t.map(path), colour);
        painter.setTransform(t);
    };
    // The fill and the clip rectangle are in device coordinates, so both come before the painter
    // is moved to the reference point and turned. The background cell and the text are relative to
    // that point and come after.
    if (fillRect && !fillRect->isEmpty()) fill(*fillRect);
    if (clipRect) {
        painter.setClipRect(*clipRect, Qt::IntersectClip);
        dr.SetExtraClip(*clipRect);
    }
    painter.translate(p);
    if (escapement != 0) painter.rotate(-escapement);
    // The box of the text relative to the reference point: the full advance width, from the ascent
    // above the baseline to the descent below it. With bottom alignment, an ascent of 12 and a
    // descent of 3, it starts at -15 and is 15 high, so it ends at the point.
    const QRect cell(dx, baseline - fm.ascent(), width, fm.ascent() + fm.descent());
    if (d.st.bkMode == OPAQUE && !text.isEmpty()) fill(cell);
    if (!text.isEmpty()) {
        painter.setFont(font);
        painter.setPen(dv::detail::ToQColor(d.st.textColor));
        if (dr.ClipsGeometry()) dr.ClippedText(painter, cell, drawText);
        else drawText(painter);
    }
    return width;
}

} // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    if (!m_impl || !text) return FALSE;
    // A negative count means the text runs to its terminating zero.
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(count < 0 ? std::strlen(text) : count));
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

// Turns logical coordinates and advances into device units, leaves the drawing to DrawTextAt and,
// with TA_UPDATECP, moves the current position by the width that returns. In that mode x and y are
// ignored and the text starts at the current position. The rectangle has an effect only with
// ETO_OPAQUE or ETO_CLIPPED.
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx)
{
    if (!m_impl) return FALSE;
    DcState& s = m_impl->st;
    bool update = (s.textAlign & TA_UPDATECP) != 0;
    QPoint p = update ? Dev(s, s.position.x, s.position.y) : Dev(s, x, y);
    QRect devRect;
    if (rect) devRect = DevRect(s, rect->left, rect->top, rect->right, rect->bottom);
    QString q = TextFor(*m_impl, text, static_cast<int>(count));
    std::vector<int> devAdvances;
    if (dx) {
        // Each advance is rounded by itself and the width is the sum of the rounded values: at a
        // scale of 1.25 an advance of 10 becomes 13, and four of them make 52 rather than 50.
        // Missing entries are filled with 0, because DrawTextAt reads one for every character.
        for (int i = 0; i < q.size() && i < static_cast<int>(count); ++i)
            devAdvances.push_back(static_cast<int>(std::lround(dx[i] * std::fabs(ScaleX(s)))));
        while (static_cast<int>(devAdvances.size()) < q.size()) devAdvances.push_back(0);
    }
    const QRect* fill = (rect && (options & ETO_OPAQUE)) ? &devRect : nullptr;
    const QRect* clip = (rect && (options & ETO_CLIPPED)) ? &devRect : nullptr;
    int width = DrawTextAt(*m_impl, p, q, fill, clip, dx ? devAdvances.data() : nullptr);
    if (update) {
        // The position is kept in logical units, so the device width is scaled back: 25 pixels at
        // a scale of 1.25 move it by 20. Right-aligned text moves it back to where the text began,
        // and centred text leaves it alone.
        int logicalWidth = static_cast<int>(std::lround(width / std::fabs(ScaleX(s))));
        switch (s.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_RIGHT: s.position.x -= logicalWidth; break;
        case TA_CENTER: break;
        default: s.position.x += logicalWidth; break;
        }
    }
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx)
{
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    if (!m_impl || !rect) return 0;
    QString q = TextFor(*m_impl, text, count);
    bool prefix = (format & DT_NOPREFIX) == 0;
    if (prefix) {
        QString stripped;
        for (int i = 0; i < q.size(); ++i) {
            // Stepping over an ampersand keeps the character after it, even when that is another
            // ampersand: "&File" becomes "File" and "A && B" becomes "A & B". One at the very end
            // has nothing to mark and is dropped.
            if (q[i] == '&' && i + 1 < q.size()) ++i;
            else if (q[i] == '&') continue;
            stripped += q[i];
        }
        q = stripped;
    }
    DcState& s = m_impl->st;
    QFont font = CurrentFont(*m_impl);
    QFontMetrics fm(font);
    QRect box = DevRect(s, rect->left, rect->top, rect->right, rect->bottom);
    int flags = 0;
    if (format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    // Vertical alignment counts for a single line only; text of several lines starts at the top
    // whatever DT_VCENTER or DT_BOTTOM say.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
        else flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    // Text of several lines is measured in a very tall rectangle, so that its height is not held
    // to that of the box. The width is at least 1, so an empty box still gives a valid rectangle
    // to lay out in.
    QRect bound = (format & DT_SINGLELINE) ? fm.boundingRect(box, flags, q)
                                           : fm.boundingRect(QRect(box.left(), box.top(), std::max(1, box.width()), 1 << 20), flags, q);
    if (format & DT_SINGLELINE) bound.setHeight(fm.ascent() + fm.descent());
    int height = bound.height();
    // Measures only and draws nothing. The left and top edges stay and the other two move: at a
    // scale of 1.25, a text of 50 by 20 pixels makes the rectangle 40 wide and 16 high.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + static_cast<LONG>(std::lround(bound.width() / std::fabs(ScaleX(s))));
        rect->bottom = rect->top + static_cast<LONG>(std::lround(height / std::fabs(ScaleY(s))));
        return static_cast<int>(std::lround(height / std::fabs(ScaleY(s))));
    }
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return height;
    Drawer::Op op(dr);
    if (!(format & DT_NOCLIP)) {
        op->setClipRect(box, Qt::IntersectClip);
        dr.SetExtraClip(box);
    }
    if (s.bkMode == OPAQUE) {
        // The background covers the text and not the whole box, and is cut to the box unless the
        // box is empty.
        const QRect back = bound.intersected(box.isEmpty() ? bound : box);
        if (dr.ClipsGeometry()) {
            QPainterPath path;
            path.addRect(back);
            dr.ClippedFill(*op, path, dv::detail::ToQColor(s.bkColor));
        } else {
            op->fillRect(back, dv::detail::ToQColor(s.bkColor));
        }
    }
    op->setFont(font);
    op->setPen(dv::detail::ToQColor(s.textColor));
    auto draw = [&](QPainter& target) {
        if (format & (DT_SINGLELINE | DT_WORDBREAK)) target.drawText(box, flags, q);
        else target.drawText(QRect(box.left(), box.top(), 1 << 20, 1 << 20), flags, q);
    };
    if (dr.ClipsGeometry()) dr.ClippedText(*op, bound, draw);
    else draw(*op);
    return static_cast<int>(std::lround(height / std::fabs(ScaleY(s))));
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text, text.GetLength(), rect, format);
}

// Measures the same converted string with the same widths as DrawTextAt uses, then scales back to
// logical units, so a caller can place texts side by side. Ampersands count as ordinary characters
// here, unlike in DrawText.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    if (!m_impl) return CSize();
    QFontMetrics fm(CurrentFont(*m_impl));
    int w = Advance(*m_impl, fm, TextFor(*m_impl, text, count));
    int h = fm.ascent() + fm.descent();
    return CSize(static_cast<int>(std::lround(w / std::fabs(ScaleX(m_impl->st)))),
                 static_cast<int>(std::lround(h / std::fabs(ScaleY(m_impl->st)))));
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    if (!m_impl || !tm) return FALSE;
    QFont font = CurrentFont(*m_impl);
    QFontMetrics fm(font);
    double sy = std::fabs(ScaleY(m_impl->st)), sx = std::fabs(ScaleX(m_impl->st));
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    const LOGFONT& lf = m_impl->st.font->font;
    *tm = TEXTMETRIC();
    tm->tmAscent = ly(fm.ascent());
    tm->tmDescent = ly(fm.descent());
    // Added up from the rounded parts, so that height is exactly ascent plus descent in logical
    // units. At a scale of 1.5, 13 and 4 pixels give 9 and 3, so 12, where rounding the 17 at once
    // would give 11.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - ly(font.pixelSize()));
    tm->tmExternalLeading = std::max<LONG>(0, ly(fm.leading()));
    tm->tmAveCharWidth = lx(fm.averageCharWidth());
    tm->tmMaxCharWidth = lx(fm.maxWidth());
    // A weight of 0 in a logical font means no preference, and is reported as normal.
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = m_impl->dpiX;
    tm->tmDigitizedAspectY = m_impl->dpiY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    bool fixed = QFontInfo(font).fixedPitch();
    // Judged by the font that Qt really found, not by the face name asked for. "Mono" is tested
    // first, so a name that also holds "Serif" still counts as FF_MODERN.
    BYTE family = QFontInfo(font).family().contains("Mono") ? FF_MODERN
                  : QFontInfo(font).family().contains("Serif") ? FF_ROMAN : FF_SWISS;
    // The name of TMPF_FIXED_PITCH misleads: in the Windows API this bit is set for fonts of
    // variable pitch, hence the reversed choice.
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | family);
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

// Gives the face name asked for in the logical font, which may differ from the font Qt draws with.
// The length returned does not count a terminating zero.
int CDC::GetTextFace(CString& face) const
{
    if (!m_impl) return 0;
    face = m_impl->st.font->font.lfFaceName;
    return face.GetLength();
}

// Fills one entry for each code from first to last, both included, so the caller's array needs
// last - first + 1 places: codes 65 to 90 take 26.
BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const
{
    if (!m_impl || !widths || last < first) return FALSE;
    QFontMetrics fm(CurrentFont(*m_impl));
    for (UINT c = first; c <= last; ++c) {
        // Codes below 256 are Windows-1252 and must be converted before measuring: 0x80 is the
        // euro sign, U+20AC. Higher ones are taken as Unicode as they stand.
        char32_t u = c < 256 ? Cp1252ToUnicode(static_cast<unsigned char>(c)) : c;
        widths[c - first] = static_cast<int>(std::lround(fm.horizontalAdvance(QString::fromUcs4(&u, 1)) /
                                                         std::fabs(ScaleX(m_impl->st))));
    }
    return TRUE;
}
