// Every single-phase design family against its circuit: for each plant and each compensator its
// combination table offers, a grid of design points asked the way the method panel and its map ask
// them, each answer held against the loop written apart from the circuit
// (tests/helpers/SinglePhaseLoopModels.h): an accepted design is stable there and the status bar
// shows its crossing and margins; a refused point is one that no compensator of the kind reaches
// with a stable loop crossing there with that margin; the map shades exactly the refused points.
#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "loopdesign/KeptDesign.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/helpers/SinglePhaseLoopModels.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace dv::testing::circuit;
using dv::testing::DefaultPlant;
using dv::testing::Vec;
namespace sampled = dv::testing::sampled;

// ---- The program, asked as its method panel asks it ----------------------------------------------

// What the program answers for a design point: whether the design takes it, what the status bar
// then shows (the crossing of least margin and the gain margin nearest 0 dB; none where it shows
// none, an unbounded gain margin as none) and whether the solution map shades the point.
struct ProgramAnswer {
    bool accepted = false;
    std::optional<double> fc, phM, gm;
    bool shaded = false;
};

// The one place the sweep meets the program. A point is designed as the panel's Apply and a pick
// on its map design it: the design point into the record of the loop on the panel, the document's
// design of a single loop or of both loops (inner first when the panel is on the inner loop); a
// design that fails leaves the records as they were. The map is the panel's: the document's
// phase-margin bands over 100 columns (read between columns in log f, as it is drawn) and the
// shaded strips the panel adds, below the lowest phase margin and beyond the switching frequency
// (beyond the inner loop's crossing for an outer loop).
class ProgramPanel {
public:
    ProgramPanel(CCtrolDoc& doc, int loop) : doc_(doc), loop_(loop) {}

    ProgramAnswer DesignAt(double fc, double phM)
    {
        CDocDat& record = Record();
        const KeptDesign outer(doc_.m_outerRecord), inner(doc_.m_innerRecord);
        record.m_dat.setFc(fc);
        record.m_dat.setPhM(phM);
        record.m_values.noSolution = 0;
        const bool two = doc_.m_designType == CCtrolDoc::kDesignDoubleLoop || doc_.m_designType == CCtrolDoc::kDesignPfc;
        const int result = two ? doc_.CalcDoubleLoop(0, 0, 0, loop_) : doc_.CalcSingleLoop(0, 0);
        ProgramAnswer a;
        a.accepted = result != 0;
        if (!a.accepted) {
            outer.PutBack(doc_.m_outerRecord);
            inner.PutBack(doc_.m_innerRecord);
        }
        doc_.m_activeLoop = loop_;
        doc_.UpdateStatusBar(TRUE);
        if (GetStatusFc() != kStatusNoValue) a.fc = GetStatusFc();
        if (GetStatusPhM() != kStatusNoValue) a.phM = GetStatusPhM();
        if (GetStatusGM() != kStatusNoValue && std::isfinite(GetStatusGM())) a.gm = GetStatusGM();
        a.shaded = Shaded(fc, phM);
        return a;
    }

    // The loop gain the program works with at f, for the messages of a check that fails.
    Complex LoopGainAt(double f)
    {
        const Complex s(0, 2 * kPi * f);
        return Record().GetPlant()->EvaluateKind(CPlant::kLoopGain, s, &doc_.m_outerRecord, &doc_.m_innerRecord);
    }

    // Why the program refused the last point, in the words of the record that refused it.
    std::string Refusal() const
    {
        const CString& why = doc_.m_innerRecord.DesignRefusal().IsEmpty() ? doc_.m_outerRecord.DesignRefusal()
                                                                          : doc_.m_innerRecord.DesignRefusal();
        return why.c_str();
    }

    // The map's band at f: lowest and highest phase margin a design reaches.
    std::pair<double, double> Band(double f)
    {
        OpenMap();
        const size_t i = std::clamp<size_t>(std::upper_bound(f_.begin(), f_.end(), f) - f_.begin(), 1, f_.size() - 1);
        const double t = std::log(f / f_[i - 1]) / std::log(f_[i] / f_[i - 1]);
        return {low_[i - 1] + t * (low_[i] - low_[i - 1]), high_[i - 1] + t * (high_[i] - high_[i - 1])};
    }

    // Whether f lies between a column with a band and one without: the map cannot tell where
    // between them the band ends (what is drawn there joins the band to the empty column's marks).
    bool BandEndsBeside(double f)
    {
        OpenMap();
        const size_t i = std::clamp<size_t>(std::upper_bound(f_.begin(), f_.end(), f) - f_.begin(), 1, f_.size() - 1);
        return (high_[i - 1] > low_[i - 1]) != (high_[i] > low_[i]);
    }

    bool Shaded(double f, double phM)
    {
        OpenMap();
        const auto [low, high] = Band(f);
        return phM < low || phM > high || phM < Record().m_dat.PhMmin || f > strip_;
    }

private:
    CDocDat& Record() { return loop_ == 1 ? doc_.m_innerRecord : doc_.m_outerRecord; }

    void OpenMap()
    {
        if (!f_.empty()) return;
        constexpr int kColumns = 100;
        f_.assign(kColumns, 0), low_.assign(kColumns, 0), high_.assign(kColumns, 0);
        std::vector<double> extra(kColumns);
        doc_.m_methodBoxLoop = loop_;
        const int type = Record().m_compensator.m_type;
        EXPECT_EQ(doc_.CalcRegulatorResponse(kColumns, f_.data(), low_.data(), high_.data(), extra.data(), type), 1);
        const bool outerOfTwo = loop_ == 0 && (doc_.m_designType == CCtrolDoc::kDesignDoubleLoop ||
                                               doc_.m_designType == CCtrolDoc::kDesignPfc);
        strip_ = outerOfTwo ? doc_.m_innerRecord.m_dat.getFc() : Record().GetPlant()->GetFsw();
    }

    CCtrolDoc& doc_;
    int loop_;
    std::vector<double> f_, low_, high_;
    double strip_ = 0;
};

// ---- The circuits the designs are made for ---------------------------------------------------

// The hardware around each plant, given here and handed to the program's elements and to the
// models alike: a divider to 2.5 V, a current sensor of about 1 V at the operating current, an
// isolated sensor with a 20 kHz pole for the isolated plants' outer loops, a Hall sensor with a
// 200 kHz pole inside the PFC, carriers that span the whole switching period.
constexpr double kR11 = 10e3;
constexpr double kVref = 2.5;
constexpr double kCarrierVp = 2.8, kCarrierVv = 1.0;     // 1.8 V: Fm = 1/1.8
constexpr double kPfcCarrierVp = 6.4, kPfcCarrierVv = 1.0; // 5.4 V
constexpr double kIsolatedBandwidth = 20e3;
constexpr double kHallBandwidth = 200e3;

