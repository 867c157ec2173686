/*
 * Registers files as resources of a named module and loads them back through the Win32 calls: a
 * bitmap with LoadImage, a metafile with FindResource, LoadResource and LockResource. Each test
 * writes its own file first, registers it under a module name, type and id, and then looks it up
 * by the handle GetModuleHandle returns. Lookups with another id, type or module name must give
 * null.
 */
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiServices.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <string>

namespace {

// Copies out the whole bitmap and reads pixel x of the first row. It counts on four bytes per
// pixel, stored blue, green, red, so pixel 3 starts at byte 12 and the bytes are swapped for RGB.
COLORREF PixelOf(HBITMAP handle, int x)
{
    CBitmap* bitmap = CBitmap::FromHandle(handle);
    BITMAP info;
    bitmap->GetBitmap(&info);
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight * 4);
    bitmap->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    const BYTE* p = bits.data() + 4 * x;
    return RGB(p[2], p[1], p[0]);
}

// A module registered by name holds bitmaps and metafiles ("emf") that load by id.
TEST(Resources, ModuleBitmapMapsItsThreeGreysToTheFaceColours)
{
    // One row: the three greys of a button picture, then a colour of its own.
    QImage row(4, 1, QImage::Format_RGB32);
    row.setPixel(0, 0, qRgb(128, 128, 128));
    row.setPixel(1, 0, qRgb(192, 192, 192));
    row.setPixel(2, 0, qRgb(223, 223, 223));
    row.setPixel(3, 0, qRgb(10, 20, 30));
    CString bmp = dv::uitest::OutputPath("greys.bmp");
    ASSERT_TRUE(row.save(QString::fromUtf8(bmp.ToUtf8().c_str()), "BMP"));
    dv::RegisterModuleResource("Pixoran", RT_BITMAP, 6003, bmp);

    // Registered as "Pixoran" and found as "pixoran": case does not matter in a module name.
    HMODULE module = GetModuleHandle("pixoran");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandle("NoSuchModule"), nullptr);

    COLORREF shadow = GetSysColor(COLOR_3DSHADOW), face = GetSysColor(COLOR_3DFACE), light = GetSysColor(COLOR_3DLIGHT);
    ASSERT_NE(face, RGB(192, 192, 192)); // otherwise the mapping could not be seen

    auto mapped = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(6003), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(PixelOf(mapped, 0), shadow);
    EXPECT_EQ(PixelOf(mapped, 1), face);
    EXPECT_EQ(PixelOf(mapped, 2), light);
    EXPECT_EQ(PixelOf(mapped, 3), RGB(10, 20, 30));
    DeleteObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(mapped)));

    // Without the mapping flag the same resource keeps its grey, so the change above comes from
    // LR_LOADMAP3DCOLORS and not from the file.
    auto plain = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(6003), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(PixelOf(plain, 1), RGB(192, 192, 192));
    DeleteObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(plain)));

    EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(6004), IMAGE_BITMAP, 0, 0, 0), nullptr);
}

TEST(Resources, MetafileResourceOfAModuleLoadsByTypeName)
{
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='24'>"
                            "<circle cx='12' cy='12' r='10' fill='blue'/></svg>";
    CString path = dv::uitest::OutputPath("element.emf");
    QFile f(QString::fromUtf8(path.ToUtf8().c_str()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg.data(), static_cast<qint64>(svg.size()));
    f.close();
    dv::RegisterModuleResource("Pixoran", "emf", 6199, path);

    HMODULE module = GetModuleHandle("Pixoran");
    // The type name also matches in either case: registered as "emf", asked for as "EMF".
    HRSRC found = FindResource(module, MAKEINTRESOURCE(6199), "EMF");
    ASSERT_NE(found, nullptr);
    // Type and id must both match: the right id under RT_BITMAP finds nothing, nor does the next
    // id under "emf".
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(6199), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(6200), "emf"), nullptr);
    HGLOBAL data = LoadResource(module, found);
    ASSERT_NE(data, nullptr);
    DWORD size = SizeofResource(module, found);
    EXPECT_EQ(size, svg.size());
    // The bytes passed on are the SVG text itself, and the handle made from them still answers
    // with a metafile header.
    HENHMETAFILE m = SetEnhMetaFileBits(size, static_cast<const BYTE*>(LockResource(data)));
    ASSERT_NE(m, nullptr);
    ENHMETAHEADER h;
    ASSERT_EQ(GetEnhMetaFileHeader(m, sizeof h, &h), sizeof h);
    EXPECT_EQ(h.rclFrame.right, 1270); // 48 pixels at 96 per inch: 12.7 mm
    // The frame is in hundredths of a millimetre: 24 pixels at 96 per inch are 0.25 inch, or 6.35
    // mm, hence 635.
    EXPECT_EQ(h.rclFrame.bottom, 635);
    DeleteEnhMetaFile(m);
}

} // namespace
