// The drawn tabs of "Modify Data" read cleanly: every text written over the schematic and the
// efficiency pictures keeps clear of the picture's strokes, of the bars, pie sectors and legend
// squares, and of every other text, for each of the five power stages, with values as wide as
// the three-digit engineering notation gets.
#include "powerstage/ui/ModifyData.h"

#include "document/CtrolDoc.h"
#include "platform/base/Paths.h"

#include "libs/pixoran/Pixoran.h"
#include "shell/dialogkit/PixsPicture.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Render.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace modify_data;

constexpr int kWidth = 840, kHeight = 640;
constexpr COLORREF kPaper = RGB(255, 255, 255);
// Clearance around the ink of a text: pixels left blank between it and a stroke of the drawing,
// and between it and another text's ink. The values of the inductor and the output capacitor
// ("72.7 uH", "100 uF"; the only ones in micro henries and micro farads) stand beside long
// strokes, where four pixels read as touching them on screen: they keep seven.
constexpr int kToStroke = 4, kToText = 4, kValueToLongStroke = 7;

bool BesideLongStrokes(const CString& text)
{
    const std::string t = text.c_str();
    return t.size() > 3 && (t.compare(t.size() - 3, 3, " uH") == 0 || t.compare(t.size() - 3, 3, " uF") == 0);
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    bool Empty() const { return right < left; }
    Box Grown(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    bool Meets(const Box& o) const
    {
        return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// A white memory bitmap of the dialog's size to draw parts of a figure on.
class Canvas {
public:
    Canvas()
    {
        dv::dialogkittest::EnsureGui();
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, kWidth, kHeight);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, kWidth, kHeight, kPaper);
    }
    ~Canvas() { m_dc.SelectObject(m_old); }
    CDC& Dc() { return m_dc; }
    QImage Image() { return dv::BitmapImage(m_bitmap).convertToFormat(QImage::Format_RGB32); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

bool Ink(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; }

Box InkBox(const QImage& image)
{
    Box b{kWidth, kHeight, -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Ink(image, x, y)) b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
    return b;
}

// Pixels of the drawing's ink inside a box.
int InkIn(const QImage& image, const Box& box)
{
    int n = 0;
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, image.height() - 1); ++y)
        for (int x = std::max(box.left, 0); x <= std::min(box.right, image.width() - 1); ++x) n += Ink(image, x, y);
    return n;
}

// Checks one figure: its picture, bars, sectors and legend drawn without the texts are the strokes;
// each text is drawn alone to find its ink. Writes the whole figure as a PNG to look at.
void CheckReadsCleanly(const Figure& figure, const std::string& name)
{
    SCOPED_TRACE(name);
    Canvas strokes;
    if (figure.pictureId) {
        const CBmpPixs* picture = getBMPPixs(figure.pictureId, 0, 0);
        ASSERT_NE(picture, nullptr) << figure.pictureId;
        DrawPixsPicture(strokes.Dc(), picture, kOriginX, kOriginY);
    }
    Figure shapes = figure;
    shapes.texts.clear();
    CModifyData::DrawFigure(strokes.Dc(), shapes);
    const QImage drawing = strokes.Image();

    std::vector<Box> boxes;
    for (const FigureText& t : figure.texts) {
        Canvas alone;
        Figure one;
        one.texts = {t};
        CModifyData::DrawFigure(alone.Dc(), one);
        const Box ink = InkBox(alone.Image());
        SCOPED_TRACE(std::string("\"") + t.text.c_str() + "\"");
        ASSERT_FALSE(ink.Empty());
        const int clearance = BesideLongStrokes(t.text) ? kValueToLongStroke : kToStroke;
        EXPECT_EQ(InkIn(drawing, ink.Grown(clearance)), 0) << "over the drawing near (" << ink.left << ", " << ink.top << ")";
        boxes.push_back(ink);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].Grown(kToText / 2).Meets(boxes[j].Grown(kToText / 2)))
                << "\"" << figure.texts[i].text.c_str() << "\" touches \"" << figure.texts[j].text.c_str() << "\"";

    Canvas whole;
    if (figure.pictureId) DrawPixsPicture(whole.Dc(), getBMPPixs(figure.pictureId, 0, 0), kOriginX, kOriginY);
    CModifyData::DrawFigure(whole.Dc(), figure);
    dv::SavePng(whole.Image(), CString((dv::testing::TestOutputFolder("modify-data") + "/layout-" + name + ".png").c_str()));
}

const struct {
    int type;
    const char* name;
} kStages[] = {{kBuck, "buck"}, {kBoost, "boost"}, {kBuckBoost, "buck-boost"}, {kFlyback, "flyback"}, {kForward, "forward"}};