enum class Kind { kSingle, kPeak, kInner, kOuter, kPfcInner, kPfcOuter, kDigital };

struct Combination {
    Kind kind;
    int compensator;     // the swept loop's compensator
    int other = 0;       // the other loop's
    double fsRatio = 0;  // a digital compensator's sampling frequency over the switching frequency
    int multiplier = 61; // a PFC's
    // A peak-current design's input voltage and output power where they differ from the plant's
    // defaults (0: the defaults): light loads, where the inductor current stops at zero.
    double Vin = 0, Po = 0;
};

Topology TopologyOf(int plant)
{
    switch (plant) {
    case 5: case 7: case 8: case 41: case 42: case 52: case 53: case 81: return Topology::kBoost;
    case 9: case 10: case 11: case 43: case 82: return Topology::kBuckBoost;
    case 12: case 13: case 45: case 83: return Topology::kFlyback;
    case 32: case 33: case 46: case 84: return Topology::kForward;
    default: return Topology::kBuck;
    }
}

// The current a current-sensed plant's loop senses: the diode's for the diode-sensed plants.
StageOutput SensedCurrentOf(int plant)
{
    switch (plant) {
    case 8: case 11: case 13: case 42: case 45: return kID;
    default: return kIL;
    }
}

bool SensesVoltage(int plant) { return plant == 3 || plant == 5 || plant == 9 || plant == 12 || plant == 32; }
bool Isolated(int plant) { return TopologyOf(plant) == Topology::kFlyback || TopologyOf(plant) == Topology::kForward; }

StageValues StageValuesOf(const CPlant& p)
{
    StageValues v;
    v.topology = TopologyOf(p.m_type);
    v.Vin = p.m_Vin, v.Vo = p.m_Vo, v.D = p.m_D, v.IL = p.m_IL;
    v.L = p.m_L, v.RL = p.m_RL, v.C = p.m_C, v.Rc = p.m_Rc, v.n = p.m_Nt;
    v.loadConductance = 1 / p.m_R;
    return v;
}

// The PFC's boost at its line angle: the rectified line's value there at the input, the output's
// power drawn from it, a resistive load or one of constant power.
StageValues PfcStageValuesOf(const CPlant& p)
{
    StageValues v;
    v.topology = Topology::kBoost;
    const double vg = std::sqrt(2.0) * p.m_Vin * std::sin(p.m_lineAngle / kDeg);
    v.Vin = vg, v.Vo = p.m_Vo, v.D = 1 - vg / p.m_Vo, v.IL = p.m_Po / vg;
    v.L = p.m_L, v.RL = p.m_RL, v.C = p.m_C, v.Rc = p.m_Rc;
    const double R = p.m_Vo * p.m_Vo / p.m_Po;
    v.loadConductance = p.m_type == 53 ? -1 / R : 1 / R;
    return v;
}

double CurrentSensorGain(double current) { return 1 / std::max(current, 1e-3); }

void SetCurrentSensor(CMetaFunci& e, double k)
{
    const double p[1] = {k};
    e.SetParameters(20, 0, 1, p);
}
void SetIsolatedSensor(CMetaFunci& e, double k)
{
    const double p[3] = {k, kVref, kIsolatedBandwidth};
    e.SetParameters(50, 0, 3, p);
}
void SetHallSensor(CMetaFunci& e, double k)
{
    const double p[2] = {k, kHallBandwidth};
    e.SetParameters(21, 0, 2, p);
}

Network NetworkOfType(int type)
{
    switch (type) {
    case 4: return Network::kType3;
    case 17: return Network::kType2;
    case 30: return Network::kPiAnalog;
    case 31: return Network::kSinglePole;
    default: return Network::kPiParameters;
    }
}

// The compensator a record's design sized, from its components.
Compensator CompensatorOf(const CDocDat& r)
{
    const Ccc& c = r.m_ccc;
    Components p;
    p.R1 = c.R1, p.R2 = c.R2, p.C1 = c.C1, p.C2 = c.C2, p.C3 = c.C3;
    p.R11 = r.m_compensator.m_R11;
    return NetworkOf(NetworkOfType(r.m_compensator.m_type), p);
}

// A record's sensor as the model takes it: the gain and pole the test gave it.
Sensor SensorOfElement(const CMetaFunci& e)
{
    Sensor k;
    k.k = e.m_sensorGain;
    if (e.m_type == 50) k.tau = 1 / (2 * kPi * kIsolatedBandwidth);
    if (e.m_type == 21) k.tau = 1 / (2 * kPi * kHallBandwidth);
    return k;
}

// The peak-current-mode hardware: current sensing Ri (V/A) of about 1 V at the operating current
// (on the primary for the isolated plants), a compensating ramp of half the sensed current's
// falling slope, the compensator straight into the comparator (Gp = 1). The forward's own
// magnetizing ramp is steeper than its reflected fall already.
struct PeakHardware {
    double Ri = 0, Se = 0, Gp = 1;
};

PeakHardware PeakHardwareOf(const CPlant& p)
{
    const SensedSlopes s = SensedSlopesOf(StageValuesOf(p), p.m_Lm);
    PeakHardware h;
    h.Ri = CurrentSensorGain(s.scale * p.m_IL);
    h.Se = 0.5 * h.Ri * s.scale * s.m2;
    return h;
}

PeakCurrentModulator PeakModulatorOf(const CPlant& p, const PeakHardware& h)
{
    return PeakCurrentOf(StageValuesOf(p), p.m_Fsw, h.Ri, h.Se, h.Gp, p.m_Lm);
}

// The PFC's multiplier and its power gain: the current reference KB·Km·Vea·|vin| (multiplier 61)
// or Km·(Rmo/Rac)·Vea·|vin| (62), which the current loop follows through its sensor Hi, draws
// Km·k·Vea·Vin²/Hi from the line on average.
struct PfcHardware {
    double KB = 0.011, Km = 1, Rmo = 10e3, Rac = 1e6;
};
double PfcPowerGain(int multiplier, const PfcHardware& m, double Vin, double Hi)
{
    const double k = multiplier == 61 ? m.KB : m.Rmo / m.Rac;
    return m.Km * k * Vin * Vin / Hi;
}

// ---- A design of each family, made through the document --------------------------------------

struct Design {
    std::unique_ptr<CCtrolDoc> doc = std::make_unique<CCtrolDoc>();
    int loop = 0; // the loop the panel works on
};

