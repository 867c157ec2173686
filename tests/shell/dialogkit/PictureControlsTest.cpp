// The picture controls over pictures the tests register themselves under the picture library's
// module name: small bitmaps, and SVG pictures as metafiles (type "emf").
#include "shell/dialogkit/PictureControls.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Render.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WinDefs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QWidget>

#include <string>

namespace {

using dv::dialogkittest::EnsureGui;

// Builds a path in the "pictures" test output folder. Both the picture files the tests register
// and the rendered PNGs land there, so names have to be distinct.
CString OutPath(const std::string& name)
{
    return CString(dv::testing::TestOutputFolder("pictures") + "/" + name);
}

// An SVG picture of w x h pixels filled with one colour, registered as metafile `id`.
void RegisterSvg(UINT id, double w, double h, const char* fill)
{
    // std::to_string prints a double with six decimals, so a height of 0.01 reaches the file as
    // 0.010000 and isn't lost as 0.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                            std::to_string(h) + "'><rect x='0' y='0' width='" + std::to_string(w) + "' height='" +
                            std::to_string(h) + "' fill='" + fill + "'/></svg>";
    // The file holds SVG text whatever its ending says. The id is part of the name, so registering
    // one id twice overwrites the first file.
    CString path = OutPath("pic" + std::to_string(id) + ".emf");
    QFile f(QString::fromUtf8(path.ToUtf8().c_str()));
    // ASSERT_TRUE returns from this helper only. The calling test records the failure but carries
    // on without the picture being registered.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg.data(), static_cast<qint64>(svg.size()));
    // Closing flushes the data, so the file is complete on disk before its path is registered.
    f.close();
    dv::RegisterModuleResource(kPixoranModule, "emf", id, path);
}

// A null or empty module gives the file the prefix "program". This keeps the bitmaps of two
// modules with the same id, such as 7102, in separate files.
void RegisterBmp(const char* module, UINT id, const QImage& image)
{
    CString path = OutPath(std::string(module && *module ? module : "program") + std::to_string(id) + ".bmp");
    ASSERT_TRUE(image.save(QString::fromUtf8(path.ToUtf8().c_str()), "BMP"));
    dv::RegisterModuleResource(module, RT_BITMAP, id, path);
}

// 3 x 3 pixels: four colours in the top-left 2 x 2, a green last column and last row.
QImage Quadrants()
{
    QImage q(3, 3, QImage::Format_RGB32);
    // Green goes in first and four pixels are then overwritten. The five left, (2,0), (2,1),
    // (0,2), (1,2) and (2,2), are the ones a correct drawing must not show.
    q.fill(qRgb(0, 255, 0));
    q.setPixel(0, 0, qRgb(255, 0, 0));
    q.setPixel(1, 0, qRgb(0, 0, 255));
    q.setPixel(0, 1, qRgb(255, 255, 0));
    q.setPixel(1, 1, qRgb(0, 255, 255));
    return q;
}

QImage Plain(int w, int h, QRgb colour)
{
    QImage q(w, h, QImage::Format_RGB32);
    q.fill(colour);
    return q;
}

constexpr UINT IDD_PICTURES = 9461;
constexpr int IDC_BITMAP = 3001, IDC_EMF = 3002, IDC_MANY = 3003;

// The 20 x 20 unit sizes are placeholders: tests that check geometry or slot drawing first set
// their own rectangle with SetPictureRect.
const dv::DialogTemplate kPictures = {
    IDD_PICTURES, "Pictures", 0, 0, 300, 300, WS_POPUP | WS_CAPTION | WS_VISIBLE, "MS Shell Dlg", 8,
    // The bitmap picture takes over a plain static; the metafile controls are owner-drawn
    // statics in their templates.
    {dv::rc::LTEXT("", IDC_BITMAP, 0, 0, 20, 20), dv::rc::CONTROL("", IDC_EMF, WC_STATIC, SS_OWNERDRAW, 0, 0, 20, 20),
     dv::rc::CONTROL("", IDC_MANY, WC_STATIC, SS_OWNERDRAW, 0, 0, 20, 20)}};
DV_REGISTER_DIALOG_TEMPLATE(kPictures)

class CPicturesDlg : public CDialog {
public:
    CPicturesDlg() : CDialog(IDD_PICTURES) {}
    CBitmapPicture m_bitmap;
    CEMFPicture m_emf;
    CEMFManyPictures m_many;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        // Ties the three template controls to the members. The tests use the members straight
        // after Create, so they rely on this having run by then.
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_BITMAP, m_bitmap);
        DDX_Control(dx, IDC_EMF, m_emf);
        DDX_Control(dx, IDC_MANY, m_many);
    }
};

