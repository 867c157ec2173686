#include "powerstage/ModifyDataFigures.h"
#include "powerstage/ModifyDataValues.h"

#include "libs/nimbrel/Nimbrel.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace modify_data {

const COLORREF kBarColor[kGroupCount] = {RGB(237, 28, 36), RGB(255, 201, 14), RGB(181, 230, 29), RGB(34, 177, 76),
                                         RGB(63, 72, 204), RGB(0, 162, 232),  RGB(169, 119, 63)};

const FigureText* Figure::Find(const char* text) const
{
    for (const FigureText& t : texts)
        if (std::strcmp(t.text, text) == 0) return &t;
    return nullptr;
}

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kVoltageBlue = RGB(0, 0, 200);
constexpr int kRowTextHeight = 12;

// Position of the plant type among the five topologies, or -1.
int TopologyIndex(int plantType)
{
    switch (plantType) {
    case kBuck: return 0;
    case kBoost: return 1;
    case kBuckBoost: return 2;
    case kFlyback: return 3;
    case kForward: return 4;
    default: return -1;
    }
}

struct Place {
    const char* text;
    int dx, dy;
    bool right = false;
};

// ---- Schematic ----

// The designators of the power stage: "Vin" and "Vo" first, then the black ones. Each sits beside
// its part of the topology picture, 4 pixels clear of its strokes and of every other text. The
// forward's source stands too close to the transformer for a text between them: its designator
// and value stand left of it.
const std::vector<Place> kStageDesignators[5] = {
    {{"Vin", 99, 77}, {"Vo", 465, 32}, {"D", 207, 98}, {"L", 340, 30}, {"RL", 263, 30}, {"RC", 362, 79}, {"C", 363, 119}},
    {{"Vin", 83, 77}, {"Vo", 465, 32}, {"D", 322, 27}, {"L", 226, 27}, {"RL", 157, 30}, {"RC", 362, 79}, {"C", 363, 119}},
    {{"Vin", 122, 77}, {"Vo", 465, 32}, {"D", 323, 30}, {"L", 255, 119}, {"RL", 255, 79}, {"RC", 362, 79}, {"C", 363, 119}},
    {{"Vin", 50, 77}, {"Vo", 465, 32}, {"D", 324, 30}, {"Cs", 131, 65, true}, {"Rs", 186, 65}, {"RC", 362, 79}, {"C", 363, 119}},
    {{"Vin", 36, 92, true}, {"Vo", 465, 32}, {"D1", 212, 98}, {"D3", 97, 28}, {"D2", 189, 27}, {"L", 340, 30}, {"RL", 263, 30},
     {"RC", 362, 79}, {"C", 363, 119}, {"R", 466, 95}},
};

// The compensator's and the sensor's designators, the same for every plant.
const Place kControlDesignators[] = {{"C3", 259, 193}, {"R2", 231, 259}, {"C2", 284, 260}, {"R1", 389, 222},
                                     {"C1", 448, 222}, {"Ra", 515, 294}, {"Rb", 515, 354}, {"Vref", 307, 365},
                                     {"Ramp", 208, 360}, {"Clk", 161, 383}, {"R11", 407, 307}};

using Field = double SchematicValues::*;

struct ValuePlace {
    Field field;
    const char* unit;
    int dx, dy;
    bool right = false;
};

// The stage's values: the input and output voltage (blue) first, then the black ones. A value
// stands beside or under its designator where the widest value of three digits and a prefix
// ("88.8 mOhms") keeps clear of the strokes and of its neighbours; the capacitor's resistance and
// capacitance stand under their designators, between the capacitor's branch and the load.
const std::vector<ValuePlace> kStageValues[5] = {
    {{&SchematicValues::vin, "V", 112, 106}, {&SchematicValues::vo, "V", 462, 58}, {&SchematicValues::L, "H", 294, 58},
     {&SchematicValues::RL, "Ohms", 253, 74}, {&SchematicValues::C, "F", 371, 134}, {&SchematicValues::Rc, "Ohms", 366, 94}},
    {{&SchematicValues::vin, "V", 90, 106}, {&SchematicValues::vo, "V", 462, 58}, {&SchematicValues::L, "H", 213, 64},
     {&SchematicValues::RL, "Ohms", 136, 61}, {&SchematicValues::C, "F", 371, 134}, {&SchematicValues::Rc, "Ohms", 366, 94}},
    {{&SchematicValues::vin, "V", 128, 106}, {&SchematicValues::vo, "V", 462, 58}, {&SchematicValues::L, "H", 255, 135},
     {&SchematicValues::RL, "Ohms", 255, 95}, {&SchematicValues::C, "F", 371, 134}, {&SchematicValues::Rc, "Ohms", 366, 94}},
    {{&SchematicValues::vin, "V", 58, 96}, {&SchematicValues::vo, "V", 462, 58},
     {&SchematicValues::snubC, "F", 137, 82, true}, {&SchematicValues::snubR, "Ohms", 121, 123},
     {&SchematicValues::C, "F", 371, 134}, {&SchematicValues::Rc, "Ohms", 366, 94}, {&SchematicValues::R, "Ohms", 509, 95}},
    {{&SchematicValues::vin, "V", 36, 108, true}, {&SchematicValues::vo, "V", 462, 58}, {&SchematicValues::L, "H", 294, 58},
     {&SchematicValues::RL, "Ohms", 253, 74}, {&SchematicValues::C, "F", 371, 134}, {&SchematicValues::Rc, "Ohms", 366, 94},
     {&SchematicValues::R, "Ohms", 509, 95}},
};