void SetCompensator(CMetaFunci& e, int type, double Fsw, bool pfc = false)
{
    dv::testing::SetCompensatorType(e, type, kR11, kVref);
    e.m_K1 = pfc ? kPfcCarrierVp : kCarrierVp;
    e.m_K2 = pfc ? kPfcCarrierVv : kCarrierVv;
    e.m_K3 = 1 / Fsw;
    e.m_K4 = 6.0; // the op-amp's saturation
}

// Step responses of 64 points a few switching periods apart, as the transient settings let a user
// ask: every design of the sweep computes them, and the span grown until a response settles (for
// a sampled loop each point a sum over the loop's images) would take most of the sweep's time.
void ShortSteps(CCtrolDoc& doc, double fsw)
{
    for (CDocDat* r : {&doc.m_outerRecord, &doc.m_innerRecord}) {
        r->m_values.transientMode = 1;
        r->m_values.transientPoints = 64;
        r->m_values.transientTimeStep = 2 / fsw;
    }
}

// The single loop on the plant's own defaults with a divider or a current sensor.
bool MakeSingle(Design& d, int plantId, const Combination& c, double fc, double phM)
{
    auto plant = DefaultPlant(plantId);
    CMetaFunci sensor, modulator, compensator;
    if (SensesVoltage(plantId)) dv::testing::SetDivider(sensor, kVref / plant->m_Vo, plant->m_Vo);
    else SetCurrentSensor(sensor, CurrentSensorGain(SensedCurrentOf(plantId) == kID ? plant->m_Io : plant->m_IL));
    dv::testing::SetGain(modulator, CarrierGain(kCarrierVp, kCarrierVv));
    SetCompensator(compensator, c.compensator, plant->GetFsw());
    int digital = 0;
    if (c.kind == Kind::kDigital) {
        // The digital compensator dialog's settings for the plant (12 ADC bits over 0 .. 5 V, the
        // DPWM counter's gain), a trailing edge, the sampling frequency asked and the computation
        // done in half a sampling period; floating-point coefficients.
        double record[CDigitalCompCalc::kRecordSize];
        dv::testing::DialogDigitalRecord(*plant, kVref, record);
        record[7] = c.fsRatio * plant->GetFsw();
        record[1] = 0.5 / record[7];
        record[12] = 0;
        compensator.Clear();
        if (!ApplyDigitalRecord(c.compensator, record, *plant, compensator, modulator)) return false;
        compensator.m_D = plant->GetParamC();
        // A compensator of next to no gain until the first design: a first design refused keeps the
        // coefficients it found, and with none the status bar's search crawls over a loop that is
        // not a number.
        CDigitalCompAlgor& z = compensator.m_digitalComp;
        z.b0 = c.compensator == 57 ? 1e-9 : 0, z.b1 = 1e-9, z.b2 = 0;
        z.a0 = c.compensator == 57 ? 1 : 0, z.a1 = c.compensator == 57 ? -1 : 1, z.a2 = c.compensator == 57 ? 0 : -1;
        digital = 1;
    }
    d.doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    if (d.doc->SetInputDataSL(*plant, sensor, compensator, modulator, fc, 1e6, 10, phM, 0, digital) != 1) return false;
    ShortSteps(*d.doc, plant->GetFsw());
    return d.doc->CalcSingleLoop(0, 0) == 1;
}

bool MakePeak(Design& d, int plantId, const Combination& c, double fc, double phM)
{
    std::unique_ptr<CPlant> plant(CreatePlant(plantId));
    plant->SetDefaults();
    if (c.Vin > 0) plant->m_Vin = c.Vin;
    if (c.Po > 0) plant->m_Po = c.Po;
    plant->ValidateInputs();
    // The light loads are meant to conduct discontinuously.
    if ((c.Po > 0) != (plant->m_mode != 0)) return false;
    const PeakHardware h = PeakHardwareOf(*plant);
    if (plant->GetPcmcFlag(h.Ri, h.Se) != 1) return false;
    CMetaFunci currentSensor, pcmcModulator, sensor, modulator, compensator;
    const double rs[] = {h.Ri};
    currentSensor.SetParameters(73, 0.0, 1, rs);
    const double ramp[] = {h.Se, h.Gp};
    pcmcModulator.SetParameters(72, 0.0, 2, ramp);
    if (Isolated(plantId)) SetIsolatedSensor(sensor, kVref / plant->m_Vo);
    else dv::testing::SetDivider(sensor, kVref / plant->m_Vo, plant->m_Vo);
    SetCompensator(compensator, c.compensator, plant->GetFsw());
    dv::testing::SetGain(modulator, 1.0);
    const std::array<double, 9> values{h.Ri, h.Gp, h.Se, 0, 0, 0, 0, 0, 0};
    d.doc->m_designType = CCtrolDoc::kDesignPeakCurrentMode;
    if (d.doc->SetInputDataPeak(*plant, *plant, currentSensor, pcmcModulator, plant->m_pcmc, values, sensor, compensator,
                                modulator, fc, 1e6, 10, phM, 0) != 1)
        return false;
    ShortSteps(*d.doc, plant->GetFsw());
    return d.doc->CalcSingleLoop(0, 0) == 1;
}

// The double loop: the inner loop's point and the outer loop's.
bool MakeDouble(Design& d, int plantId, int innerType, int outerType, double innerFc, double innerPhM, double outerFc,
                double outerPhM)
{
    auto plant = DefaultPlant(plantId);
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator;
    SetCurrentSensor(innerSensor, CurrentSensorGain(SensedCurrentOf(plantId) == kID ? plant->m_Io : plant->m_IL));
    dv::testing::SetGain(innerModulator, CarrierGain(kCarrierVp, kCarrierVv));
    SetCompensator(innerCompensator, innerType, plant->GetFsw());
    innerCompensator.m_aux = 1.0;
    // The isolated plants sense their output through an isolated sensor, except behind a PI
    // given by its parameters.
    if (Isolated(plantId) && innerType != 39) SetIsolatedSensor(outerSensor, kVref / plant->m_Vo);
    else dv::testing::SetDivider(outerSensor, kVref / plant->m_Vo, plant->m_Vo);
    dv::testing::SetGain(outerModulator, 1.0);
    SetCompensator(outerCompensator, outerType, plant->GetFsw());
    d.doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    if (d.doc->SetInputDataDL(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                              outerCompensator, innerFc, innerPhM, outerFc, outerPhM, 1e6, 10, 0, FALSE, TRUE) != 1)
        return false;
    ShortSteps(*d.doc, plant->GetFsw());
    return d.doc->CalcDoubleLoop(0, 0, 0, 1) == 1;
}