// Each test gets a new fixture and so a new dialog. Picture ids are not reused between tests,
// which keeps their files and registrations apart.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_dlg is constructed with the fixture, before SetUp, so its constructor runs ahead of
        // this call. The window itself is made only by Create, once the GUI is up.
        EnsureGui();
        ASSERT_TRUE(m_dlg.Create(IDD_PICTURES));
    }
    // Runs even when Create failed in SetUp; in that case only the test body is skipped.
    void TearDown() override { m_dlg.DestroyWindow(); }

    // QRect takes x, y, width, height while SetPictureRect takes left, top, right, bottom: 5, 6,
    // 45, 36 is read back here as QRect(5, 6, 40, 30).
    QRect Geometry(int id) { return dv::test::Control(m_dlg, id)->geometry(); }
    // Masks off the alpha byte, so an opaque red pixel, 0xFFFF0000, compares equal to kRed. The
    // position must lie inside the image.
    static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    CPicturesDlg m_dlg;
};

// Written without alpha to match At. qRgb sets the alpha byte to 0xFF, so its values would never
// equal a masked pixel.
constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00, kCyan = 0x00FFFF, kGreen = 0x00FF00,
               kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST_F(Pictures, BitmapIsStretchedWithoutItsLastRowAndColumnAndFramedInBlack)
{
    RegisterBmp(kPixoranModule, 7101, Quadrants());
    m_dlg.m_bitmap.SetPixoranBitmap(7101);
    // The info reports the whole 3 x 3 bitmap; leaving out the last row and column concerns
    // drawing only.
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapInfo().bmWidth, 3);
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapInfo().bmHeight, 3);
    m_dlg.m_bitmap.SetPictureRect(5, 6, 45, 36); // 40 x 30
    EXPECT_EQ(Geometry(IDC_BITMAP), QRect(5, 6, 40, 30));
    m_dlg.m_bitmap.Invalidate();

    QImage image = dv::RenderWindow(&m_dlg.m_bitmap);
    ASSERT_EQ(image.size(), QSize(40, 30));
    dv::SavePng(image, OutPath("bitmap_picture.png"));
    // The 2 x 2 source spreads over the control: each source pixel covers a 20 x 15 quarter.
    EXPECT_EQ(At(image, 10, 7), kRed);
    // The samples sit near the middle of each quarter, away from the frame and the seams at x = 20
    // and y = 15.
    EXPECT_EQ(At(image, 30, 7), kBlue);
    EXPECT_EQ(At(image, 10, 22), kYellow);
    EXPECT_EQ(At(image, 30, 22), kCyan);
    int green = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) green += At(image, x, y) == kGreen;
    EXPECT_EQ(green, 0) << "the last column and row of the bitmap are left out";
    // The frame: a black one-pixel line on every edge, the pixel inside it is picture.
    struct Edge {
        // x, y is a frame pixel and ix, iy its neighbour inside. The entries at x = 20 and y = 15
        // also pin the seams: column 20 must already be blue, row 15 already yellow.
        int x, y;
        QRgb inside;
        int ix, iy;
    } edges[] = {{0, 0, kRed, 1, 1}, {39, 0, kBlue, 38, 1}, {0, 29, kYellow, 1, 28}, {39, 29, kCyan, 38, 28},
                 {20, 0, kBlue, 20, 1}, {0, 15, kYellow, 1, 15}, {39, 15, kCyan, 38, 15}, {10, 29, kYellow, 10, 28}};
    for (const Edge& e : edges) {
        EXPECT_EQ(At(image, e.x, e.y), kBlack) << e.x << "," << e.y;
        EXPECT_EQ(At(image, e.ix, e.iy), e.inside) << e.ix << "," << e.iy;
    }
}

