// The power stage: turns ratios, operating point, magnetics, capacitors, semiconductors, snubber or
// transformer, and the plant built with the chosen parts.
#include "powerstage/GenDatWiz.h"

#include "libs/zurorezor/Devices.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "powerstage/OperatingPoint.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCurrentDensity = 5; // A/mm², the limit of every winding

// A selector step: its reason is shown when it failed (a database that could not be read has
// already said so and leaves no reason).
bool succeeded(int result, const CString& message)
{
    if (result) return true;
    if (!message.IsEmpty()) AfxMessageBox(message, MB_OK);
    return false;
}

void copyDiode(const CDiode& d, SeleDiode& out)
{
    out.Name = d.Name;
    out.VFo = d.VFo;
    out.Rd = d.Rd;
    out.VFp = d.VFp;
    out.tfr = d.tfr;
    out.Qrr = d.Qrr;
    out.trr = d.trr;
    out.Ifav = d.Ifav;
    out.Vrrm = d.Vrrm;
}

// A part asked by name without one (the extra diodes of a design that was reopened) is chosen as
// a design from the requirements would.
int partMode(int mode, const CString& name) { return mode == 1 && name.IsEmpty() ? 0 : mode; }

bool inDatabase(const CDiodeLst& list, const CString& name)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.getDiodePtr(i)->Name == name) return true;
    return false;
}

double area(double D) { return kPi * D * D / 4; }

// Sets an input of the plant by the name its input dialog shows; false when it has none.
bool setInput(CPlant& plant, const char* name, double value)
{
    const std::vector<CString> names = plant.GetInputNames();
    const std::vector<double*> values = plant.GetInputPtrs();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == name) {
            *values[i] = value;
            return true;
        }
    return false;
}

} // namespace

// Chooses the diode of one position (1 main, 2 and 3 forward, 4 flyback snubber) and keeps it in
// the selector's position record and, for 2 to 4, its name in m_strDiode2..4, so that the design
// can be recalculated by name. A design from the requirements takes the first candidate.
static bool selectDiode(CGenDatWiz& w, int position, CString& name)
{
    CSeleAlgor& s = w.m_Selector;
    CString message;
    const int mode = partMode(w.m_Mode, name);
    if (!succeeded(s.SelectDiodes(mode, name, position, &message), message)) return false;
    SeleDiode& pos = s.m_Diode[position - 1];
    if (mode == 0 && s.m_DiodeCandidates[position - 1].GetCount() > 0) {
        copyDiode(*s.m_DiodeCandidates[position - 1].getDiodePtr(0), pos);
        // The stand-in part offered when nothing fits is not in the database: a recalculation
        // by its name would fail, so it is chosen again instead.
        if (position > 1) name = inDatabase(s.m_DiodeLst, pos.Name) ? pos.Name : CString();
    }
    return true;
}