// R1's and C1's values stand side by side over their branch, under their designators: the loop
// between that branch and R11 is too narrow for both.
const ValuePlace kControlValues[] = {
    {&SchematicValues::Ra, "Ohms", 547, 294}, {&SchematicValues::Rb, "Ohms", 547, 354},
    {&SchematicValues::R11, "Ohms", 403, 341}, {&SchematicValues::R1, "Ohms", 352, 239},
    {&SchematicValues::C1, "F", 432, 239},    {&SchematicValues::R2, "Ohms", 210, 292},
    {&SchematicValues::C2, "F", 292, 297},    {&SchematicValues::C3, "F", 252, 237},
};

// ---- Efficiency ----

using Term = double (*)(const LossesValues&);

struct Bar {
    int dx;
    Term value;
    Group group;
};

double PswCond(const LossesValues& l) { return l.m_PswCond; }
double PswSwitch(const LossesValues& l) { return l.m_PswSwitch; }
double PswGate(const LossesValues& l) { return l.m_PswGate; }
double PdCond(const LossesValues& l) { return l.m_PdCond; }
double PdSwitch(const LossesValues& l) { return l.m_PdSwitch; }
double PLcore(const LossesValues& l) { return l.m_PLcore; }
double PLcopper(const LossesValues& l) { return l.m_PLcopper; }
double PCap(const LossesValues& l) { return l.m_PCap; }
double PDivider(const LossesValues& l) { return l.m_PDivider; }
double PTrCore(const LossesValues& l) { return l.m_PTrCore; }
double PTrCopper(const LossesValues& l) { return l.m_PTrCopper; }
double Snubber(const LossesValues& l) { return l.m_PD4Cond + l.m_PD4Switch + l.m_PSnubR + l.m_PSnubC; }
double DiodesCond(const LossesValues& l) { return l.m_PD3Cond + l.m_PdCond + l.m_PD2Cond; }
double DiodesSwitch(const LossesValues& l) { return l.m_PdSwitch + l.m_PD3Switch + l.m_PD2Switch; }
double Diodes(const LossesValues& l) { return DiodesCond(l) + DiodesSwitch(l); }
double PswTotal(const LossesValues& l) { return l.m_PswTotal; }
double PdTotal(const LossesValues& l) { return l.m_PdTotal; }
double PLTotal(const LossesValues& l) { return l.m_PLTotal; }
double PTrTotal(const LossesValues& l) { return l.m_PTrTotal; }

struct Layout {
    std::vector<Bar> bars;
    int rowEnd;
    int barShift; // the bar's centre right of its texts
    std::vector<std::pair<Term, Group>> pie;
    int pieShift;
};

