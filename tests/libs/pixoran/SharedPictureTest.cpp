// The shared picture that GetBmpInfo and getBMPPixs fill from the library's bitmaps.
#include "libs/pixoran/Pixoran.h"
#include "tests/TestOutput.h"

#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <vector>

namespace {

CString BitmapPath(UINT id)
{
    CString path;
    path.Format("%s/bmp/%u.png", pixoran::PictureFolder().c_str(), id);
    return path;
}

QImage PngOf(UINT id)
{
    // One pixel format for all PNGs makes the comparison independent of how each file is stored. A
    // file that cannot be read yields a null image, which callers check for where they rely on it.
    return QImage(QString::fromUtf8(BitmapPath(id).ToUtf8().c_str())).convertToFormat(QImage::Format_RGB32);
}

// The rows B, G, R, 0 top down that the picture should hold for an image.
std::vector<BYTE> RowsOf(const QImage& image)
{
    // Four bytes per pixel need no padding at the row end, so the size is exactly 4 * width *
    // height. A pure red pixel becomes 0, 0, 255, 0.
    std::vector<BYTE> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            rows.insert(rows.end(), {static_cast<BYTE>(qBlue(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qRed(c)), 0});
        }
    return rows;
}

TEST(SharedPicture, HoldsTheBitmapAs32BitRowsOfItsPng)
{
    const QImage png = PngOf(6004);
    ASSERT_FALSE(png.isNull()) << BitmapPath(6004);
    CBmpPixs* p = getBMPPixs(3, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_bm.bmWidth, png.width());
    EXPECT_EQ(p->m_bm.bmHeight, png.height());
    EXPECT_EQ(p->m_bm.bmWidthBytes, 4 * png.width());
    EXPECT_EQ(p->m_bm.bmPlanes, 1);
    EXPECT_EQ(p->m_bm.bmBitsPixel, 32);
    // Must hold before the next line, which uses m_nCount as the length of the range it reads from
    // GetBytes.
    ASSERT_EQ(p->m_nCount, 4 * png.width() * png.height());
    EXPECT_EQ(std::vector<BYTE>(p->GetBytes(), p->GetBytes() + p->m_nCount), RowsOf(png));
    EXPECT_EQ(GetBmpInfo(3, 0), p);
}

TEST(SharedPicture, EveryCallReturnsTheSameObjectAndOverwritesIt)
{
    // The pointer stays valid, but its contents last only until the next call: after the second
    // request, first shows 6060. A caller that needs two pictures has to copy the first.
    CBmpPixs* first = getBMPPixs(18, 0, 2); // the single-loop divider
    const QImage second = PngOf(6060);
    ASSERT_FALSE(second.isNull());
    CBmpPixs* again = getBMPPixs(0, 0, 0, 0, 0); // no picture
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->m_bm.bmWidth, second.width());
    EXPECT_EQ(std::vector<BYTE>(again->GetBytes(), again->GetBytes() + again->m_nCount), RowsOf(second));
    EXPECT_EQ(GetBmpInfo(52, 62), first);
    EXPECT_EQ(first->m_bm.bmWidth, PngOf(6144).width());
}

TEST(SharedPicture, ABitmapThatCannotBeLoadedLeavesAnEmptyPicture)
{
    // The buck's picture is pointed at a missing file and at a file that is no picture, then put
    // back.
    const CString folder(dv::testing::TestOutputFolder().c_str());
    const CString unreadable = folder + "/not-a-picture.png";
    FILE* f = std::fopen(unreadable.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);
    for (const CString& path : {folder + "/missing.png", unreadable}) {
        // Loads another picture first, so that the zeros below prove the old contents were cleared
        // rather than never filled.
        ASSERT_GT(getBMPPixs(18, 0, 2)->m_nCount, 0); // something to lose
        // Code 3 resolves to 6004, so redirecting this one resource makes the next request fail.
        dv::RegisterModuleResource("Pixoran", RT_BITMAP, 6004, path);
        CBmpPixs* p = getBMPPixs(3, 0, 0);
        EXPECT_EQ(p->m_nCount, 0) << path.c_str();
        EXPECT_EQ(p->GetBytes(), nullptr);
        EXPECT_EQ(p->m_bm.bmWidth, 0);
        EXPECT_EQ(p->m_bm.bmHeight, 0);
        EXPECT_EQ(p->m_bm.bmWidthBytes, 0);
        EXPECT_EQ(p->m_bm.bmPlanes, 0);
        EXPECT_EQ(p->m_bm.bmBitsPixel, 0);
    }
    // Other tests read 6004 through code 3 and need its real path again. The count check also
    // shows that a failed load does not stick.
    dv::RegisterModuleResource("Pixoran", RT_BITMAP, 6004, BitmapPath(6004));
    EXPECT_GT(getBMPPixs(3, 0, 0)->m_nCount, 0);
}

} // namespace