TEST_F(Pictures, TemplateStaticBecomesOwnerDrawn)
{
    // No picture has been set yet, so binding the control alone must have changed the template's
    // plain text style.
    EXPECT_EQ(m_dlg.m_bitmap.GetStyle() & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
}

TEST_F(Pictures, BitmapLoadersReadTheirOwnModuleAndKeepThePictureOnAMissingId)
{
    // The empty module name stands for the program itself. Both bitmaps share an id but differ in
    // size, so the width, 4 or 6, tells which one was loaded.
    RegisterBmp("", 7102, Plain(4, 4, qRgb(200, 10, 10)));
    RegisterBmp(kPixoranModule, 7102, Plain(6, 5, qRgb(10, 10, 200)));

    m_dlg.m_bitmap.SetBitmap(7102);
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapInfo().bmWidth, 4) << "the program's own bitmap";
    m_dlg.m_bitmap.SetPixoranBitmap(7102);
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapInfo().bmWidth, 6) << "the picture library's bitmap of the same id";
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapInfo().bmHeight, 5);

    // Comparing handles shows that the same bitmap is still held after both loaders fail, which
    // equal sizes alone would not prove.
    HBITMAP held = m_dlg.m_bitmap.GetBitmapHandle();
    m_dlg.m_bitmap.SetPixoranBitmap(7199); // no such picture
    m_dlg.m_bitmap.SetBitmap(7199);
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapHandle(), held);
    EXPECT_EQ(m_dlg.m_bitmap.GetBitmapInfo().bmWidth, 6);
}

