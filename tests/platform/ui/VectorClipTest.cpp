// Clip rectangles and regions on the vector targets: an SVG picture shows nothing outside the
// clip when it is rendered, and a PDF page sets a clip once per change of the clip, however many
// operations draw inside it.
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Render.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Returns an empty array when the file cannot be opened, which then fails the caller's check for
// the PDF header.
QByteArray ReadFile(const CString& path)
{
    QFile f(QString::fromUtf8(path.ToUtf8().c_str()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A curve that winds out from the centre past the radius, as a Nyquist curve leaves its disc:
// one LineTo per point, so one drawing operation per segment.
void Spiral(CDC& dc, int cx, int cy, int radius, int points)
{
    dc.MoveTo(cx, cy);
    for (int i = 1; i <= points; ++i) {
        // t runs up to 1 while the angle reaches 40 radians, a little over six turns, and r
        // reaches 1.6 times the radius. The curve crosses the radius at t = 1 / 1.6 = 0.625, so of
        // 3000 points about the last 1125 lie outside.
        const double t = static_cast<double>(i) / points;
        const double angle = 40 * t;
        const double r = 1.6 * radius * t;
        // The sine is subtracted because y grows downwards.
        dc.LineTo(cx + static_cast<int>(std::lround(r * std::cos(angle))),
                  cy - static_cast<int>(std::lround(r * std::sin(angle))));
    }
}

// Everything the graphs draw, spread over the whole picture so that most of it crosses the clip.
void Scene(CDC& dc, int width, int height)
{
    // Covers the whole picture in a colour that is not white. The SVG test relies on this to tell
    // drawn pixels from untouched ones.
    dc.FillSolidRect(0, 0, width, height, RGB(200, 220, 255));
    CPen thick(PS_SOLID, 5, RGB(0, 0, 128));
    CBrush yellow(RGB(255, 255, 0));
    // Only the first SelectObject results are kept, since later calls return this function's own
    // pens and brushes. The originals go back in at the end, before those local objects are
    // destroyed.
    CPen* oldPen = dc.SelectObject(&thick);
    CBrush* oldBrush = dc.SelectObject(&yellow);
    dc.Rectangle(4, 4, width / 2, height / 2);
    dc.Ellipse(width / 3, height / 3, width + 30, height + 20);
    CBrush hatch(HS_DIAGCROSS, kRed);
    dc.SelectObject(&hatch);
    const POINT triangle[] = {{0, height}, {width / 2, 0}, {width, height}};
    dc.Polygon(triangle, 3);
    dc.RoundRect(width / 2, 0, width, height / 2, 20, 20);
    dc.Pie(-20, -20, width / 2, height / 2, width / 2, 0, 0, height / 2);
    CPen dashed(PS_DASH, 1, RGB(0, 128, 0));
    dc.SelectObject(&dashed);
    for (int y = 2; y < height; y += 9) {
        dc.MoveTo(0, y);
        dc.LineTo(width, y + 15);
    }
    dc.Arc(0, 0, width, height, width, height / 2, width / 2, height);
    CPen curve(PS_SOLID, 2, kBlue);
    dc.SelectObject(&curve);
    Spiral(dc, width / 2, height / 2, std::min(width, height) / 2, 300);
    CPen thin(PS_SOLID, 1, kRed);
    dc.SelectObject(&thin);
    POINT zigzag[30];
    // x runs from 0 to exactly width at i = 29 while y alternates between 3 and height - 3, so the
    // line crosses the clip's edge many times.
    for (int i = 0; i < 30; ++i) zigzag[i] = {i * width / 29, i % 2 ? height - 3 : 3};
    dc.Polyline(zigzag, 30);
    // Both corner pixels lie outside all three clips of the SVG test.
    dc.SetPixel(0, 0, kRed);
    dc.SetPixel(width - 1, height - 1, kRed);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 200, 200));
    // Opaque mode also fills the background behind the text, so the clip has to hold for that fill
    // as well as for the glyphs.
    dc.SetBkMode(OPAQUE);
    dc.TextOut(0, height / 2 - 8, "Clipped text that runs across the whole picture and beyond");
    CRect box(0, height - 40, width, height);
    dc.ExtTextOut(2, height - 30, ETO_OPAQUE, &box, CString("Opaque box behind a label"));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// Renders each SVG over white and compares every pixel with the case's predicate, so it catches
// both drawing that leaks out of the clip and a clip that cuts away too much.
TEST(SvgClip, NothingOutsideTheClipShowsWhenThePictureIsRendered)
{
    constexpr int kWidth = 240, kHeight = 180;
    struct Case {
        const char* name;
        std::function<void(CDC&)> clip;
        std::function<bool(int, int)> inside;  // pixels the clip keeps
    };
    // The regions are declared before the cases because the lambdas capture them by reference,
    // both to set the clip and to answer which pixels belong to it.
    CRgn disc;
    disc.CreateEllipticRgn(40, 20, 200, 160);
    CRgn ring;
    ring.CreateEllipticRgn(20, 10, 220, 170);
    CRgn hole;
    hole.CreateEllipticRgn(80, 50, 160, 130);
    // The destination is also the first source: the ring becomes the large ellipse minus the hole.
    ring.CombineRgn(&ring, &hole, RGN_DIFF);
    const Case cases[] = {
        {"elliptic region", [&](CDC& dc) { dc.SelectClipRgn(&disc); },
         [&](int x, int y) { return disc.PtInRegion(x, y) != FALSE; }},
        {"IntersectClipRect", [](CDC& dc) { dc.IntersectClipRect(30, 25, 170, 120); },
         [](int x, int y) { return x >= 30 && x < 170 && y >= 25 && y < 120; }},
        {"ring with a rectangle taken out",
         [&](CDC& dc) {
             // The order matters: selecting a region replaces the clip, and the exclusion then
             // cuts from it. The right and bottom edges are exclusive, so row 99 is removed and
             // row 100 stays.
             dc.SelectClipRgn(&ring);
             dc.ExcludeClipRect(0, 80, 120, 100);
         },
         [&](int x, int y) { return ring.PtInRegion(x, y) && !(x < 120 && y >= 80 && y < 100); }},
    };
    for (const Case& c : cases) {
        // c refers into the array, so the pointer difference is its index and the files are
        // numbered 0 to 2.
        CString path = dv::uitest::OutputPath((std::string("svg_clip_") + std::to_string(&c - cases) + ".svg").c_str());
        {
            // The inner block ends the DC's life before the renderer opens its file.
            dv::SvgDC svg(path, kWidth, kHeight);
            // Saved before the clip is set, so that RestoreDC(-1), which returns to the latest
            // saved state, also removes the clip.
            svg.SaveDC();
            c.clip(svg);
            Scene(svg, kWidth, kHeight);
            svg.RestoreDC(-1);
            // Drawn after the clip is gone: must show everywhere.
            svg.FillSolidRect(kWidth - 6, 0, 6, 6, kBlue);
        }
        QSvgRenderer renderer(QString::fromUtf8(path.ToUtf8().c_str()));
        ASSERT_TRUE(renderer.isValid()) << c.name;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderer.render(&painter, QRectF(0, 0, kWidth, kHeight));
        }
        dv::SavePng(image, dv::uitest::OutputPath((std::string("svg_clip_") + std::to_string(&c - cases) + ".png").c_str()));
        int outsideChanged = 0, insideKept = 0, inside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Leaves out the 6 x 6 corner square that was drawn on purpose after the clip was
                // removed.
                if (x >= kWidth - 6 && y < 6) continue;
                // The comparison is exact, so even a faintly blended pixel beyond the edge counts
                // as drawn.
                const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
                if (c.inside(x, y)) {
                    ++inside;
                    insideKept += white ? 0 : 1;
                } else if (!white) {
                    // Reports the first five stray pixels in detail and goes on counting the rest.
                    if (++outsideChanged <= 5) ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " outside the clip is "
                                                             << std::hex << image.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(outsideChanged, 0) << c.name;
        EXPECT_EQ(insideKept, inside) << c.name << ": the background fill covers all of the clip";
        EXPECT_EQ(image.pixel(kWidth - 3, 3), qRgb(0, 0, 255)) << c.name << ": drawing after RestoreDC is not clipped";
    }
}

// The streams of a PDF file, inflated where they are compressed.
QByteArray PdfContent(const QByteArray& pdf)
{
    QByteArray all;
    qsizetype pos = 0;
    while ((pos = pdf.indexOf("stream", pos)) >= 0) {
        // The search also finds "stream" inside "endstream"; those hits are stepped over.
        if (pos >= 3 && pdf.mid(pos - 3, 3) == "end") {
            pos += 6;
            continue;
        }
        qsizetype start = pos + 6;
        // The line end after the keyword is not part of the data and would spoil the inflating if
        // it stayed.
        if (pdf.mid(start, 2) == "\r\n") start += 2;
        else if (pdf[start] == '\n') start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        const qsizetype dictStart = pdf.lastIndexOf("<<", pos);
        QByteArray data = pdf.mid(start, end - start);
        if (pdf.mid(dictStart, pos - dictStart).contains("/FlateDecode")) {
            // qUncompress wants the size in front; it grows its buffer when the guess is short.
            QByteArray framed(4, '\0');
            // The size goes in as four big-endian bytes: 100 compressed bytes give a guess of 800,
            // written 00 00 03 20.
            const quint32 guess = static_cast<quint32>(data.size()) * 8;
            framed[0] = static_cast<char>(guess >> 24);
            framed[1] = static_cast<char>(guess >> 16);
            framed[2] = static_cast<char>(guess >> 8);
            framed[3] = static_cast<char>(guess);
            data = qUncompress(framed + data);
        }
        all += data;
        // Keeps the last operator of one stream from running into the first of the next.
        all += '\n';
        pos = end + 9;
    }
    return all;
}

TEST(PdfClip, AnEllipticClipIsSetOncePerChangeNotPerOperation)
{
    constexpr int kDpi = 300, kCx = 1000, kCy = 1000, kRadius = 800;
    CString path = dv::uitest::OutputPath("pdf_elliptic_clip.pdf");
    {
        dv::PdfPrinterDC pdf(path, kDpi);
        ASSERT_GT(pdf.StartDoc("clip"), 0);
        ASSERT_GT(pdf.StartPage(), 0);
        pdf.SaveDC();
        CRgn disc;
        // The right and bottom edges are exclusive, so the extra 1 makes the disc run from 200 to
        // 1800, even on both sides of the centre at 1000.
        disc.CreateEllipticRgn(kCx - kRadius, kCy - kRadius, kCx + kRadius + 1, kCy + kRadius + 1);
        pdf.SelectClipRgn(&disc);
        CPen pen(PS_SOLID, 3, kBlue);
        CPen* old = pdf.SelectObject(&pen);
        Spiral(pdf, kCx, kCy, kRadius, 3000);     // 3000 operations, the outer turns beyond the disc
        // The text ends at the given point, x = 240, and runs left from there towards the disc's
        // edge at 200.
        pdf.SetTextAlign(TA_BOTTOM | TA_RIGHT);
        pdf.TextOut(kCx - kRadius + 40, kCy, "-1");
        pdf.EndPage();
        // The clip stays selected on the next page.
        ASSERT_GT(pdf.StartPage(), 0);
        // Drawn without selecting the region again, so the rendered second page shows whether the
        // clip carried over.
        Spiral(pdf, kCx, kCy, kRadius, 1000);
        pdf.SelectObject(old);
        pdf.RestoreDC(-1);
        pdf.EndPage();
        pdf.EndDoc();
    }
    const QByteArray bytes = ReadFile(path);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The two spirals make 4000 segments, so the limit of 307200 bytes allows about 76 bytes for
    // each, the rest of the file included.
    EXPECT_LT(bytes.size(), 300 * 1024) << "the clip path was written more than once";
    const QByteArray content = PdfContent(bytes);
    // "l" is PDF's line operator. Finding it proves the streams were decoded, without which the
    // clip count below would mean nothing.
    ASSERT_TRUE(content.contains(" l\n") || content.contains(" l ")) << "the page holds the curve";
    // "W" and "W*" set the clip by the non-zero and even-odd rules, and "n" ends the path without
    // painting it.
    const qsizetype clips = content.count("W n") + content.count("W* n");
    EXPECT_GE(clips, 1) << "the clip is on the page";
    EXPECT_LE(clips, 4) << "the clip is set once, not for each of the 3000 lines";

    // What a reader shows: the curve inside the disc, nothing outside it.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // Without the tool the test ends here, on the strength of the checks already made on the
    // file's contents.
    if (pdftoppm.isEmpty()) return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kRenderDpi = 75;                // a quarter of the drawing's resolution
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", QString::number(kRenderDpi), "-png",
                                           QString::fromUtf8(path.ToUtf8().c_str()), dir.filePath("page")}),
              0);
    for (const char* name : {"page-1.png", "page-2.png"}) {
        QImage page(dir.filePath(name));
        ASSERT_FALSE(page.isNull()) << name;
        const double scale = static_cast<double>(kDpi) / kRenderDpi;
        // scale is 300 / 75 = 4, so the margin is 75 / 4 = 18.75 rendered pixels.
        const double margin = 75.0 / scale;        // the page's quarter-inch margin, in rendered pixels
        int outside = 0, ink = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // Maps the pixel's centre back to drawing units relative to the disc's centre: x =
                // 268 gives (268.5 - 18.75) * 4 - 1000 = -1.
                const double dx = (x + 0.5 - margin) * scale - kCx, dy = (y + 0.5 - margin) * scale - kCy;
                const double distance = std::hypot(dx, dy);
                const bool white = (page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                // A band of two rendered pixels, 8 drawing units, on each side of the edge is not
                // judged, because smoothing blends colours there. Ink counts as outside beyond 808
                // and as inside below 792.
                if (distance > kRadius + 2 * scale && !white) ++outside;
                if (distance < kRadius - 2 * scale && !white) ++ink;
            }
        }
        EXPECT_EQ(outside, 0) << name << ": the curve stays inside the disc";
        // Guards against a blank page, which would pass the check above.
        EXPECT_GT(ink, 500) << name << ": the curve shows inside the disc";
    }
}

} // namespace
