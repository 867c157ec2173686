// CPlanta: the checks of the texts and OK.
#include "inputdlg/Planta.h"

#include "core/Trafunci0.h"
#include "inputdlg/VrefVo.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantTiming.h"

#include "platform/base/Services.h"

#include <cmath>
#include <memory>

namespace {

bool Read(const CString& text, double& value) { return ElectToNumb(text, value); }

// Shows the text and fails; every check below reports only its first failure.
bool Refuse(const char* text)
{
    AfxMessageBox(text);
    return false;
}

} // namespace

bool CPlanta::ValidateValues()
{
    double a = 0, b = 0, c = 0, d = 0;
    switch (m_type) {
    case 18:
    case 50: {
        if (!Read(m_texts[0], a)) return Refuse(m_digital ? "Gain format isn't correct" : "Vref/Vo format isn't correct");
        if (!Read(m_texts[1], b)) return Refuse("Vo format isn't correct");
        if (!Read(m_texts[2], c)) return Refuse("Vref format isn't correct");
        if (m_type == 50 && !Read(m_texts[3], d)) return Refuse("High frequency pole format isn't correct");
        if (m_type == 18 && m_digital && !Read(m_texts[3], d)) return Refuse("Rb format isn't correct");
        const double gain = a, Vo = b, Vref = c;
        if (m_digital) {
            if (std::fabs(Vref - gain * Vo) > 0.001)
                return Refuse("Vref is different from Gain * Vo, press button Calculate Vref=Gain*Vo from Gain and try "
                              "again");
        } else if (Vo != 0 && std::fabs(Vref / Vo - gain) > 1e-6) {
            return Refuse("Vref/Vo is different from the quotient between Vref and Vo, press button Calculate Vref/Vo "
                          "from Vref and try again");
        }
        if (Vref >= Vo) return Refuse("Vref should be less than Vo, please, introduce correct values and try again. ");
        if (gain >= 1) return Refuse("Vref/Vo should be less than 1, please, introduce correct values and try again. ");
        return true;
    }
    case 20:
        return Read(m_texts[0], a) || Refuse("Gain format isn't correct");
    case 21:
        if (!Read(m_texts[0], a)) return Refuse("Gain format isn't correct");
        if (!Read(m_texts[1], b)) return Refuse("fpK format isn't correct");
        if (b == 0) return Refuse("fpK cannot be null");
        return true;
    case 70:
    case 73:
        return Read(m_texts[0], a) || Refuse("Rs format isn't correct");
    case 61:
    case 62:
        return true;
    case 72:
        return CheckSe();
    default:
        if (!IsCompensator(m_type)) return false;
        if (!Read(m_texts[0], a)) return Refuse("Gmod format isn't correct");
        // The caller turns R11 into the compensator's input resistor; a text it cannot read
        // would silently become another value.
        if (m_type != 39 && !Read(m_texts[1], b)) return Refuse("R11 format isn't correct");
        return true;
    }
}

