// The drawings the library holds: every picture loads as the program loads it, has its size, is
// drawn (not blank), fits a button picture's rules, differs from the pictures of other subjects,
// and is what the generator makes today.
#include "libs/pixoran/Pixoran.h"
#include "tests/TestOutput.h"
#include "tests/helpers/SingleLineDiagramLook.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Frame {
    int w, h;
};

// The size of every bitmap, by the button or area that shows it.
const std::map<UINT, Frame>& BitmapSizes()
{
    static const std::map<UINT, Frame> sizes = [] {
        struct Class {
            Frame f;
            std::vector<std::pair<UINT, UINT>> runs;
        };
        const Class classes[] = {
            {{224, 105}, {{6003, 6005}, {6007, 6014}, {6018, 6019}, {6021, 6021}, {6080, 6082}, {6084, 6085}, {6136, 6137},
                          {6144, 6144}, {6146, 6146}, {6149, 6153}, {6185, 6186}, {6188, 6188}, {6196, 6197}}},
            {{227, 111}, {{6020, 6020}, {6064, 6079}, {6119, 6122}, {6132, 6135}, {6158, 6158}, {6161, 6161}, {6164, 6164},
                          {6167, 6167}, {6189, 6189}, {6193, 6193}}},
            {{185, 105}, {{6028, 6059}, {6061, 6061}, {6111, 6118}, {6123, 6130}, {6141, 6142}, {6157, 6157}, {6159, 6160},
                          {6163, 6163}, {6165, 6166}, {6181, 6182}, {6190, 6192}, {6194, 6194}}},
            {{65, 72}, {{6060, 6060}, {6087, 6090}, {6092, 6096}, {6098, 6098}, {6107, 6108}, {6140, 6140}, {6148, 6148},
                        {6155, 6155}, {6183, 6184}, {6195, 6195}}},
            {{159, 111}, {{6099, 6102}, {6104, 6105}}},
            {{159, 105}, {{6138, 6139}}},
            {{400, 200}, {{6156, 6156}, {6162, 6162}, {6187, 6187}}},
            {{240, 135}, {{6154, 6154}}},
            {{197, 152}, {{6147, 6147}}},
            {{620, 420}, {{6169, 6173}, {6176, 6180}}},
        };
        std::map<UINT, Frame> m;
        for (const Class& c : classes)
            for (auto [first, last] : c.runs)
                for (UINT id = first; id <= last; ++id) m[id] = c.f;
        return m;
    }();
    return sizes;
}

// The frame of every metafile, by the code range of the block that shows it.
Frame MetafileFrame(int code)
{
    if (code == 1) return {600, 400};
    if (code == 10) return {480, 240};
    if (code <= 104) return {720, 240};
    if (code <= 206) return {600, 200};
    if (code <= 342) return {600, 400};
    if (code <= 410) return {480, 360};
    if (code <= 516) return {640, 160};
    if (code <= 766) return {540, 200};
    if (code <= 806) return {480, 180};
    return {600, 240};
}

// Ids that share one drawing because they share one subject: the no-picture mark and the held
// ids no block reaches, which show their family's generic picture.
std::set<std::set<UINT>> SharedDrawings()
{
    std::set<UINT> control, current, voltage;
    for (int code = 301; code <= 318; ++code) control.insert(GetEmfID(code));
    for (int code : {603, 604, 605, 606, 607, 670, 671}) current.insert(GetEmfID(code));
    for (int code = 701; code <= 707; ++code) voltage.insert(GetEmfID(code));
    return {{6060, 6155, 6195}, control, current, voltage};
}

QImage Pixels(HBITMAP handle)
{
    CBitmap* bitmap = CBitmap::FromHandle(handle);
    BITMAP info{};
    bitmap->GetBitmap(&info);
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight * 4);
    bitmap->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    QImage image(info.bmWidth, info.bmHeight, QImage::Format_RGB32);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) {
            const BYTE* p = bits.data() + (static_cast<size_t>(y) * info.bmWidth + x) * 4;
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return image;
}

double InkedShare(const QImage& image)
{
    long inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
    return static_cast<double>(inked) / (static_cast<double>(image.width()) * image.height());
}