bool MakePfc(Design& d, int plantId, int multiplierType, int innerType, int outerType, double innerFc,
             double innerPhM, double outerFc, double outerPhM)
{
    std::unique_ptr<CPlant> plant(CreatePlant(plantId));
    plant->SetDefaults();
    // An output capacitor without series resistance. The current loop's stage resonates with the
    // capacitor lightly damped, and the stage formulas take the series resistance's share of that
    // damping from the output voltage averaged over the period, where the circuit's inductor sees
    // the resistance's drop only while it feeds the output (at the defaults up to 1 dB and 3.4° at
    // the resonance). The voltage loop's model over the line's cycle has no series resistance
    // either; its zero lies near 35 kHz, far above any voltage loop.
    plant->m_Rc = 1e-9;
    plant->ValidateInputs();
    const double vg = std::sqrt(2.0) * plant->m_Vin * std::sin(plant->m_lineAngle / kDeg);
    const double Hi = CurrentSensorGain(plant->m_Po / vg);
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator, multiplier;
    if (multiplierType == 61) {
        SetHallSensor(innerSensor, Hi);
        SetIsolatedSensor(outerSensor, kVref / plant->m_Vo);
    } else {
        const double p[1] = {Hi};
        innerSensor.SetParameters(70, 0, 1, p);
        dv::testing::SetDivider(outerSensor, kVref / plant->m_Vo, plant->m_Vo);
    }
    dv::testing::SetGain(innerModulator, CarrierGain(kPfcCarrierVp, kPfcCarrierVv));
    SetCompensator(innerCompensator, innerType, plant->GetFsw(), true);
    innerCompensator.m_aux = 1.0;
    dv::testing::SetGain(outerModulator, 1.0);
    SetCompensator(outerCompensator, outerType, plant->GetFsw(), true);
    outerCompensator.m_R11 = 100e3;
    const PfcHardware h;
    multiplier.m_type = multiplierType;
    multiplier.m_KB = h.KB, multiplier.m_Km = h.Km, multiplier.m_Rmo = h.Rmo, multiplier.m_Rac = h.Rac;
    multiplier.m_KFF = 0.018, multiplier.m_V = 0.018;
    multiplier.m_feedForward = 0;
    d.doc->m_designType = CCtrolDoc::kDesignPfc;
    if (d.doc->SetInputDataPFC(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                               outerCompensator, multiplier, innerFc, innerPhM, outerFc, outerPhM, 1e6, 1, 0, FALSE,
                               TRUE) != 1)
        return false;
    ShortSteps(*d.doc, plant->m_fline * 200);
    return d.doc->CalcDoubleLoop(0, 0, 0, 1) == 1;
}

// ---- The grid -----------------------------------------------------------------------------------

constexpr std::array<double, 8> kPhMs{30, 45, 60, 80, 100, 120, 140, 160};

double OtherFc(int plant, const Combination& c, double fsw);

// Eight crossover frequencies from well below the output filter to a fifth of the switching
// frequency (the voltage-mode buck's are the points the solution map offers), the PFC's voltage
// loop below twice the line frequency, an outer loop below its inner loop's crossing.
std::array<double, 8> FrequenciesOf(int plant, const Combination& c, double fsw)
{
    if (c.kind == Kind::kPfcOuter) return {1.5, 2, 3, 5, 8, 12, 20, 40};
    if (c.kind == Kind::kPfcInner) return {500, 1e3, 2e3, 3e3, 5e3, 8e3, 12e3, 20e3};
    if (c.kind == Kind::kOuter) {
        std::array<double, 8> f{};
        for (size_t i = 0; i < 8; ++i) f[i] = OtherFc(plant, c, fsw) * std::pow(10.0, -2.2 + 0.25 * static_cast<double>(i));
        return f;
    }
    if (plant == 3 && c.kind == Kind::kSingle) return {500, 1e3, 2e3, 3e3, 5e3, 10e3, 25e3, 50e3};
    // A digital PI or PID only lags: its designs lie low.
    if (c.kind == Kind::kDigital) {
        std::array<double, 8> f{};
        for (size_t i = 0; i < 8; ++i) f[i] = std::max(15.0, fsw * std::pow(10.0, -4 + 0.3 * static_cast<double>(i)));
        return f;
    }
    if (plant == 5 && c.kind == Kind::kSingle) return {100, 200, 400, 700, 1.5e3, 3e3, 10e3, 25e3};
    std::array<double, 8> f{};
    for (size_t i = 0; i < 8; ++i) f[i] = fsw * std::pow(10.0, -3.3 + 0.33 * static_cast<double>(i));
    return f;
}

// The other loop's point of a double loop or PFC: the inner loop at a tenth of the switching
// frequency (a fiftieth behind a diode's current, whose right-half-plane zero lies lower), the
// outer loop at a hundredth; the PFC's at 5 kHz and 5 Hz.
constexpr double kOtherPhM = 60;
double OtherFc(int plant, const Combination& c, double fsw)
{
    switch (c.kind) {
    case Kind::kInner: return fsw / 100;
    case Kind::kOuter: return SensedCurrentOf(plant) == kID ? fsw / 50 : fsw / 10;
    case Kind::kPfcInner: return 5;
    case Kind::kPfcOuter: return 5e3;
    default: return 0;
    }
}

// ---- The model of a design -----------------------------------------------------------------------

// The loop under design, written from the circuit of the document's plant and elements, with the
// other loop's compensator as the document has it designed.
struct Model {
    std::unique_ptr<AnalogLoop> loop;
    // For the inner loop of a double loop: the whole converter's closed loop needs the outer
    // compensator, and a point's reach the outer loop's design at its own point.
    std::optional<DoubleLoopParts> parts;
    std::optional<DigitalLoop> digital;
    // The PFC's current loop leaves the output voltage's mode to the voltage loop (with a load of
    // constant power the current loop alone leaves it an integrator): poles slower than the line
    // are not its own.
    double slowModes = 0;
};