TEST_F(Pictures, MetafileControlKeepsTheRatioAtTheAreaTopLeft)
{
    RegisterSvg(7201, 200, 100, "#ff0000");
    ASSERT_TRUE(m_dlg.m_emf.SetPicture(7201));
    EXPECT_DOUBLE_EQ(m_dlg.m_emf.GetAspectRatio(), 2.0);
    // In the third case 101 / 2 truncates to 50 and would seem to fit the height. The area's own
    // ratio, 101 / 50 = 2.02, is above 2 though, so the height decides and the width is 50 * 2 =
    // 100.
    struct Case {
        int left, top, right, bottom;
        QRect expected;
    } cases[] = {
        {10, 20, 310, 320, QRect(10, 20, 300, 150)}, // square area: full width, half height
        {0, 0, 300, 100, QRect(0, 0, 200, 100)},     // wide area: full height
        {7, 3, 108, 53, QRect(7, 3, 100, 50)},       // 101 x 50: width follows the height (100)
        {5, 5, 106, 100, QRect(5, 5, 101, 50)},      // 101 x 95: height 101 / 2 truncated
    };
    for (const Case& c : cases) {
        m_dlg.m_emf.SetPictureRect(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(Geometry(IDC_EMF), c.expected) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
    m_dlg.m_emf.SetPictureRect(10, 20, 310, 320);
    m_dlg.m_emf.Invalidate();
    QImage image = dv::RenderWindow(&m_dlg.m_emf);
    dv::SavePng(image, OutPath("emf_picture.png"));
    EXPECT_EQ(At(image, 150, 75), kRed);
}

TEST_F(Pictures, MissingMetafileLeavesAWhiteControl)
{
    RegisterSvg(7202, 50, 50, "#0000ff");
    // A 1:1 picture fills the 60 x 60 area completely. Drawing it in blue first proves that the
    // white found later comes from the failed load.
    ASSERT_TRUE(m_dlg.m_emf.SetPicture(7202));
    m_dlg.m_emf.SetPictureRect(0, 0, 60, 60);
    m_dlg.m_emf.Invalidate();
    EXPECT_EQ(At(dv::RenderWindow(&m_dlg.m_emf), 30, 30), kBlue);

    // Unlike the bitmap control, which keeps its picture when an id is missing, this one drops the
    // metafile it held.
    EXPECT_FALSE(m_dlg.m_emf.SetPicture(7299));
    EXPECT_EQ(m_dlg.m_emf.GetMetafile(), nullptr);
    m_dlg.m_emf.Invalidate();
    QImage image = dv::RenderWindow(&m_dlg.m_emf);
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) white += At(image, x, y) == kWhite;
    EXPECT_EQ(white, image.width() * image.height());
    // With a ratio of 0 the control gets no width.
    m_dlg.m_emf.SetPictureRect(0, 0, 60, 60);
    // The width follows the height here: 60 * 0 = 0.
    EXPECT_EQ(Geometry(IDC_EMF).width(), 0);
}

TEST(PictureFunctions, LoadAndDrawRefuseWhatIsMissing)
{
    // This is a plain TEST without the fixture, so it has to start the GUI itself.
    EnsureGui();
    EXPECT_EQ(LoadPixoranMetafile(7399), nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Each refusal is tested with the other argument valid: here a real device context without a
    // metafile, further down a real metafile without a device context.
    EXPECT_FALSE(DrawMetafile(&dc, nullptr, CRect(0, 0, 10, 10)));
    RegisterSvg(7301, 10, 10, "#000000");
    HENHMETAFILE m = LoadPixoranMetafile(7301);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(DrawMetafile(nullptr, m, CRect(0, 0, 10, 10)));
    // The caller owns the handle LoadPixoranMetafile returns and has to delete it.
    DeleteEnhMetaFile(m);
}

TEST_F(Pictures, ManyPicturesCentreEachPictureInItsSlot)
{
    RegisterSvg(7401, 200, 100, "#ff0000");
    CEMFManyPictures& many = m_dlg.m_many;
    // A slot is left, top, width and height in percent of the control, numbered in the order
    // added. {50, 0, 50, 100} in a 300 x 300 control starts at x = 150 and measures 150 x 300.
    many.AddPicture({0, 0, 100, 100});
    many.AddPicture({50, 0, 50, 100});
    many.AddPicture({0, 0, 50, 50}); // stays empty
    ASSERT_TRUE(many.SetPicture(0, 7401));
    ASSERT_TRUE(many.SetPicture(1, 7401));
    EXPECT_FALSE(many.SetPicture(3, 7401)) << "no such slot";
    // An empty slot answers 1.0, whereas a loaded picture without a usable height answers 0.0, so
    // the ratio alone does not tell whether a slot is filled.
    EXPECT_DOUBLE_EQ(many.GetSlotAspectRatio(2), 1.0);

    // Worked by hand for a 2:1 picture in a 300 x 300 control.
    struct Case {
        int slot;
        RECT expected;
    } cases[] = {
        {0, {0, 75, 300, 225}},    // 300 x 300 slot: 300 x 150, 75 pixels down
        {1, {150, 112, 300, 187}}, // right half, 150 x 300: 150 x 75, (300 - 75) / 2 = 112 down
    };
    for (const Case& c : cases) {
        RECT r;
        ASSERT_TRUE(many.SlotRect(c.slot, 0, 0, 300, 300, &r));
        EXPECT_EQ(CRect(r), CRect(c.expected)) << "slot " << c.slot;
    }

    many.SetPictureRect(0, 0, 300, 300);
    EXPECT_EQ(Geometry(IDC_MANY), QRect(0, 0, 300, 300)) << "the control takes the rectangle exactly";
    many.Invalidate();
    QImage image = dv::RenderWindow(&many);
    dv::SavePng(image, OutPath("many_pictures.png"));
    // Slot 0 draws its picture from y = 75 to 225, so y = 150 is inside it, while 40 and 260 fall
    // in the bands left white.
    EXPECT_EQ(At(image, 150, 150), kRed);
    EXPECT_EQ(At(image, 150, 40), kWhite) << "above the first picture";
    EXPECT_EQ(At(image, 150, 260), kWhite) << "below it";
}

TEST_F(Pictures, ManySlotWithoutAUsableRatioDrawsNothing)
{
    // A picture whose frame rounds to no height has no aspect ratio: its slot must not be drawn
    // into a rectangle of undefined size.
    RegisterSvg(7402, 200, 0.01, "#ff0000");
    CEMFManyPictures& many = m_dlg.m_many;
    many.AddPicture({0, 0, 100, 100});
    ASSERT_TRUE(many.SetPicture(0, 7402));
    // The metafile did load, so the refusals below come from the ratio and not from a missing
    // picture.
    ASSERT_NE(many.GetSlotMetafile(0), nullptr) << "a picture, only without a height";
    EXPECT_EQ(many.GetSlotAspectRatio(0), 0.0);
    RECT r;
    // r is never initialised, so nothing may be read from it after SlotRect returns false.
    EXPECT_FALSE(many.SlotRect(0, 0, 0, 300, 300, &r));
    many.SetPictureRect(0, 0, 100, 100);
    many.Invalidate();
    QImage image = dv::RenderWindow(&many);
    // The slot spans the whole control, so a picture drawn at any sizeable height would be centred
    // on this pixel.
    EXPECT_EQ(At(image, 50, 50), kWhite);
}

} // namespace