QByteArray Digest(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    return hash.result();
}

// A metafile of the library played at its frame into a white bitmap.
QImage RenderMetafile(UINT id, Frame* frame)
{
    HMODULE module = GetModuleHandle("Pixoran");
    HRSRC found = module ? FindResource(module, MAKEINTRESOURCE(id), "emf") : nullptr;
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes) return {};
    HENHMETAFILE mf = SetEnhMetaFileBits(SizeofResource(module, found), static_cast<const BYTE*>(bytes));
    if (!mf) return {};
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(mf, sizeof(header), &header);
    frame->w = header.rclBounds.right - header.rclBounds.left + 1; // bounds are inclusive
    frame->h = header.rclBounds.bottom - header.rclBounds.top + 1;
    CBitmap bitmap;
    bitmap.CreateBitmap(frame->w, frame->h, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, frame->w, frame->h, RGB(255, 255, 255));
    RECT r{0, 0, frame->w, frame->h};
    PlayEnhMetaFile(&dc, mf, &r);
    dc.SelectObject(old);
    DeleteEnhMetaFile(mf);
    return Pixels(static_cast<HBITMAP>(bitmap));
}

TEST(Drawings, EveryBitmapLoadsAtItsSizeDrawnAndFitForAButton)
{
    HMODULE module = GetModuleHandle("Pixoran");
    ASSERT_NE(module, nullptr);
    const std::set<std::set<UINT>> shared = SharedDrawings();
    std::map<QByteArray, UINT> seen;
    EXPECT_EQ(BitmapSizes().size(), pixoran::HeldBitmapIds().size());
    for (UINT id : pixoran::HeldBitmapIds()) {
        auto handle = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        if (!handle) {
            ADD_FAILURE() << id << " does not load";
            continue;
        }
        const QImage image = Pixels(handle);
        DeleteObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(handle)));
        auto size = BitmapSizes().find(id);
        ASSERT_NE(size, BitmapSizes().end()) << id;
        EXPECT_EQ(image.width(), size->second.w) << id;
        EXPECT_EQ(image.height(), size->second.h) << id;
        EXPECT_GE(InkedShare(image), 0.03) << id;
        const int w = image.width(), h = image.height();
        bool edgeWhite = true, faceGrey = false;
        for (int x = 0; x < w; ++x) edgeWhite = edgeWhite && (image.pixel(x, h - 1) & 0xFFFFFF) == 0xFFFFFF;
        for (int y = 0; y < h; ++y) edgeWhite = edgeWhite && (image.pixel(w - 1, y) & 0xFFFFFF) == 0xFFFFFF;
        for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            edgeWhite = edgeWhite && (image.pixel(corner) & 0xFFFFFF) == 0xFFFFFF;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = image.pixel(x, y);
                const int g = qRed(c);
                faceGrey = faceGrey || (g == qGreen(c) && g == qBlue(c) && (g == 128 || g == 192 || g == 223));
            }
        EXPECT_TRUE(edgeWhite) << id << ": corners, last row and last column must be white";
        EXPECT_FALSE(faceGrey) << id << " holds a grey that buttons turn into a face colour";
        auto [it, fresh] = seen.emplace(Digest(image), id);
        if (!fresh) {
            bool allowed = false;
            for (const std::set<UINT>& group : shared) allowed = allowed || (group.count(id) && group.count(it->second));
            EXPECT_TRUE(allowed) << id << " has the same pixels as " << it->second;
        }
    }
}