int CGenDatWiz::DesignPowerStage()
{
    CSeleAlgor& s = m_Selector;
    CString message;
    const double VinMin = m_VinMin, VinMax = m_VinMax, Vo = m_Vo, PoMax = m_PoMax;

    // 1. Turns ratios.
    switch (m_Topology) {
    case OperatingPoint::kFlyback:
        // The ratios that put the duty cycle at its limits at either end of the input range.
        m_nAtVinMin = (Vo / VinMin) * (1 - m_Dmax) / m_Dmax;
        m_nAtVinMax = (Vo / VinMax) * (1 - m_Dmin) / m_Dmin;
        m_nFlyback = m_n = (m_nAtVinMin + m_nAtVinMax) / 2;
        s.m_TrRatio = m_nFlyback;
        break;
    case OperatingPoint::kForward: {
        m_ResetMargin = 1.1;
        double n21 = 0, n31 = 0;
        if (!succeeded(s.Calcula_n21_n31_Forward(VinMax, VinMin, Vo, m_Dmax, m_Dmin, m_ResetMargin, &n21, &n31,
                                                 &message),
                       message))
            return 0;
        m_n = m_n21 = n21;
        m_n31 = m_n31Fw = n31;
        break;
    }
    default: m_n = m_n31 = 1; break;
    }

    // 2. Operating point.
    if (m_Mode == 0) {
        m_VoCtrl = Vo;
        m_VinCtrl = (VinMax + VinMin) * 0.5;
        m_PoCtrl = (m_PoMax + m_PoMin) * 0.5;
        if (m_PoMax < 50) m_SwitchFreq = 250000, m_Ts = 4e-6;
        else if (m_PoMax < 500) m_SwitchFreq = 200000, m_Ts = 5e-6;
        else m_SwitchFreq = 100000, m_Ts = 10e-6;
        // The inductance that gives a current ripple of 30 % at full power.
        const double P = 0.3 * PoMax, Ts = m_Ts;
        switch (m_Topology) {
        case OperatingPoint::kBuck: m_L = Ts * Vo * Vo * (1 - Vo / VinMax) / P; break;
        case OperatingPoint::kBoost: {
            const double Vx = std::clamp(2 * Vo / 3, VinMin, VinMax);
            m_L = Ts * Vx * Vx * (1 - Vx / Vo) / P;
            break;
        }
        case OperatingPoint::kBuckBoost: {
            const double x = Vo * VinMax / (Vo + VinMax);
            m_L = Ts * x * x / P;
            break;
        }
        case OperatingPoint::kFlyback: {
            const double x = Vo * VinMax / (m_n * VinMax + Vo);
            m_L = Ts * x * x / P;
            break;
        }
        case OperatingPoint::kForward: m_L = Ts * (m_n * VinMax - Vo) * Vo * Vo / (P * m_n * VinMax); break;
        default: break;
        }
    } else if (m_Mode == 1) {
        m_VinCtrl = m_VinCtrlUser;
        m_VoCtrl = Vo;
        m_PoCtrl = m_PoCtrlUser;
        m_SwitchFreq = m_FswUser;
        m_Ts = 1 / m_SwitchFreq;
        m_L = m_LUser;
    }

    // 3. The snubber's resistance limit.
    if (m_Topology == OperatingPoint::kFlyback) SnubberResistanceLimit();

    // 4. Inductor currents at full power over the input range.
    {
        const OperatingPoint op = Point();
        double peak = 0, rms = 0;
        for (double V : {VinMin, VinMax}) {
            const double Iavg = op.InductorAvg(V, PoMax);
            const double dI = op.Ripple(V, m_L);
            const double x = dI / Iavg;
            peak = std::max(peak, Iavg + dI / 2);
            rms = std::max(rms, Iavg * std::sqrt(1 + x * x / 12));
        }
        s.m_LIpeak = peak;
        s.m_LIrms = rms;
        s.m_LIripple = op.Ripple(VinMax, m_L);
        s.m_LIavg = op.InductorAvg(VinMin, PoMax);
        s.m_Fsw = m_SwitchFreq;
    }

    // 5. The inductor conductor (the flyback's too: its winding resistance is worked out from it).
    if (!succeeded(s.SelectConductor(&message), message)) return 0;
    m_strCond = s.m_CondName;
    m_CondStrands = s.m_Condn_c;
    m_CondD = s.m_CondD;
    m_CondDext = s.m_CondD_ext;

    // 6. Flyback windings.
    if (m_Topology == OperatingPoint::kFlyback) {
        const OperatingPoint op = Point();
        m_I1rms = std::max(op.SwitchRms(VinMax, PoMax, m_L), op.SwitchRms(VinMin, PoMax, m_L));
        m_I2rms = std::max(op.DiodeRms(VinMax, PoMax, m_L), op.DiodeRms(VinMin, PoMax, m_L));
        if (!succeeded(s.cable(m_I1rms, kCurrentDensity, &m_strCond1, &m_Cond1Strands, &m_Cond1D, &m_Cond1Dext,
                               &message),
                       message))
            return 0;
        if (!succeeded(s.cable(m_I2rms, kCurrentDensity, &m_strCond2, &m_Cond2Strands, &m_Cond2D, &m_Cond2Dext,
                               &message),
                       message))
            return 0;
    }

    // 7. Core material.
    s.m_Fsw = m_SwitchFreq;
    if (!succeeded(s.SelectCoreMaterial(&message), message)) return 0;

    // 8. Core and turns.
    m_CondArea = area(m_CondDext);
    if (m_Topology == OperatingPoint::kFlyback) {
        m_Cond1Area = s.m_NucA1 = area(m_Cond1Dext);
        m_Cond2Area = s.m_NucA2 = area(m_Cond2Dext);
    } else {
        s.m_CoreCuArea = s.m_NucA = m_CondArea;
    }
    s.m_CoreL = m_L;
    s.m_CoreIpk = s.m_LIpeak;
    s.m_CoreBmax = s.m_Bsat;
    s.m_NucRatio = m_nFlyback;
    if (!succeeded(s.Nucleo(m_Topology, &message), message)) return 0;

    // 9. The inductance obtained; the windings of the isolated topologies.
    m_Lreal = m_LUser = s.m_CoreLgap;
    if (m_Topology == OperatingPoint::kFlyback) {
        m_N1 = static_cast<int>(s.m_CoreN);
        m_N2 = static_cast<int>(s.m_CoreN * m_nFlyback + 0.5);
        s.m_TrLgap = s.m_CoreLgap;
        m_R1 = WindingResistance(m_N1, s.m_Corelm, m_Cond1D, m_Cond1Strands);
        m_R2 = WindingResistance(m_N2, s.m_Corelm, m_Cond2D, m_Cond2Strands);
    } else if (m_Topology == OperatingPoint::kForward) {
        // A transformer that could not be designed has said so; the stage is built regardless.
        DesignForwardTransformer();
    }

    // 10. Winding resistance of the inductor.
    m_RL = WindingResistance(s.m_CoreN, s.m_Corelm, m_CondD, m_CondStrands);

    // 11. Output capacitors: the charge of a period and the RMS current at full power.
    {
        const OperatingPoint op = Point();
        const double L = m_Topology == OperatingPoint::kFlyback ? s.m_TrLgap : m_Lreal;
        double dQ = 0;
        s.m_CapV = m_VoCtrl;
        switch (m_Topology) {
        case OperatingPoint::kBuck:
        case OperatingPoint::kForward:
            dQ = op.Ripple(VinMax, m_Lreal) * m_Ts / 8;
            s.m_CapI = op.CapacitorRms(VinMax, PoMax, m_Lreal);
            break;
        case OperatingPoint::kBoost:
        case OperatingPoint::kBuckBoost:
        case OperatingPoint::kFlyback:
            // The capacitor alone feeds the load while the switch conducts.
            dQ = op.OutputSideAvg(VinMin, PoMax) * op.Duty(VinMin) * m_Ts;
            s.m_CapI = op.CapacitorRms(VinMin, PoMax, L);
            break;
        default: break;
        }
        s.m_CapC = m_Mode == 0 ? dQ / (m_VoCtrl * m_Ripple) : m_CUser;
        if (!succeeded(s.SelectCapacitor(partMode(m_Mode, m_strCapacitor), m_strCapacitor, m_nCapacitors, &message),
                       message))
            return 0;
        m_strCapacitorSel = s.m_CapName;
        m_nCapacitors = s.m_CapParallel;
        m_C = m_CUser = s.m_CapParallel * s.m_CapCr;
        m_ESR = s.m_CapParallel > 0 ? s.m_CapESR / s.m_CapParallel : s.m_CapESR;
    }

    // 12. MOSFET.
    {
        const OperatingPoint op = Point();
        const double L = m_Topology == OperatingPoint::kFlyback ? s.m_TrLgap : m_Lreal;
        s.m_MosfetV = op.SwitchVoltageRating(VinMin, VinMax, PoMax, L);
        s.m_MosfetI = op.SwitchAvg(VinMin, PoMax);
        const int mode = partMode(m_Mode, m_strMosfet);
        if (!succeeded(s.SelectMosfets(mode, m_strMosfet, &message), message)) return 0;
        if (mode == 0 && s.m_MosfetCandidates.GetCount() > 0) TakeMosfet(*s.m_MosfetCandidates.getMosfetPtr(0));
        else if (mode == 1) {
            m_strMosfetSel = s.m_MosfetName;
            m_Rds_on = s.m_Rds_on, m_Qg = s.m_Qg, m_Qgs = s.m_Qgs, m_Qgd = s.m_Qgd, m_Vplateau = s.m_Vplateau;
            m_Rdriver = s.m_Rdriver, m_RG_int = s.m_RG_int, m_RG_ext = s.m_RG_ext, m_Vdd = s.m_Vdd;
        }
    }

    // 13. Diodes.
    {
        const OperatingPoint op = Point();
        s.m_Diode[0].V = std::abs(op.DiodeReverseVoltage(VinMax));
        s.m_Diode[0].I = op.DiodeAvg(VinMin, PoMax);
        CString mainName = m_strDiode;
        if (!selectDiode(*this, 1, mainName)) return 0;
        const SeleDiode& d = s.m_Diode[0];
        m_strDiodeSel = d.Name;
        m_VFo = d.VFo, m_Rd = d.Rd, m_VFp = d.VFp, m_tfr = d.tfr, m_Qrr = d.Qrr, m_trr = d.trr;

        if (m_Topology == OperatingPoint::kForward) {
            s.m_Diode[1].V = std::abs(VinMax * m_n / m_n31);
            s.m_Diode[1].I = op.SwitchAvg(VinMin, PoMax) / m_n21;
            if (!selectDiode(*this, 2, m_strDiode2)) return 0;
            const double D = op.Duty(VinMin);
            s.m_Diode[2].V = std::abs((m_n31 + 1) * VinMax);
            s.m_Diode[2].I = VinMin * 0.5 * D * D * m_Ts / s.m_FwLm;
            if (!selectDiode(*this, 3, m_strDiode3)) return 0;
        } else if (m_Topology == OperatingPoint::kFlyback) {
            const double L2 = s.m_TrLgap;
            double V = 0, I = 0;
            for (double Vin : {VinMin, VinMax}) {
                const double Vc = op.ClampVoltage(Vin, PoMax, L2, m_Rsnub);
                V = std::max(V, std::abs(Vc + Vin));
                I = std::max(I, std::abs(Vc / m_Rsnub));
            }
            s.m_Diode[3].V = V;
            s.m_Diode[3].I = I;
            if (!selectDiode(*this, 4, m_strDiode4)) return 0;
        }
    }

    // 14. Snubber and plant.
    if (m_Topology == OperatingPoint::kFlyback) DesignSnubber();
    m_nPlant = m_Topology == OperatingPoint::kFlyback  ? m_nFlyback
               : m_Topology == OperatingPoint::kForward ? m_n21
                                                        : 0;
    m_pPlant.reset(CreatePlant(m_Topology));
    if (!m_pPlant) return 0;
    CPlant& plant = *m_pPlant;
    plant.SetParamB(m_VinCtrl);
    plant.SetParamA(m_VoCtrl);
    setInput(plant, "Po(W)", m_PoCtrl);
    setInput(plant, "L(H)", m_Lreal);
    setInput(plant, "Fsw(Hz)", m_SwitchFreq);
    setInput(plant, "Nt", m_nPlant);
    setInput(plant, "RL(Ohms)", m_RL);
    setInput(plant, "Rc(Ohms)", m_ESR);
    setInput(plant, "C(F)", m_C);
    if (plant.ValidateInputs().first != 0) {
        AfxMessageBox("Dependent values of the plant could not be calculated", MB_OK);
        return 0;
    }
    m_CondMode = static_cast<int>(plant.m_mode);
    return 1;
}