Model ModelOf(const CCtrolDoc& doc, int plantId, const Combination& c)
{
    Model m;
    const CDocDat& outer = doc.m_outerRecord;
    const CDocDat& inner = doc.m_innerRecord;
    switch (c.kind) {
    case Kind::kSingle: {
        const CPlant& p = *outer.GetPlant();
        const StageOutput y = SensesVoltage(plantId) ? kVo : SensedCurrentOf(plantId);
        m.loop = std::make_unique<SingleLoop>(AveragedStage(StageValuesOf(p)), y, SensorOfElement(outer.m_sensor),
                                              CarrierGain(kCarrierVp, kCarrierVv));
        break;
    }
    case Kind::kPeak: {
        const CPlant& p = *outer.GetPlant();
        const PeakHardware h = PeakHardwareOf(p);
        if (p.m_mode != 0) {
            m.loop = std::make_unique<PeakCurrentDcmLoop>(StageValuesOf(p), p.m_Fsw, SensorOfElement(outer.m_sensor),
                                                          h.Ri, h.Se, h.Gp, p.m_Lm);
            break;
        }
        m.loop = std::make_unique<PeakCurrentLoop>(AveragedStage(StageValuesOf(p)), SensorOfElement(outer.m_sensor),
                                                   PeakModulatorOf(p, PeakHardwareOf(p)));
        break;
    }
    case Kind::kInner:
    case Kind::kOuter: {
        const CPlant& p = *inner.GetPlant();
        DoubleLoopParts parts;
        parts.stage = AveragedStage(StageValuesOf(p));
        parts.innerSensed = SensedCurrentOf(plantId);
        parts.innerSensor = SensorOfElement(inner.m_sensor);
        parts.outerSensor = SensorOfElement(outer.m_sensor);
        parts.innerFm = CarrierGain(kCarrierVp, kCarrierVv);
        parts.outerFm = 1.0;
        if (c.kind == Kind::kInner) m.loop = std::make_unique<DoubleLoopInner>(parts, CompensatorOf(outer));
        else m.loop = std::make_unique<DoubleLoopOuter>(parts, CompensatorOf(inner));
        m.parts = parts;
        break;
    }
    case Kind::kPfcInner: {
        const CPlant& p = *inner.GetPlant();
        m.loop = std::make_unique<SingleLoop>(AveragedStage(PfcStageValuesOf(p)), kIL, SensorOfElement(inner.m_sensor),
                                              CarrierGain(kPfcCarrierVp, kPfcCarrierVv));
        m.slowModes = 2 * kPi * p.m_fline;
        break;
    }
    case Kind::kPfcOuter: {
        const CPlant& p = *inner.GetPlant();
        const double kp = PfcPowerGain(c.multiplier, PfcHardware{}, p.m_Vin, inner.m_sensor.m_sensorGain);
        const double R = p.m_Vo * p.m_Vo / p.m_Po;
        m.loop = std::make_unique<PfcVoltageLoop>(kp, p.m_Vo, p.m_Po, p.m_C, p.m_Rc, p.m_type == 53 ? -1 / R : 1 / R,
                                                  SensorOfElement(outer.m_sensor), 1.0);
        break;
    }
    case Kind::kDigital: {
        const CPlant& p = *outer.GetPlant();
        const Stage st = AveragedStage(StageValuesOf(p));
        const StageOutput y = SensesVoltage(plantId) ? kVo : SensedCurrentOf(plantId);
        const Output& q = y == kVo ? st.vo : y == kIL ? st.iL : st.iD;
        const double* r = outer.m_compensator.m_digitalParams;
        DigitalTimingValues t;
        t.Te = 1 / p.m_Fsw;
        t.fs = r[7];
        t.tsync = r[1];
        t.dpwm = static_cast<int>(r[11]);
        t.D = p.m_D;
        t.Fm = (std::pow(2.0, r[6]) - 1) / (r[5] - r[4]) * r[2];
        const double k = outer.m_sensor.m_sensorGain;
        m.digital.emplace(st.A, st.b, Vec{k * q.c[0], k * q.c[1]}, t);
        break;
    }
    }
    return m;
}

sampled::Biquad BiquadOf(const CDocDat& r)
{
    const CDigitalCompAlgor& a = r.m_compensator.m_digitalComp;
    return sampled::Biquad(a.b0, a.b1, a.b2, a.a0, a.a1, a.a2);
}

// The model's verdict on the program's design in the document.
struct ModelVerdict {
    bool stable = false;
    Margins margins;
};

ModelVerdict JudgeDesign(const CCtrolDoc& doc, const Model& m, const Combination& c)
{
    ModelVerdict v;
    const CDocDat& r = c.kind == Kind::kInner || c.kind == Kind::kPfcInner ? doc.m_innerRecord : doc.m_outerRecord;
    if (m.digital) {
        const DigitalVerdict d = Judge(*m.digital, BiquadOf(r));
        v.stable = d.stable, v.margins = d.margins;
        return v;
    }
    const Verdict a = Judge(*m.loop, CompensatorOf(r), m.slowModes);
    v.stable = a.stable, v.margins = a.margins;
    return v;
}

// Whether a point is within the compensator's reach on the model, and how clearly.
struct Reach {
    bool reachable = false;
    bool edge = false; // within a degree of the kind's reach, of stability, or of another crossing
    std::string why;
    std::string member; // the compensator that reaches it, and its loop's crossings
};

std::string Describe(const Margins& mg)
{
    std::string s;
    char b[96];
    for (const Margins::Crossing& x : mg.crossings) {
        std::snprintf(b, sizeof b, " crossing %.6g Hz %.2f deg;", x.f, x.margin);
        s += b;
    }
    for (const Margins::Crossing& x : mg.passages) {
        std::snprintf(b, sizeof b, " passage %.6g Hz %.2f dB;", x.f, x.margin);
        s += b;
    }
    return s;
}

