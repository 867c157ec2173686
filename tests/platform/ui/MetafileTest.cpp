/*
 * Tests metafile handles whose content is an SVG picture. Each test turns the bytes into a handle
 * with SetEnhMetaFileBits, then asks for its header or plays it onto a bitmap, a PDF page or an
 * SVG file, and deletes the handle at the end. The drawing tests look at the result itself, pixels
 * or file bytes, to tell vector drawing from a scaled image.
 */
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Render.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

// A 100 x 50 pixel picture: white, with a black right triangle whose long side runs diagonally
// from the bottom-left to the top-right corner.
const std::string kTriangle =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50' viewBox='0 0 100 50'>"
    "<rect width='100' height='50' fill='white'/>"
    "<polygon points='0,50 100,0 100,50' fill='black'/></svg>";

// Makes a new handle at each call, which the caller must delete. The size counts the characters of
// the text without its closing null.
HENHMETAFILE Triangle()
{
    return SetEnhMetaFileBits(static_cast<UINT>(kTriangle.size()), reinterpret_cast<const BYTE*>(kTriangle.data()));
}

TEST(Metafile, HeaderGivesTheFrameOfThePicture)
{
    HENHMETAFILE m = Triangle();
    ASSERT_NE(m, nullptr);
    ENHMETAHEADER h;
    EXPECT_EQ(GetEnhMetaFileHeader(m, sizeof h, &h), sizeof h);
    // 100 and 50 pixels at 96 per inch in hundredths of a millimetre: 2645.8 and 1322.9.
    EXPECT_EQ(h.rclFrame.left, 0);
    EXPECT_EQ(h.rclFrame.right, 2646);
    EXPECT_EQ(h.rclFrame.bottom, 1323);
    // The bounds are in pixels and include the last one, so a width of 100 runs from 0 to 99. The
    // frame above is in hundredths of a millimetre: 100 / 96 * 2540 = 2645.8, rounded to 2646.
    EXPECT_EQ(h.rclBounds.right, 99);
    EXPECT_EQ(h.nBytes, kTriangle.size());
    // A null buffer of size 0 only asks how many bytes there are.
    EXPECT_EQ(GetEnhMetaFileBits(m, 0, nullptr), kTriangle.size());
    EXPECT_TRUE(DeleteEnhMetaFile(m));

    // Bytes that are no picture, and no bytes at all, give a null handle, so there is nothing to
    // delete.
    const char junk[] = "EMF\x01\x00 not a picture";
    EXPECT_EQ(SetEnhMetaFileBits(sizeof junk, reinterpret_cast<const BYTE*>(junk)), nullptr);
    EXPECT_EQ(SetEnhMetaFileBits(0, nullptr), nullptr);
    EXPECT_EQ(GetEnhMetaFileHeader(nullptr, sizeof h, &h), 0u);
}

// A picture's size in physical units counts at 96 pixels per inch, as the SVG context writes it
// (the SVG renderer alone would read millimetres at 90 per inch).
TEST(Metafile, SizeInPhysicalUnitsCountsAt96PixelsPerInch)
{
    // Each row states the same size in another unit. For example 142.875 mm / 25.4 * 96 = 540
    // pixels, and 405 pt / 72 * 96 = 540. At 90 per inch the first would come to about 506. Some
    // heights are rounded decimals, such as 2.08333 in, and must still end at 200.
    struct {
        const char* width;
        const char* height;
        int pixelsWide, pixelsHigh;
    } cases[] = {{"142.875mm", "52.9167mm", 540, 200}, {"14.2875cm", "5.29167cm", 540, 200}, {"5.625in", "2.08333in", 540, 200},
                 {"405pt", "150pt", 540, 200},       {"540px", "200px", 540, 200},          {"540", "200", 540, 200}};
    for (const auto& c : cases) {
        const std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='") + c.width + "' height='" +
                                c.height + "' viewBox='0 0 540 200'><rect width='540' height='200' fill='black'/></svg>";
        HENHMETAFILE m = SetEnhMetaFileBits(static_cast<UINT>(svg.size()), reinterpret_cast<const BYTE*>(svg.data()));
        ASSERT_NE(m, nullptr) << c.width;
        ENHMETAHEADER h;
        GetEnhMetaFileHeader(m, sizeof h, &h);
        // Adding 1 turns the last pixel included into a width.
        EXPECT_EQ(h.rclBounds.right + 1, c.pixelsWide) << c.width;
        EXPECT_EQ(h.rclBounds.bottom + 1, c.pixelsHigh) << c.height;
        DeleteEnhMetaFile(m);
    }
}