const Layout kLayouts[5] = {
    {{{58, PswCond, kMosfet}, {97, PswSwitch, kMosfet}, {136, PswGate, kMosfet}, {175, PdCond, kDiode},
      {214, PdSwitch, kDiode}, {253, PLcore, kInductor}, {292, PLcopper, kInductor}, {331, PCap, kCapacitor},
      {370, PDivider, kDivider}},
     397, 2,
     {{PswTotal, kMosfet}, {PdTotal, kDiode}, {PLTotal, kInductor}, {PCap, kCapacitor}, {PDivider, kDivider}}, 0},
    {{{58, PLcore, kInductor}, {97, PLcopper, kInductor}, {136, PswCond, kMosfet}, {175, PswSwitch, kMosfet},
      {214, PswGate, kMosfet}, {253, PdCond, kDiode}, {292, PdSwitch, kDiode}, {331, PCap, kCapacitor},
      {370, PDivider, kDivider}},
     397, 2,
     {{PLTotal, kInductor}, {PswTotal, kMosfet}, {PdTotal, kDiode}, {PCap, kCapacitor}, {PDivider, kDivider}}, 0},
    {{{58, PswCond, kMosfet}, {97, PswSwitch, kMosfet}, {136, PswGate, kMosfet}, {175, PLcore, kInductor},
      {214, PLcopper, kInductor}, {253, PdCond, kDiode}, {292, PdSwitch, kDiode}, {331, PCap, kCapacitor},
      {370, PDivider, kDivider}},
     397, 2,
     {{PswTotal, kMosfet}, {PLTotal, kInductor}, {PdTotal, kDiode}, {PCap, kCapacitor}, {PDivider, kDivider}}, 0},
    {{{29, PswCond, kMosfet}, {68, PswSwitch, kMosfet}, {107, PswGate, kMosfet}, {165, Snubber, kSnubber},
      {224, PLcore, kInductor}, {263, PLcopper, kInductor}, {302, PdCond, kDiode}, {341, PdSwitch, kDiode},
      {380, PCap, kCapacitor}, {419, PDivider, kDivider}},
     446, 0,
     {{PswTotal, kMosfet}, {Snubber, kSnubber}, {PLTotal, kInductor}, {PdTotal, kDiode}, {PCap, kCapacitor},
      {PDivider, kDivider}},
     32},
    {{{29, PswCond, kMosfet}, {68, PswSwitch, kMosfet}, {107, PswGate, kMosfet}, {146, PTrCore, kTransformer},
      {185, PTrCopper, kTransformer}, {224, DiodesCond, kDiode}, {263, DiodesSwitch, kDiode},
      {302, PLcore, kInductor}, {341, PLcopper, kInductor}, {380, PCap, kCapacitor}, {419, PDivider, kDivider}},
     446, 0,
     {{PswTotal, kMosfet}, {PTrTotal, kTransformer}, {Diodes, kDiode}, {PLTotal, kInductor}, {PCap, kCapacitor},
      {PDivider, kDivider}},
     32},
};

struct Breakdown {
    const char* title;
    int dx, valueDx;
    std::vector<std::pair<const char*, Term>> rows;
};

double PD4Cond(const LossesValues& l) { return l.m_PD4Cond; }
double PD4Switch(const LossesValues& l) { return l.m_PD4Switch; }
double PSnubR(const LossesValues& l) { return l.m_PSnubR; }
double PSnubC(const LossesValues& l) { return l.m_PSnubC; }
double PD2Cond(const LossesValues& l) { return l.m_PD2Cond; }
double PD2Switch(const LossesValues& l) { return l.m_PD2Switch; }
double PD3Cond(const LossesValues& l) { return l.m_PD3Cond; }
double PD3Switch(const LossesValues& l) { return l.m_PD3Switch; }

// The values stand right of the longest label ("Capacitance") with a gap.
const Breakdown kSnubberBreakdown = {"Breakdown of snubber losses", 146, 230,
                                     {{"Diode/Cond", PD4Cond}, {"Diode/Swit", PD4Switch},
                                      {"Resistance", PSnubR}, {"Capacitance", PSnubC}}};
const Breakdown kDiodeBreakdown = {"Breakdown of diode losses", 224, 294,
                                   {{"D1/Cond", PdCond}, {"D1/Swit", PdSwitch}, {"D2/Cond", PD2Cond},
                                    {"D2/Swit", PD2Switch}, {"D3/Cond", PD3Cond}, {"D3/Swit", PD3Switch}}};

CString WithUnit(double value, const char* unit) { return NumbToElect3Digits(value) + unit; }

// A share in percent, three significant digits and the blank the engineering texts leave before
// their unit. No SI prefix: a prefixed percentage ("317 m%") reads as the value scaled twice.
CString PercentText(double percent)
{
    if (!(std::fabs(percent) >= 1e-16)) return CString("0");
    CString text;
    text.Format("%.3g ", percent);
    return text;
}

// The pie of the loss groups: each group turns the running angle by its share; the end point lies
// on the circle through the start point, which begins far to the right of the box so that the
// whole-pixel points give the sector's edges precisely. A group too thin to show (under 0.005 rad
// since the last drawn edge, a group of 0 W among them) draws nothing and keeps the start point,
// so that its share goes to the next sector drawn; a sector of the whole turn is the full disc.
void AddPie(Figure& f, const LossesValues& l, const Layout& layout, int x0, int y0)
{
    const int left = x0 + 419 + layout.pieShift, top = y0 + 230;
    const int right = x0 + 491 + layout.pieShift, bottom = y0 + 302;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    double angle = 0, startAngle = 0;
    int xs = 80 * right, ys = cy;
    int row = 0;
    for (const auto& [value, group] : layout.pie) {
        const double share = l.m_PTotal != 0 ? value(l) / l.m_PTotal : 0.0;
        angle += 2 * std::numbers::pi * share;
        if (angle - startAngle > 0.005) {
            const double r = std::hypot(double(xs - cx), double(ys - cy));
            const int xe = cx + static_cast<int>(std::cos(angle) * r);
            const int ye = cy - static_cast<int>(std::sin(angle) * r);
            f.sectors.push_back({left, top, right, bottom, xs, ys, xe, ye, kBarColor[group]});
            xs = xe;
            ys = ye;
            startAngle = angle;
        }
        const int lx = left + 18, ly = y0 + 316 + 16 * row++;
        f.legend.push_back({lx, ly, lx + 12, ly + 12, kBarColor[group]});
        f.texts.push_back({lx + 16, ly, PercentText(share * 100) + "%", kBlack, false, FigureText::kLeft});
    }
}

} // namespace