bool CPlanta::CheckSe()
{
    double Se = 0;
    if (!Read(m_texts[0], Se)) return Refuse("Se format isn't correct");
    if (m_pcmcMode != 0 && m_pcmcMode != 1) return true;
    // The forward's smallest slope subtracts its magnetizing ramp, that of the design's Lm.
    std::unique_ptr<CPlant> plant = PcmcPlant();
    const auto& v = m_pcmcValues;
    const double m = plant ? plant->GetCompensationSlope(v[0], v[1], v[2], v[3], v[4], m_pcmcMode) : 0.0;
    CString text;
    if (Se < 0) return Refuse("Se cannot be negative");
    if (Se == 0) {
        if (m_pcmcMode == 1) return true;
        if (m_plantType == 84 && plant) {
            // The forward's magnetizing ramp may hold the current loop alone: its sampled
            // perturbation ratio below 1 (mc·D′ > ½). At or above 1 the loop oscillates at half
            // the switching frequency, and the smallest external slope is named.
            CTrafunci0 set;
            set.Vin = v[0], set.Nt = v[1], set.S = v[2], set.L = v[3], set.Vo = v[4], set.Lm = v[5];
            const double rise = plant->GetOnSlope(v[0], v[1], v[2], v[3], v[4]);
            const double fall = plant->GetOffSlope(v[0], v[1], v[2], v[3], v[4], 0);
            if (plant->GetRelativeValue(0.0, fall, rise, set) < 1) return true;
            text.Format("Stability could not be achieved for all duty cycles. Consider increase Se above %s value",
                        NumbToElect(m).c_str());
            AfxMessageBox(text);
            return false;
        }
        text.Format("Se = 0 is not admitted because Modulator gain tends to infinity. \nConsider increase Se above %s "
                    "value",
                    NumbToElect(m).c_str());
        AfxMessageBox(text);
        return false;
    }
    const bool belowStable = m_pcmcMode == 0 ? Se < 0.9999 * m : Se < m;
    if (!belowStable) return true;
    text.Format("Stability could not be achieved for all duty cycles. Consider increase Se above %s value",
                NumbToElect(m).c_str());
    if (m_pcmcMode == 0 || m_plantType == 80 || m_plantType == 84) {
        AfxMessageBox(text);
        return true;
    }
    // Mode 1 on other plants cannot work with a slope below the minimum: refuse it with the
    // same explanation rather than silently.
    AfxMessageBox(text);
    return false;
}

bool CPlanta::CheckModulatorRamp()
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!Read(m_texts[3], Vp)) return Refuse("Vp format isn't correct.\nPlease, fix it and try again.");
    if (!Read(m_texts[4], Vv)) return Refuse("Vv format isn't correct.\nPlease, fix it and try again.");
    CString text;
    if (m_Fsw <= 0) {
        text.Format("Switching frequency introduced together with plant data equals to %s but it should be greater "
                    "than zero.\nPlease, fix the problem and try again.",
                    NumbToElectUnit(m_Fsw, "Hz").c_str());
        AfxMessageBox(text);
        return false;
    }
    if (!Read(m_texts[5], tr)) return Refuse("tr format isn't correct.\nPlease, fix it and try again.");
    if (Vp - Vv <= 0) return Refuse("Vp should be greater than Vv.\nPlease, fix the problem and try again.");
    std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
    // Bridge plants modulate at a multiple of the switching frequency; the others at it.
    const double T = 1.0 / (plant ? plant->GetModulationFrequency(m_Fsw) : m_Fsw);
    const double L = plant ? plant->GetModulationPeriod(T) : T;
    if (tr > L) {
        const CString expression = plant ? plant->GetTsExpression() : CString("1/fsw");
        text.Format("tr = %s.\nTsw = %s = %s.\nHowever Tsw should be greater or equal than tr.\nPlease, "
                    "fix the problem and try again.",
                    NumbToElectUnit(tr, "s").c_str(), static_cast<const char*>(expression),
                    NumbToElectUnit(L, "s").c_str());
        AfxMessageBox(text);
        return false;
    }
    m_texts[0] = NumbToElect(plant_timing::CarrierGain(1.0 / T, tr, Vp, Vv), true);
    UpdateData(FALSE);
    return true;
}

bool CPlanta::CheckVrefAboveVo()
{
    double Vref = 0;
    if (!Read(m_texts[2], Vref)) return false;
    const double Vcc = GetVcc();
    if (m_Vo > Vref) {
        StoreVcc("0");
        return true;
    }
    if (m_Vo < Vref && Vcc > Vref) return true;
    CVrefVo dlg(this);
    dlg.m_position = m_position;
    dlg.m_type = m_type;
    dlg.m_Vref = Vref;
    dlg.m_Vo = m_Vo;
    dlg.m_vcc = Vcc == 0 ? CString("?") : NumbToElect(Vcc, true);
    if (dlg.DoModal() != IDOK) return false;
    StoreVcc(dlg.m_vcc);
    return true;
}

void CPlanta::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (!ValidateValues()) return;
    if (IsUnattenuated(m_type) && !CheckVrefAboveVo()) return;
    if (ShowsSwitchingRows() && IsCompensator(m_type) && m_position != 2 && !CheckModulatorRamp()) return;
    if (!UpdateData(TRUE)) return;
    if (!ValidateValues()) return;
    EndDialog(IDOK);
}
