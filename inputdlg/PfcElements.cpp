// The PFC data input's element rules: row texts in, element records out.
#include "inputdlg/PfcElements.h"

#include "inputdlg/PfcFormulas.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include <cmath>
#include <numbers>

namespace dv::pfc {

namespace {

// Converts PFC multiplier, sensor and compensator records to dialog row texts and back, with the
// row ids as the shared key between each pair of functions. Storing a multiplier clears its filter
// frequency, so the plant step must run afterwards to derive it from the stored damping and
// ripple. Storing a compensator also rebuilds its loop's modulator, whose gain is shown again when
// the rows are filled.
CString E(double v) { return NumbToElect(v); }

// A row that is missing or does not parse reads 0.
double Read(const RowTexts& texts, int row)
{
    const auto it = texts.find(row);
    double value = 0;
    if (it == texts.end() || !ElectToNumb(it->second, value)) return 0;
    return value;
}

// Where a multiplier keeps its feed-forward filter: ripple allowance, damping, frequency.
constexpr int kRipple = 1, kDamping = 2, kFilterFrequency = 3;

} // namespace

RowTexts MultiplierTexts(const CMetaFunci& m)
{
    if (m.m_type == kMultiplierFeedForward)
        return {{kRow1, E(m.m_KFF)}, {kRow2, E(m.m_KB)}, {kRow3, E(m.m_Km)}, {kRow4, E(m.m_Mn[kRipple])}};
    // Row 2 is left out because KB is not typed here: storing derives it from rows 4 and 5.
    if (m.m_type == kMultiplierResistive)
        return {{kRow1, E(m.m_KFF)}, {kRow3, E(m.m_Km)}, {kRow4, E(m.m_Rac)}, {kRow5, E(m.m_Rmo)}};
    return {};
}

void StoreMultiplier(CMetaFunci& m, int type, const RowTexts& texts, int useFeedForward)
{
    m.m_type = type;
    if (type == kMultiplierFeedForward) {
        m.m_KFF = Read(texts, kRow1);
        m.m_KB = Read(texts, kRow2);
        m.m_Km = Read(texts, kRow3);
        m.m_Mn[kRipple] = Read(texts, kRow4);
        m.m_feedForward = useFeedForward;
        // For a KFF of 0.0176 this stores about 0.0195, the factor being pi / (2 sqrt 2) = 1.11.
        m.m_V = EffectiveFeedForwardGain(type, m.m_KFF);
        m.m_Mn[kDamping] = kFeedForwardDamping;
        m.m_Mn[kFilterFrequency] = 0;
    } else if (type == kMultiplierResistive) {
        // This multiplier's feed-forward ratio and gain are set by the part, not by the user.
        m.m_KFF = kResistiveKff;
        m.m_Km = kResistiveKm;
        m.m_Rac = Read(texts, kRow4);
        m.m_Rmo = Read(texts, kRow5);
        // The old KB goes in as the fallback, so an Rac row that is missing or unreadable keeps
        // it. Rmo 2000 with Rac 1000000 gives 0.002.
        m.m_KB = ResistiveMultiplierKb(m.m_Rmo, m.m_Rac, m.m_KB);
        m.m_V = EffectiveFeedForwardGain(type, m.m_KFF);
    }
    m.m_n = 0;
}

bool StorePlantConsequences(const CPlant& plant, CMetaFunci& multiplier)
{
    // Written before the mode is tested, so the new frequency stays even when the result is false.
    // A 50 Hz line, damping 0.7 and ripple 1.5 give about 15 Hz; a ripple of 0 gives 0.
    multiplier.m_Mn[kFilterFrequency] =
        FeedForwardFilterFrequency(plant.m_fline, multiplier.m_Mn[kDamping], multiplier.m_Mn[kRipple]);
    return static_cast<int>(plant.m_mode) == 0;
}

RowTexts SensorTexts(const CMetaFunci& s, double vo)
{
    const double gain = s.m_sensorGain;
    RowTexts texts;
    switch (s.m_type) {
    case 18:
    case 50:
        texts = {{kRow1, E(gain)}, {kRow2, E(vo)}};
        // Display only: storing ignores row 3 and recomputes the product. A gain of 0.01 at 400 V
        // shows 4.
        if (vo != 0) texts[kRow3] = E(gain * vo);
        if (s.m_type == 50) texts[kRow4] = E(s.m_sensorBandwidth);
        break;
    case 20:
    case 70: texts = {{kRow1, E(gain)}}; break;
    case 21: texts = {{kRow1, E(gain)}, {kRow2, HallPoleText(s.m_sensorTau)}}; break;
    default: break;
    }
    return texts;
}

void StoreSensor(CMetaFunci& s, int type, const RowTexts& texts)
{
    const double gain = Read(texts, kRow1);
    // Row 2 is the output voltage for 18 and 50 but the pole frequency for 21; 20 and 70 do not
    // use it.
    const double vo = Read(texts, kRow2);
    switch (type) {
    case 18: {
        const double p[3] = {gain, gain * vo, 0};
        s.SetParameters(type, 0, 3, p);
        break;
    }
    case 50: {
        const double p[3] = {gain, gain * vo, Read(texts, kRow4)};
        s.SetParameters(type, 0, 3, p);
        break;
    }
    case 21: {
        const double p[2] = {gain, vo};
        s.SetParameters(type, 0, 2, p);
        break;
    }
    case 20:
    case 70: {
        const double p[1] = {gain};
        s.SetParameters(type, 0, 1, p);
        break;
    }
    default: break;
    }
    s.m_type = type;
}

RowTexts CompensatorTexts(const CMetaFunci& c, const CMetaFunci& modulator)
{
    const double gain = modulator.m_poly[2][CMetaFunci::kPolyLength - 1];
    return {{kRow1, modulator.IsEmpty() ? CString("1") : E(gain)},
            {kRow2, E(c.m_R11)},
            {kRow3, E(c.m_aux)},
            {kRow4, E(c.m_K1)},
            {kRow5, E(c.m_K2)},
            {kRow6, E(c.m_K3)},
            {kRow7, E(c.m_K4)}};
}

void SetLoopModulator(CMetaFunci& modulator, double gain)
{
    const double p[6] = {0, 0, gain, 0, 0, 1};
    modulator.SetParameters(23, 0, 6, p);
    modulator.m_type = 23;
}

bool StoreCompensator(CMetaFunci& c, CMetaFunci& modulator, const CMetaFunci& inner, int type, int loop, double fsw,
                      const RowTexts& texts)
{
    double gain = 1;
    if (loop == 1) {
        const double vp = Read(texts, kRow4), vv = Read(texts, kRow5), tr = Read(texts, kRow6);
        // Tested before the first write, so a refusal leaves both records untouched. Missing peak
        // and valley rows both read 0 and are refused too. At 100 kHz, a 9 us rise from 1 V to 5 V
        // gives 0.9 / 4 = 0.225.
        if (!InnerModulatorGain(fsw, tr, vp, vv, gain)) return false;
        c.m_K1 = vp, c.m_K2 = vv, c.m_K3 = tr;
    }
    SetLoopModulator(modulator, gain);
    // A classic compensator drives the loop through this modulator, not a user's one.
    c.m_X3 = false;
    c.m_type = type;
    c.m_R11 = Read(texts, kRow2);
    c.m_aux = Read(texts, kRow3);
    c.m_K4 = Read(texts, kRow7);
    // The oscillator is the inner loop's: its ramp sets both parts whichever loop was edited.
    const CMetaFunci& ramp = loop == 1 ? c : inner;
    // For loop 1 the ramp is the one stored just above, so this must follow it; for loop 2 the
    // inner compensator must already hold its ramp. The same 9 us example gives 1.25 nF here and
    // 13.5 kilohms below.
    c.m_K5 = OscillatorCt(fsw, ramp.m_K3, ramp.m_K1, ramp.m_K2);
    c.m_K6 = OscillatorRset(fsw, ramp.m_K3);
    return true;
}

} // namespace dv::pfc