Figure SchematicFigure(const SchematicValues& v, int x0, int y0)
{
    Figure f;
    const int t = TopologyIndex(v.plantType);
    if (t >= 0) f.pictureId = 600 + t;
    auto place = [&](const Place& p, COLORREF colour) {
        f.texts.push_back({x0 + p.dx, y0 + p.dy, p.text, colour, true, p.right ? FigureText::kRight : FigureText::kLeft});
    };
    if (t >= 0) {
        const auto& stage = kStageDesignators[t];
        for (size_t i = 0; i < stage.size(); ++i) place(stage[i], i < 2 ? kVoltageBlue : kBlack);
    }
    for (const Place& p : kControlDesignators) place(p, kBlack);
    auto value = [&](const ValuePlace& p, COLORREF colour) {
        f.texts.push_back({x0 + p.dx, y0 + p.dy, WithUnit(v.*p.field, p.unit), colour, false,
                           p.right ? FigureText::kRight : FigureText::kLeft});
    };
    if (t >= 0) {
        const auto& stage = kStageValues[t];
        for (size_t i = 0; i < stage.size(); ++i) value(stage[i], i < 2 ? kVoltageBlue : kBlack);
    }
    for (const ValuePlace& p : kControlValues) value(p, kBlack);
    return f;
}

Figure EfficiencyFigure(int plantType, const LossesValues& l, int x0, int y0)
{
    Figure f;
    auto centred = [&](int dx, int dy, const CString& text) {
        f.texts.push_back({x0 + dx, y0 + dy, text, kBlack, false, FigureText::kCentre});
    };
    const int t = TopologyIndex(plantType);
    if (t >= 0) f.pictureId = 700 + t;
    centred(28, 125, WithUnit(l.m_Pin, "W"));
    centred(578, 125, WithUnit(l.m_Pout, "W"));
    centred(28, 144, "100%");
    CString efficiency;
    efficiency.Format("%.1f%%", l.m_Efficiency);
    centred(578, 154, efficiency);
    if (t >= 0) {
        const Layout& layout = kLayouts[t];
        // The rows under the bars are 39 pixels a column: their texts are a size smaller than the
        // rest, so that three digits and a prefix ("77.9 m") leave a clear gap to the next column.
        auto row = [&](int dx, int dy, const CString& text) {
            f.texts.push_back({x0 + dx, y0 + dy, text, kBlack, false, FigureText::kCentre, kRowTextHeight});
        };
        for (const Bar& bar : layout.bars) {
            const double value = bar.value(l);
            row(bar.dx, 352, NumbToElect3Digits(value));
            row(bar.dx, 371, PercentText(l.m_PTotal != 0 ? value * 100 / l.m_PTotal : 0.0));
            // A bar hangs from the top line, 100 pixels for the largest term.
            if (l.m_PMax > 0 && value <= l.m_PMax) {
                const int x = x0 + bar.dx + layout.barShift, top = y0 + 239;
                f.bars.push_back({x - 5, top, x + 5, top + static_cast<int>(value / l.m_PMax * 100),
                                  kBarColor[bar.group]});
            }
        }
        row(layout.rowEnd, 352, "W");
        row(layout.rowEnd, 371, "%");
        const Breakdown* breakdown = plantType == kFlyback ? &kSnubberBreakdown
                                     : plantType == kForward ? &kDiodeBreakdown
                                                             : nullptr;
        if (breakdown) {
            f.texts.push_back({x0 + breakdown->dx, y0 + 421, breakdown->title, kBlack, false, FigureText::kLeft});
            int dy = 438;
            for (const auto& [label, value] : breakdown->rows) {
                f.texts.push_back({x0 + breakdown->dx, y0 + dy, label, kBlack, false, FigureText::kLeft});
                f.texts.push_back({x0 + breakdown->valueDx, y0 + dy, WithUnit(value(l), "W"), kBlack, false,
                                   FigureText::kLeft});
                dy += 17;
            }
        }
    }
    CString caption;
    if (l.m_Pin != 0)
        caption.Format("Losses (%.3g W,  %.3g %%)", l.m_PTotal, l.m_PTotal * 100 / l.m_Pin);
    else
        caption.Format("Losses (%.3g W)", l.m_PTotal);
    centred(221, 391, caption);
    if (t >= 0) AddPie(f, l, kLayouts[t], x0, y0);
    return f;
}

} // namespace modify_data
