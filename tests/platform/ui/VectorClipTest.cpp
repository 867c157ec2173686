// Clip regions on the PDF target: a page sets a clip once per change of the clip, however many
// operations draw inside it.
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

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
        const double t = static_cast<double>(i) / points;
        const double angle = 40 * t;
        const double r = 1.6 * radius * t;
        dc.LineTo(cx + static_cast<int>(std::lround(r * std::cos(angle))),
                  cy - static_cast<int>(std::lround(r * std::sin(angle))));
    }
}

// The streams of a PDF file, inflated where they are compressed.
QByteArray PdfContent(const QByteArray& pdf)
{
    QByteArray all;
    qsizetype pos = 0;
    while ((pos = pdf.indexOf("stream", pos)) >= 0) {
        if (pos >= 3 && pdf.mid(pos - 3, 3) == "end") {
            pos += 6;
            continue;
        }
        qsizetype start = pos + 6;
        if (pdf.mid(start, 2) == "\r\n") start += 2;
        else if (pdf[start] == '\n') start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        const qsizetype dictStart = pdf.lastIndexOf("<<", pos);
        QByteArray data = pdf.mid(start, end - start);
        if (pdf.mid(dictStart, pos - dictStart).contains("/FlateDecode")) {
            // qUncompress wants the size in front; it grows its buffer when the guess is short.
            QByteArray framed(4, '\0');
            const quint32 guess = static_cast<quint32>(data.size()) * 8;
            framed[0] = static_cast<char>(guess >> 24);
            framed[1] = static_cast<char>(guess >> 16);
            framed[2] = static_cast<char>(guess >> 8);
            framed[3] = static_cast<char>(guess);
            data = qUncompress(framed + data);
        }
        all += data;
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
        disc.CreateEllipticRgn(kCx - kRadius, kCy - kRadius, kCx + kRadius + 1, kCy + kRadius + 1);
        pdf.SelectClipRgn(&disc);
        CPen pen(PS_SOLID, 3, kBlue);
        CPen* old = pdf.SelectObject(&pen);
        Spiral(pdf, kCx, kCy, kRadius, 3000);     // 3000 operations, the outer turns beyond the disc
        pdf.SetTextAlign(TA_BOTTOM | TA_RIGHT);
        pdf.TextOut(kCx - kRadius + 40, kCy, "-1");
        pdf.EndPage();
        // The clip stays selected on the next page.
        ASSERT_GT(pdf.StartPage(), 0);
        Spiral(pdf, kCx, kCy, kRadius, 1000);
        pdf.SelectObject(old);
        pdf.RestoreDC(-1);
        pdf.EndPage();
        pdf.EndDoc();
    }
    const QByteArray bytes = ReadFile(path);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_LT(bytes.size(), 300 * 1024) << "the clip path was written more than once";
    const QByteArray content = PdfContent(bytes);
    ASSERT_TRUE(content.contains(" l\n") || content.contains(" l ")) << "the page holds the curve";
    const qsizetype clips = content.count("W n") + content.count("W* n");
    EXPECT_GE(clips, 1) << "the clip is on the page";
    EXPECT_LE(clips, 4) << "the clip is set once, not for each of the 3000 lines";

    // What a reader shows: the curve inside the disc, nothing outside it.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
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
        const double margin = 75.0 / scale;        // the page's quarter-inch margin, in rendered pixels
        int outside = 0, ink = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const double dx = (x + 0.5 - margin) * scale - kCx, dy = (y + 0.5 - margin) * scale - kCy;
                const double distance = std::hypot(dx, dy);
                const bool white = (page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                if (distance > kRadius + 2 * scale && !white) ++outside;
                if (distance < kRadius - 2 * scale && !white) ++ink;
            }
        }
        EXPECT_EQ(outside, 0) << name << ": the curve stays inside the disc";
        EXPECT_GT(ink, 500) << name << ": the curve shows inside the disc";
    }
}

} // namespace