TEST(Drawings, EveryMetafileLoadsAtItsFrameAndIsDrawn)
{
    const std::set<std::set<UINT>> shared = SharedDrawings();
    std::map<QByteArray, UINT> seen;
    int reached = 0;
    for (int code = 0; code <= 1000; ++code) {
        const UINT id = GetEmfID(code);
        if (!id) continue;
        ++reached;
        Frame frame{};
        const QImage image = RenderMetafile(id, &frame);
        if (image.isNull()) {
            ADD_FAILURE() << "metafile " << id << " of code " << code << " does not load";
            continue;
        }
        const Frame expected = MetafileFrame(code);
        EXPECT_EQ(frame.w, expected.w) << id;
        EXPECT_EQ(frame.h, expected.h) << id;
        EXPECT_GE(InkedShare(image), 0.03) << id;
        auto [it, fresh] = seen.emplace(Digest(image), id);
        if (!fresh) {
            bool allowed = false;
            for (const std::set<UINT>& group : shared) allowed = allowed || (group.count(id) && group.count(it->second));
            EXPECT_TRUE(allowed) << id << " draws the same as " << it->second;
        }
    }
    EXPECT_EQ(reached, 219);
}

// The three-phase power stages (codes 201 to 206): the grid source's lower lead and those of the
// filter's shunt branches end in a ground, not in nothing, and the three-phase line goes into the
// bridge as the one line it is, no conductors fanned across the bridge's legs. The bridge is the widest block of the block fill
// (232, 238, 250); the columns just before its frame (a drawing's unit is two pixels or more
// here) hold the line alone.
TEST(Drawings, ThePowerStageIsGroundedAndItsLineMeetsTheBridgeWithoutCrossings)
{
    const QRgb fill = qRgb(232, 238, 250);
    for (int code = 201; code <= 206; ++code) {
        SCOPED_TRACE(code);
        Frame frame{};
        const QImage image = RenderMetafile(GetEmfID(code), &frame);
        ASSERT_FALSE(image.isNull());
        const auto ink = [&](int x, int y) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            return c != 0xFFFFFF && c != (fill & 0xFFFFFF);
        };
        // The bridge: the widest run of fill columns.
        int bestLeft = -1, bestWidth = 0, left = -1;
        for (int x = 0; x <= image.width(); ++x) {
            bool filled = false;
            for (int y = 0; x < image.width() && y < image.height() && !filled; ++y)
                filled = (image.pixel(x, y) & 0xFFFFFF) == (fill & 0xFFFFFF);
            if (filled && left < 0) left = x;
            if (!filled && left >= 0) {
                if (x - left > bestWidth) bestWidth = x - left, bestLeft = left;
                left = -1;
            }
        }
        ASSERT_GE(bestWidth, 30) << "no bridge block";
        // The grounds, left of the bridge in the bottom 40 rows: the bars of ink at least 9 wide that
        // a row holds side by side, the source's and one under each shunt branch of the filter
        // (none in the L filter, C_f in the LCL one, C_f and R_d C_d with passive damping).
        const int branches = (code - 201) % 3;
        int grounds = 0;
        for (int y = image.height() - 40; y < image.height(); ++y) {
            int bars = 0, run = 0;
            for (int x = 0; x <= bestLeft; ++x) {
                if (x < bestLeft && ink(x, y)) {
                    ++run;
                    continue;
                }
                if (run >= 9) ++bars;
                run = 0;
            }
            grounds = std::max(grounds, bars);
        }
        EXPECT_EQ(grounds, 1 + branches) << "a lead ends in nothing";
        int top = image.height(), bottom = -1;
        for (int x = bestLeft - 12; x <= bestLeft - 6; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (ink(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GE(bottom, top) << "nothing goes into the bridge";
        EXPECT_LE(bottom - top, 3) << "ink from row " << top << " to " << bottom << " before the bridge";
    }
}

// The single-line diagrams (codes 101 to 104): the DC rails end at the load, and the red v_dc sense
// wire goes round the load's right side to the control without crossing a rail.
TEST(Drawings, TheSingleLineDiagramsSenseWireCrossesNoRailAndTheRailsEndAtTheLoad)
{
    for (int code = 101; code <= 104; ++code) {
        SCOPED_TRACE(code);
        Frame frame{};
        const QImage image = RenderMetafile(GetEmfID(code), &frame);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(dv::testing::SingleLineDiagramFaults(image), std::vector<std::string>{});
    }
}

#ifdef DV_MAKE_PICTURES
// Every label of the picture library, as the generator reports it: wholly inside its picture (the
// last row and column stay white), clear of every other label by a pixel, and readable: letters
// at least 10 pixels high, lowered parts (the "o" of v_o) at least 9. Cut at an edge, run into
// another name or a few pixels high, a name reads as something else or as nothing.
TEST(Drawings, EveryLabelStandsWholeApartAndReadable)
{
    const std::string out = dv::testing::TestOutputFolder("labels");
    const std::string report = out + "/labels.tsv";
    const std::string command = std::string(DV_MAKE_PICTURES) + " '" + out + "' --labels '" + report + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QFile file(QString::fromStdString(report));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << report;
    std::map<UINT, std::vector<std::string>> byPicture;
    int count = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> f = file.readLine().trimmed().split('\t');
        ASSERT_EQ(f.size(), 11) << "a line of the report";
        int v[10];
        for (int i = 0; i < 10; ++i) v[i] = f[i].toInt();
        const UINT id = static_cast<UINT>(v[0]);
        const int width = v[1], height = v[2], left = v[3], top = v[4], right = v[5], bottom = v[6];
        const std::string text = f[10].toStdString();
        byPicture[id].push_back(text);
        ++count;
        SCOPED_TRACE(std::to_string(id) + " \"" + text + "\"");
        EXPECT_TRUE(left >= 0 && top >= 0 && right <= width - 1 && bottom <= height - 1)
            << "ink " << left << "," << top << " to " << right << "," << bottom << " in " << width << " x " << height;
        if (v[9] >= 0 && static_cast<size_t>(v[9]) < byPicture[id].size())
            ADD_FAILURE() << "runs into \"" << byPicture[id][static_cast<size_t>(v[9])] << "\"";
        EXPECT_GE(v[7], 10) << "letters";
        if (v[8] != 0) {
            EXPECT_GE(v[8], 9) << "lowered letters";
        }
    }
    // Every picture of the library that has names reports them.
    EXPECT_GT(count, 3000);
    EXPECT_GT(byPicture.size(), 300u);
}
#endif

TEST(Drawings, EveryBitmapALookupReachesFillsTheSharedPicture)
{
    std::set<UINT> done;
    for (int code = -1; code <= 1000; ++code)
        for (int flag : {0, 1})
            for (int type : {0, 1, 2})
                for (int variant : {0, 1})
                    for (int multiplier : {0, 62}) {
                        const UINT id = pixoran::BitmapIdOf(code, flag, type, variant, multiplier);
                        if (!done.insert(id).second) continue;
                        const CBmpPixs* p = getBMPPixs(code, flag, type, variant, multiplier);
                        const Frame f = BitmapSizes().at(id);
                        EXPECT_EQ(p->m_bm.bmWidth, f.w) << id;
                        EXPECT_EQ(p->m_nCount, 4 * f.w * f.h) << id;
                    }
    EXPECT_GT(done.size(), 150u);
}

#ifdef DV_MAKE_PICTURES
// Pictures in the source tree that no longer match the generator mean a drawing was changed and
// the pictures were not made again (scripts/make-pictures.sh).
TEST(Drawings, RegeneratingGivesTheCommittedPictures)
{
    const std::string out = dv::testing::TestOutputFolder("regenerated");
    const std::string command = std::string(DV_MAKE_PICTURES) + " '" + out + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string committed = pixoran::PictureFolder().ToUtf8();
    int compared = 0;
    for (UINT id : pixoran::HeldBitmapIds()) {
        const std::string name = "/bmp/" + std::to_string(id) + ".png";
        const QImage fresh(QString::fromStdString(out + "/pixoran" + name)), kept(QString::fromStdString(committed + name));
        EXPECT_FALSE(fresh.isNull()) << name;
        EXPECT_TRUE(fresh.convertToFormat(QImage::Format_RGB32) == kept.convertToFormat(QImage::Format_RGB32)) << name;
        ++compared;
    }
    for (UINT id : pixoran::HeldMetafileIds()) {
        const std::string name = "/emf/" + std::to_string(id) + ".svg";
        QFile fresh(QString::fromStdString(out + "/pixoran" + name)), kept(QString::fromStdString(committed + name));
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly)) << name;
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(fresh.readAll() == kept.readAll()) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 388);
}
#endif

} // namespace