// Two phase margins apart, whole turns aside: where a loop's phase is followed from decides its
// turn, and the program follows it from another frequency than the model does.
double AngleApart(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

// What a loop's verdict says of a point: stable, its least margin at fc with PhM, clear of the
// edges where the slightest difference between two models of one loop decides (a margin within a
// degree of −1, a gain margin within half a decibel, another crossing within a degree of PhM, a
// crossing or passage the loop only grazes).
Reach ReachOf(bool stable, const Margins& mg, double fc, double phM)
{
    Reach r;
    bool crossesHere = false;
    for (const Margins::Crossing& x : mg.crossings) {
        if (std::abs(std::remainder(x.margin, 360.0)) < 1 || x.grazing) r.edge = true;
        const bool here = std::abs(x.f / fc - 1) < 0.01;
        if (here) {
            crossesHere = AngleApart(x.margin, phM) < 1;
            if (crossesHere && AngleApart(x.margin, phM) > 0.5) r.edge = true;
            if (!crossesHere) r.why = "its crossing at fc has " + std::to_string(x.margin) + " deg";
        }
        if (!here && x.margin < phM + 1) {
            if (x.margin > phM - 1) r.edge = true;
            else r.why = "another crossing at " + std::to_string(x.f) + " Hz has " + std::to_string(x.margin) + " deg";
        }
    }
    // A passage that grazes −180° far further from 0 dB than the loop's nearest one (the notches
    // of a pulse the output receives, tens of megahertz up, a hundred decibels down) changes
    // neither the loop's stability nor the gain margin shown.
    const std::optional<Margins::Crossing> nearest = mg.NearestPassage();
    for (const Margins::Crossing& x : mg.passages)
        if (std::abs(x.margin) < 0.5 || (x.grazing && std::abs(x.margin) < std::abs(nearest->margin) + 20)) r.edge = true;
    if (!stable && r.why.empty()) r.why = "unstable closed loop";
    if (!crossesHere && r.why.empty()) r.why = "no crossing at fc";
    r.reachable = stable && crossesHere && r.why.empty();
    return r;
}

// The point's reach by the compensator's kind on the model: its one compensator that meets the
// point exactly (for an analog kind from its network's phase at fc; for a digital PI or PID the
// zero in [0, 1], found by bisection on the model's loop at fc), judged on the loop it closes (for
// the inner loop of a double loop, with the outer loop designed at its own point the same way).
Reach ReachOfPoint(const CCtrolDoc& doc, const Model& m, const Combination& c, double fc, double phM)
{
    Reach r;
    if (m.digital) {
        const DigitalLoop& loop = *m.digital;
        const auto biquad = [&](double d, double K) {
            return c.compensator == 56 ? sampled::Biquad(0, K, -K * d, 0, 1, -1)
                                       : sampled::Biquad(K, -2 * K * d, K * d * d, 1, -1, 0);
        };
        const auto at = [&](double d) { return loop.LoopGain(loop.Open(biquad(d, 1)), fc); };
        const double target = (phM - 180) / kDeg;
        const auto off = [&](double d) { return std::remainder(std::arg(at(d)) - target, 2 * kPi); };
        // The phase at the ends of the zero's range: a point within a degree of them goes either way.
        r.edge = std::min(std::abs(off(0)), std::abs(off(1))) * kDeg < 1;
        constexpr int kSteps = 40;
        double previous = off(0);
        for (int i = 1; i <= kSteps; ++i) {
            double a = (i - 1.0) / kSteps, b = static_cast<double>(i) / kSteps;
            const double now = off(b);
            if ((previous < 0) != (now < 0) && std::abs(previous - now) < kPi) {
                double fa = previous;
                for (int k = 0; k < 40; ++k) {
                    const double mid = 0.5 * (a + b), fm = off(mid);
                    if ((fm < 0) == (fa < 0)) a = mid, fa = fm;
                    else b = mid;
                }
                const double d = 0.5 * (a + b);
                const double K = 1 / std::abs(at(d));
                const DigitalVerdict v = Judge(loop, biquad(d, K));
                const Reach here = ReachOf(v.stable, v.margins, fc, phM);
                r.edge = r.edge || here.edge;
                if (here.reachable) {
                    r.reachable = true;
                    r.member = "zero " + std::to_string(d) + ", gain " + std::to_string(K) + ":" + Describe(v.margins);
                    return r;
                }
                r.why = here.why;
            }
            previous = now;
        }
        if (r.why.empty()) r.why = "no zero in [0, 1] meets the phase";
        return r;
    }
    const Complex s(0, 2 * kPi * fc);
    const double R11 = (c.kind == Kind::kInner || c.kind == Kind::kPfcInner ? doc.m_innerRecord : doc.m_outerRecord)
                           .m_compensator.m_R11;
    const Network kind = NetworkOfType(c.compensator);
    const Member member = MemberAt(kind, m.loop->WithoutCompensator(s), fc, phM, R11);
    r.edge = member.edge < 1;
    if (!member.k) {
        r.why = "beyond the kind's phase at fc";
        return r;
    }
    if (c.kind == Kind::kInner) {
        // The inner loop alone, then the outer loop designed the same way at its own point on it,
        // and the whole converter.
        const DoubleLoopParts& parts = *m.parts;
        const SingleLoop innerLoop(parts.stage, parts.innerSensed, parts.innerSensor, parts.innerFm);
        const Margins innerMargins = FindMargins([&](double f) { return innerLoop.LoopGain(*member.k, f); }, 1e-2, 1e9);
        Reach inner = ReachOf(StablePoles(innerLoop.ClosedLoop(*member.k)), innerMargins, fc, phM);
        const DoubleLoopOuter outerLoop(parts, *member.k);
        const double ofc = doc.m_outerRecord.m_dat.getFc();
        const Member outer = MemberAt(NetworkOfType(doc.m_outerRecord.m_compensator.m_type),
                                      outerLoop.WithoutCompensator({0, 2 * kPi * ofc}), ofc, kOtherPhM,
                                      doc.m_outerRecord.m_compensator.m_R11);
        if (!outer.k) {
            inner.reachable = false;
            inner.why = "the outer loop's point is beyond its compensator then";
            return inner;
        }
        const Verdict whole = Judge(outerLoop, *outer.k);
        const Reach outerReach = ReachOf(whole.stable, whole.margins, ofc, kOtherPhM);
        inner.edge = inner.edge || r.edge || outer.edge < 1 || outerReach.edge;
        inner.member = "inner loop:" + Describe(innerMargins) + " outer loop:" + Describe(whole.margins);
        if (inner.reachable && !outerReach.reachable) {
            inner.reachable = false;
            inner.why = "the outer loop then: " + outerReach.why;
        }
        return inner;
    }
    const Verdict v = Judge(*m.loop, *member.k, m.slowModes);
    Reach here = ReachOf(v.stable, v.margins, fc, phM);
    here.edge = here.edge || r.edge;
    here.member = Describe(v.margins);
    return here;
}

// ---- The sweep ------------------------------------------------------------------------------------

struct Tally {
    int points = 0, accepted = 0, unstable = 0, marginsOff = 0, notAsked = 0, refusedReachable = 0, mapDiffers = 0,
        edges = 0;
};

// The plant's combinations: a family and the compensators its combination table offers.
struct PlantSweep {
    const char* name;
    int plant;
    std::vector<Combination> combinations;
};

std::string NameOf(const Combination& c)
{
    const char* kinds[] = {"", "peak current mode, ", "inner loop, ", "outer loop, ", "PFC inner loop, ",
                           "PFC outer loop, ", ""};
    std::string s = kinds[static_cast<int>(c.kind)];
    switch (c.compensator) {
    case 4: s += "Type 3"; break;
    case 17: s += "Type 2"; break;
    case 30: s += "PI analog"; break;
    case 31: s += "single pole"; break;
    case 39: s += "PI"; break;
    case 56: s += "PI digital"; break;
    case 57: s += "PID digital"; break;
    }
    if (c.kind == Kind::kDigital) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, " at %g fsw", c.fsRatio);
        s += ratio;
    }
    if (c.kind == Kind::kPfcInner || c.kind == Kind::kPfcOuter) s += c.multiplier == 61 ? " (multiplier 61)" : " (multiplier 62)";
    return s;
}