TEST(Metafile, StaysSmoothAtEveryScaleOnABitmap)
{
    HENHMETAFILE m = Triangle();
    ASSERT_NE(m, nullptr);
    for (double scale : {1.0, 2.0, 0.25}) {
        // The sizes are 100 x 50, 200 x 100 and 25 x 12, as the cast cuts 12.5 down to 12.
        int w = static_cast<int>(100 * scale), h = static_cast<int>(50 * scale);
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        CBitmap* old = dc.SelectObject(&bitmap);
        CRect all(0, 0, w, h);
        EXPECT_TRUE(PlayEnhMetaFile(&dc, m, &all));
        // One point near the bottom-right corner, inside the triangle, and one near the top-left,
        // outside it. Both stay clear of the blended edge at all three scales.
        EXPECT_EQ(dc.GetPixel(w - 2, h - 2), RGB(0, 0, 0)) << scale;
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255)) << scale;
        // Each row crosses the diagonal once; drawn smooth, the crossing has grey pixels, while a
        // picture scaled by pixels would jump from white to black.
        int rowsWithGrey = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int r = GetRValue(dc.GetPixel(x, y));
                // The picture is black and white, so red alone gives the grey level. The margins
                // of 16 keep nearly black and nearly white pixels from counting.
                if (r > 16 && r < 240) {
                    ++rowsWithGrey;
                    break;
                }
            }
        }
        // Asks for four rows in five, since the edge may meet a row without a clear grey. In whole
        // numbers that is 40 of 50, 80 of 100 and 9 of 12 rows.
        EXPECT_GE(rowsWithGrey, h * 8 / 10) << "scale " << scale;
        if (scale == 2.0) {
            EXPECT_TRUE(dv::SavePng(bitmap, dv::uitest::OutputPath("metafile_2x.png")));
        }
        // The bitmap is declared after dc and so destroyed before it. It must be out of the
        // context by then.
        dc.SelectObject(old);
    }
    DeleteEnhMetaFile(m);
}

TEST(Metafile, IsDrawnAsVectorsOnAPdfPageAndInAnSvg)
{
    HENHMETAFILE m = Triangle();
    ASSERT_NE(m, nullptr);
    CString pdfPath = dv::uitest::OutputPath("metafile.pdf");
    {
        // The inner block ends the context's life before the file is read back.
        dv::PdfPrinterDC pdf(pdfPath, 300);
        ASSERT_GT(pdf.StartDoc("metafile"), 0);
        ASSERT_GT(pdf.StartPage(), 0);
        for (int scale : {1, 2, 8}) {
            // The picture keeps its 2 to 1 shape, and the top moves down with the scale so that
            // the copies don't overlap: scale 1 covers 600 to 650, scale 2 covers 1100 to 1200.
            CRect r(100, 100 + 500 * scale, 100 + 100 * scale, 100 + 500 * scale + 50 * scale);
            EXPECT_TRUE(PlayEnhMetaFile(&pdf, m, &r));
        }
        pdf.EndPage();
        pdf.EndDoc();
    }
    QFile pdfFile(QString::fromUtf8(pdfPath.ToUtf8().c_str()));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    QByteArray pdfBytes = pdfFile.readAll();
    EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
    EXPECT_FALSE(pdfBytes.contains("/Subtype /Image")); // no pixels: paths only

    CString svgPath = dv::uitest::OutputPath("metafile.svg");
    {
        dv::SvgDC svg(svgPath, 400, 200, "metafile");
        CRect r(0, 0, 400, 200);
        EXPECT_TRUE(PlayEnhMetaFile(&svg, m, &r));
    }
    QFile svgFile(QString::fromUtf8(svgPath.ToUtf8().c_str()));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QByteArray svgBytes = svgFile.readAll();
    // Either element proves that the shape was kept as an outline, so the test doesn't depend on
    // which one the context writes.
    EXPECT_TRUE(svgBytes.contains("<path") || svgBytes.contains("<polygon"));
    EXPECT_FALSE(svgBytes.contains("<image"));
    DeleteEnhMetaFile(m);
}

} // namespace