// The schematic's values in the order vin, vo, L, RL, C, Rc, R, snubC, snubR, Ra, Rb, R11, R1, C1,
// R2, C2, C3.
using ValueRow = std::array<double, 17>;

SchematicValues Schematic(int type, const ValueRow& row)
{
    SchematicValues v;
    v.plantType = type;
    double* fields[] = {&v.vin, &v.vo,  &v.L,  &v.RL,  &v.C,  &v.Rc, &v.R,  &v.snubC, &v.snubR,
                        &v.Ra,  &v.Rb,  &v.R11, &v.R1, &v.C1, &v.R2, &v.C2, &v.C3};
    for (size_t i = 0; i < row.size(); ++i) *fields[i] = row[i];
    return v;
}

// Values of the widest texts each place can get: three digits and a point before the widest prefix
// the quantity takes ("88.8 mOhms", "88.8 uH").
const ValueRow kWidest = {888,    88.8,   88.8e-6, 88.8e-3, 88.8e-6, 88.8e-3, 88.8,    88.8e-9, 88.8e3,
                          88.8e3, 88.8e3, 88.8e3,  88.8e3,  88.8e-9, 88.8e3,  88.8e-9, 88.8e-12};
// The values the report met: "52.5 V" over the source, "72.7 uH" over RC, "2.22 nF" over C1.
const ValueRow kReported = {52.5,   24,    72.7e-6, 15e-3,   22e-6,  250e-3, 11.5,   2.22e-9, 47.5e3,
                            12.9e3, 1.5e3, 12.9e3,  715,     2.22e-9, 25.5e3, 6.2e-9, 120e-12};

// Every loss term 77.9 mW (each share a two-digit percentage), and one of a few milliwatts: the
// row of values that ran together as "77.9 m45.2 m5.62 m".
LossesValues WideLosses()
{
    LossesValues l;
    double* terms[] = {&l.m_PswCond, &l.m_PswSwitch, &l.m_PswGate, &l.m_PdCond,   &l.m_PdSwitch,
                       &l.m_PLcore,  &l.m_PLcopper,  &l.m_PCap,    &l.m_PDivider, &l.m_PD4Cond,
                       &l.m_PD4Switch, &l.m_PSnubR, &l.m_PSnubC, &l.m_PD3Cond, &l.m_PD3Switch,
                       &l.m_PD2Cond, &l.m_PD2Switch, &l.m_PTrCore, &l.m_PTrCopper};
    for (double* t : terms) *t = 77.9e-3;
    l.m_PswSwitch = 45.2e-3;
    l.m_PswGate = 5.62e-3;
    l.m_PswTotal = l.m_PswCond + l.m_PswSwitch + l.m_PswGate;
    l.m_PdTotal = l.m_PdCond + l.m_PdSwitch;
    l.m_PLTotal = l.m_PLcore + l.m_PLcopper;
    l.m_PTrTotal = l.m_PTrCore + l.m_PTrCopper;
    l.m_PTotal = 0;
    for (double* t : terms) l.m_PTotal += *t;
    l.m_PMax = 3 * 77.9e-3; // the forward's diode sums, so that every bar is drawn
    l.m_Pin = 88.8;
    l.m_Pout = l.m_Pin - l.m_PTotal;
    l.m_Efficiency = 100 * l.m_Pout / l.m_Pin;
    return l;
}

TEST(ModifyDataLayout, SchematicValuesKeepClearOfTheDrawingAndOfEachOther)
{
    for (const auto& stage : kStages) {
        CheckReadsCleanly(SchematicFigure(Schematic(stage.type, kWidest)), std::string("schematic-widest-") + stage.name);
        CheckReadsCleanly(SchematicFigure(Schematic(stage.type, kReported)), std::string("schematic-") + stage.name);
    }
}

TEST(ModifyDataLayout, TheSamplesSchematicsKeepClearOfTheDrawingAndOfEachOther)
{
    // The complete designs the program ships, with the values their dialogs show ("4.99 kOhms"
    // beside "60.5 nF", "72.7 uH" over RC).
    dv::dialogkittest::EnsureGui();
    for (const char* name : {"buck", "boost", "buck-boost", "flyback", "forward"}) {
        CCtrolDoc doc;
        const CString path = dv::InstalledDataFolder() + "/examples/Complete design " + name + ".tro";
        ASSERT_TRUE(doc.OnOpenDocument(path)) << name;
        CModifyData dlg(&doc);
        CheckReadsCleanly(SchematicFigure(dlg.SchematicInputs()), std::string("schematic-sample-") + name);
    }
}

TEST(ModifyDataLayout, EfficiencyValuesKeepClearOfTheDrawingAndOfEachOther)
{
    for (const auto& stage : kStages) CheckReadsCleanly(EfficiencyFigure(stage.type, WideLosses()), std::string("efficiency-") + stage.name);
}

} // namespace