bool MakeDesign(Design& d, int plant, const Combination& c, double fc, double phM, double fsw)
{
    switch (c.kind) {
    case Kind::kSingle:
    case Kind::kDigital: return MakeSingle(d, plant, c, fc, phM);
    case Kind::kPeak: return MakePeak(d, plant, c, fc, phM);
    case Kind::kInner: d.loop = 1; return MakeDouble(d, plant, c.compensator, c.other, fc, phM, OtherFc(plant, c, fsw), kOtherPhM);
    case Kind::kOuter: return MakeDouble(d, plant, c.other, c.compensator, OtherFc(plant, c, fsw), kOtherPhM, fc, phM);
    case Kind::kPfcInner:
        d.loop = 1;
        return MakePfc(d, plant, c.multiplier, c.compensator, c.other, fc, phM, OtherFc(plant, c, fsw), kOtherPhM);
    case Kind::kPfcOuter:
        return MakePfc(d, plant, c.multiplier, c.other, c.compensator, OtherFc(plant, c, fsw), kOtherPhM, fc, phM);
    }
    return false;
}

Tally Sweep(int plant, const Combination& c)
{
    SCOPED_TRACE(NameOf(c));
    Tally t;
    const double fsw = DefaultPlant(plant == 52 || plant == 53 ? 3 : plant)->GetFsw();
    const std::array<double, 8> fcs = FrequenciesOf(plant, c, plant == 52 || plant == 53 ? 100e3 : fsw);
    // The design the panel opens on: the first point of the grid the design takes, from the
    // middle out (a digital PI or PID, which only lags, from the lowest frequencies and the
    // highest margins; a digital design refused with nothing designed before is slow to show).
    Design d;
    bool made = false;
    const bool lags = c.kind == Kind::kDigital;
    const std::array<size_t, 8> order = lags ? std::array<size_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}
                                             : std::array<size_t, 8>{3, 4, 2, 5, 1, 6, 0, 7};
    for (size_t i : order) {
        for (double phM : lags ? std::array<double, 3>{100.0, 130.0, 160.0} : std::array<double, 3>{60.0, 45.0, 80.0}) {
            d = Design{};
            if ((made = MakeDesign(d, plant, c, fcs[i], phM, fsw))) break;
        }
        if (made) break;
    }
    if (!made) {
        // No point of the grid is designed: the panel opens on the records as set up, and each
        // point is asked all the same.
        d = Design{};
        MakeDesign(d, plant, c, fcs[order[0]], lags ? 100 : 60, fsw);
        const CDocDat& r = d.loop == 1 ? d.doc->m_innerRecord : d.doc->m_outerRecord;
        if (!r.GetPlant() || r.GetPlant()->IsEmpty()) {
            ADD_FAILURE() << "the design could not be set up";
            return t;
        }
    }
    ProgramPanel panel(*d.doc, d.loop);
    // A failure is told in full for the first few points of each check, the rest counted.
    const auto tell = [&](int& count) { return ++count <= 3; };
    for (double fc : fcs)
        for (double phM : kPhMs) {
            SCOPED_TRACE(testing::Message() << fc << " Hz, " << phM << " deg");
            ++t.points;
            const auto [low, high] = panel.Band(fc);
            const ProgramAnswer a = panel.DesignAt(fc, phM);
            // The map, off its edges (its columns are read between in log f as it is drawn; where
            // a band ends between two columns, the map does not say where).
            if (std::min(std::abs(phM - low), std::abs(phM - high)) > 1.5 && !panel.BandEndsBeside(fc) &&
                a.shaded == a.accepted && tell(t.mapDiffers))
                ADD_FAILURE() << "the map " << (a.shaded ? "shades" : "offers") << " the point (band " << low << " .. "
                              << high << ") and the design " << (a.accepted ? "takes" : "refuses") << " it"
                              << (a.accepted ? std::string() : " (\"" + panel.Refusal() + "\")");
            if (!a.accepted) {
                // The records are as they were before the point was asked.
                const Reach reach = ReachOfPoint(*d.doc, ModelOf(*d.doc, plant, c), c, fc, phM);
                if (reach.edge) ++t.edges;
                if (reach.reachable && !reach.edge && tell(t.refusedReachable))
                    ADD_FAILURE() << "refused (\"" << panel.Refusal() << "\"), yet the kind's compensator reaches it with a stable loop:"
                                  << reach.member;
                continue;
            }
            ++t.accepted;
            const Model m = ModelOf(*d.doc, plant, c);
            const ModelVerdict v = JudgeDesign(*d.doc, m, c);
            const Reach own = ReachOf(v.stable, v.margins, fc, phM);
            if (own.edge) ++t.edges;
            const std::optional<Margins::Crossing> least = v.margins.Least();
            const std::optional<Margins::Crossing> nearest = v.margins.NearestPassage();
            const auto shown = [&] {
                testing::Message text;
                text << "status fc " << (a.fc ? *a.fc : 0) << " Hz, PhM " << (a.phM ? *a.phM : 0) << ", GM "
                     << (a.gm ? *a.gm : kStatusUnbounded) << "; the model's loop:" << Describe(v.margins);
                // Where the model crosses, what the program's loop is there.
                for (const std::optional<Margins::Crossing>& x : {least, nearest})
                    if (x) {
                        const Complex T = panel.LoopGainAt(x->f);
                        text << " (the program's loop at " << x->f << " Hz: " << 20 * std::log10(std::abs(T)) << " dB at "
                             << std::arg(T) * kDeg << " deg)";
                    }
                return text;
            };
            if (!v.stable && !own.edge && tell(t.unstable))
                ADD_FAILURE() << "accepted, and the closed loop is unstable; " << shown();
            // The status bar against the model's loop: its crossing of least margin, its gain
            // margin nearest 0 dB.
            bool off = a.fc.has_value() != least.has_value() || a.gm.has_value() != nearest.has_value();
            if (!off && least) off = std::abs(*a.fc / least->f - 1) > 0.005 || AngleApart(*a.phM, least->margin) > 0.5;
            if (!off && nearest) off = std::abs(*a.gm - nearest->margin) > 0.5;
            if (off && !own.edge && tell(t.marginsOff)) ADD_FAILURE() << "the status bar is off the loop; " << shown();
            // An accepted design crosses where it was asked to, with the margin asked.
            const bool asked = least && std::abs(least->f / fc - 1) < 0.005 && AngleApart(least->margin, phM) < 0.5;
            if (!asked && !own.edge && v.stable && tell(t.notAsked))
                ADD_FAILURE() << "accepted, and its loop does not cross at the point asked; " << shown();
        }
    const auto report = [&](int count, const char* what) {
        EXPECT_EQ(count, 0) << count << " of " << t.points << " points: " << what;
    };
    report(t.unstable, "accepted with an unstable closed loop");
    report(t.marginsOff, "status figures off the model's loop");
    report(t.notAsked, "accepted, not crossing at the point asked");
    report(t.refusedReachable, "refused, within the compensator's reach");
    report(t.mapDiffers, "the map's shading differs from the design");
    return t;
}

void PrintTo(const PlantSweep& s, std::ostream* os) { *os << s.name; }

class SinglePhaseSweep : public ::testing::TestWithParam<PlantSweep> {};

} // namespace

TEST_P(SinglePhaseSweep, AcceptedDesignsAreStableRefusedOnesOutOfReachAndTheMapShadesWhatIsRefused)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const PlantSweep& sweep = GetParam();
    std::printf("| plant | combination | accepted | unstable | status off | not at the point | refused in reach | "
                "map differs | edge points |\n");
    for (const Combination& c : sweep.combinations) {
        const Tally t = Sweep(sweep.plant, c);
        std::printf("| %s | %s | %d of %d | %d | %d | %d | %d | %d | %d |\n", sweep.name, NameOf(c).c_str(), t.accepted,
                    t.points, t.unstable, t.marginsOff, t.notAsked, t.refusedReachable, t.mapDiffers, t.edges);
    }
}

namespace {

std::vector<Combination> Analog(Kind kind, std::initializer_list<int> types)
{
    std::vector<Combination> v;
    for (int t : types) v.push_back({kind, t});
    return v;
}

std::vector<Combination> Light(std::initializer_list<int> types, double Vin, double Po)
{
    std::vector<Combination> v = Analog(Kind::kPeak, types);
    for (Combination& c : v) c.Vin = Vin, c.Po = Po;
    return v;
}

std::vector<Combination> WithDigital(std::vector<Combination> v, std::initializer_list<double> ratios)
{
    for (double r : ratios)
        for (int t : {56, 57}) v.push_back({Kind::kDigital, t, 0, r});
    return v;
}

std::vector<Combination> TwoLoops(Kind inner, Kind outer, std::initializer_list<int> innerTypes,
                                  std::initializer_list<int> outerTypes, int innerOther, int outerOther,
                                  int multiplier = 61)
{
    std::vector<Combination> v;
    for (int t : innerTypes) v.push_back({inner, t, innerOther, 0, multiplier});
    for (int t : outerTypes) v.push_back({outer, t, outerOther, 0, multiplier});
    return v;
}

const std::vector<PlantSweep> kSweeps = [] {
    const auto analog = {17, 4, 30, 39};
    std::vector<PlantSweep> s;
    // Voltage mode.
    s.push_back({"Buck (voltage mode)", 3, WithDigital(Analog(Kind::kSingle, analog), {1, 2, 4, 2.5})});
    s.push_back({"Boost (voltage mode)", 5, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Buck-boost (voltage mode)", 9, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Flyback (voltage mode)", 12, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Forward (voltage mode)", 32, WithDigital(Analog(Kind::kSingle, analog), {1})});
    // A sensed current.
    s.push_back({"Buck (L-current sensed)", 6, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Boost (L-current sensed)", 7, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Boost (diode current sensed)", 8, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Buck-boost (L-current sensed)", 10, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Buck-boost (diode current sensed)", 11, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Flyback (diode current sensed)", 13, WithDigital(Analog(Kind::kSingle, analog), {1})});
    s.push_back({"Forward (L-current sensed)", 33, WithDigital(Analog(Kind::kSingle, analog), {1})});
    // Peak current mode.
    s.push_back({"Buck (peak current mode)", 80, Analog(Kind::kPeak, analog)});
    s.push_back({"Boost (peak current mode)", 81, Analog(Kind::kPeak, analog)});
    s.push_back({"Buck-boost (peak current mode)", 82, Analog(Kind::kPeak, analog)});
    s.push_back({"Flyback (peak current mode)", 83, Analog(Kind::kPeak, analog)});
    s.push_back({"Forward (peak current mode)", 84, Analog(Kind::kPeak, analog)});
    // Peak current mode at light loads, the inductor current stopping at zero each period.
    s.push_back({"Buck (peak current mode, discontinuous)", 80, Light(analog, 0, 0.2)});
    s.push_back({"Boost (peak current mode, discontinuous)", 81, Light(analog, 200, 100)});
    s.push_back({"Buck-boost (peak current mode, discontinuous)", 82, Light(analog, 0, 2)});
    s.push_back({"Flyback (peak current mode, discontinuous)", 83, Light(analog, 0, 0.5)});
    s.push_back({"Forward (peak current mode, discontinuous)", 84, Light(analog, 0, 100)});
    // Average current: each loop swept with the other a Type 2 (inner) or a Type 3 (outer).
    for (const auto& [name, id] : std::initializer_list<std::pair<const char*, int>>{
             {"Buck (average current)", 40}, {"Boost (average current)", 41}, {"Boost (average diode current)", 42},
             {"Buck-boost (average current)", 43}, {"Flyback (average diode current)", 45},
             {"Forward (average current)", 46}})
        s.push_back({name, id, TwoLoops(Kind::kInner, Kind::kOuter, analog, analog, 4, 17)});
    // PFC: each loop swept with the other a Type 2 (inner) or a single pole (outer).
    s.push_back({"PFC boost (resistive load)", 52,
                 [] {
                     auto v = TwoLoops(Kind::kPfcInner, Kind::kPfcOuter, {17, 4, 30, 39}, {17, 4, 30, 39, 31}, 31, 17);
                     auto w = TwoLoops(Kind::kPfcInner, Kind::kPfcOuter, {17, 30, 39}, {17, 30, 39, 31}, 31, 17, 62);
                     v.insert(v.end(), w.begin(), w.end());
                     return v;
                 }()});
    s.push_back({"PFC boost (constant power)", 53,
                 TwoLoops(Kind::kPfcInner, Kind::kPfcOuter, {17, 4, 30, 39}, {17, 4, 30, 39, 31}, 31, 17)});
    return s;
}();

} // namespace

INSTANTIATE_TEST_SUITE_P(EveryFamily, SinglePhaseSweep, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<PlantSweep>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             return n;
                         });
