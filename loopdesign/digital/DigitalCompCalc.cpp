/*
 * Turns the texts of a digital controller's settings into checked numbers, and those numbers into
 * the modulator's gain, compare value, delay and timing-diagram curves. Settings enter as plant
 * defaults, as a stored array of thirteen values or as edited texts, and end in m_settings, which
 * the calculations read. Both DPWM calculations first set the periods and compare value, then the
 * duty update instant, and only then the delay, because each step reads members the previous one
 * wrote. The diagram functions use that compare value and delay, so they follow a DPWM
 * calculation. The free functions at the end load a stored array into a compensator and modulator
 * pair and test sampling frequencies against the switching frequency.
 */
#include "loopdesign/digital/DigitalCompCalc.h"

#include "core/MetaFunci.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool IsEdgeType(int type) { return type >= CDigitalCompCalc::kTrailingEdge && type <= CDigitalCompCalc::kTriangular; }

// x modulo period, taken into [0, period) also for negative x.
double PositiveRemainder(double x, double period)
{
    // std::fmod keeps the sign of x, so a negative remainder is moved up by one period: for x = -3
    // and period 10 it gives -3, then 7.
    double r = std::fmod(x, period);
    if (r < 0) r += period;
    return r;
}

// For a message without arguments overload resolution prefers this plain function to the template
// below, so the text is taken literally and not as a format.
CString Refusal(const char* text)
{
    CString s(text);
    s += "\nFix the problem and try again.";
    return s;
}

template <typename... A>
CString Refusal(const char* fmt, A... args)
{
    CString s;
    s.Format(fmt, args...);
    s += "\nFix the problem and try again.";
    return s;
}

} // namespace

double CDigitalCompCalc::ModulationFrequency() const { return m_plant ? m_plant->GetModulationFrequency(m_fsw) : m_fsw; }

// A zero switching frequency gives a zero period instead of a division by zero; BuildCarrier and
// the carrier phase test for a period that is not positive.
double CDigitalCompCalc::ModulationPeriod() const
{
    const double tsw = m_fsw != 0 ? 1 / m_fsw : 0;
    return m_plant ? m_plant->GetModulationPeriod(tsw) : tsw;
}

bool CDigitalCompCalc::PlantFixesAdHoc() const { return m_plant && m_plant->IsAdHocModulation(); }

void CDigitalCompCalc::LoadValues()
{
    m_settings.fsw = m_fsw;
    m_settings.SetDefaults(m_plant);
    if (m_samplingFixed && m_fixedTs > 0) m_settings.Fsamp = 1 / m_fixedTs;
    WriteTexts();
    m_format = 0;
}

void CDigitalCompCalc::WriteTexts()
{
    const DigitalCompSettings& s = m_settings;
    m_VminText = NumbToElect(s.Vmin, true);
    m_VmaxText = NumbToElect(s.Vmax, true);
    m_NbitsText = NumbToElect(s.Nbits, true);
    m_FsampText = NumbToElect(s.Fsamp, true);
    m_tsyncText = NumbToElect(s.tsync, true);
    m_VrefDigitalText = NumbToElect(s.Vref_Digital, true);
    // With the reference field not shown, m_Vref itself is overwritten, not just its text, so a
    // later UpdateDpwm computes Vref_Digital from 2.5 as well.
    if (!m_showVref) m_Vref = 2.5;
    m_VrefText = NumbToElect(m_Vref, true);
    m_XText = NumbToElect(s.X, true);
    m_YText = NumbToElect(s.Y, true);
    m_NstepsText = NumbToElect(s.Nsteps, true);
    m_GmodText = NumbToElect(s.Gmod, true);
    m_tdelayText = NumbToElect(s.tdelay, true);
    m_DutyText = NumbToElect(m_D, true);
}

void CDigitalCompCalc::SetFromRecord(const double (&r)[kRecordSize])
{
    DigitalCompSettings& s = m_settings;
    s.fsw = m_fsw;
    // The order of these pointers is the storage format: it must match WriteRecord, and
    // HoldsSettings and ApplyDigitalRecord pick values out by the same fixed indexes, such as 7
    // for Fsamp.
    double* fields[kRecordSize] = {&s.Nsteps, &s.tsync, &s.Gmod, &s.tdelay, &s.Vmin, &s.Vmax, &s.Nbits,
                                   &s.Fsamp, &s.Vref_Digital, &s.X, &s.Y, &s.DpwmType, &s.CoefFormat};
    for (int i = 0; i < kRecordSize; ++i) *fields[i] = r[i];
    // The override comes after the copy and before WriteTexts, so both the setting and its text
    // show the fixed sampling rate rather than the stored one.
    if (m_samplingFixed && m_fixedTs > 0) s.Fsamp = 1 / m_fixedTs;
    WriteTexts();
    m_format = static_cast<int>(s.CoefFormat);
    m_loadDefaults = 0;
}

bool CDigitalCompCalc::HoldsSettings(const double (&r)[kRecordSize])
{
    const double Nsteps = r[0], Nbits = r[6], Fsamp = r[7];
    return Nsteps > 1 && Nbits >= 1 && Fsamp > 0;
}

void CDigitalCompCalc::WriteRecord(double (&r)[kRecordSize]) const
{
    const DigitalCompSettings& s = m_settings;
    const double fields[kRecordSize] = {s.Nsteps, s.tsync, s.Gmod, s.tdelay, s.Vmin, s.Vmax, s.Nbits,
                                        s.Fsamp, s.Vref_Digital, s.X, s.Y, s.DpwmType, s.CoefFormat};
    std::copy(fields, fields + kRecordSize, r);
}

// Shared first step of UpdateDpwm and CalculateDpwm. Edge types derive Gmod from the step count
// and overwrite the stored one, while ad-hoc keeps the Gmod it was given and shows it as the
// compare value.
void CDigitalCompCalc::PeriodsAndCompare(int type)
{
    DigitalCompSettings& s = m_settings;
    m_Ts = s.Fsamp != 0 ? 1 / s.Fsamp : 0;
    m_Tsw = m_fsw != 0 ? 1 / m_fsw : 0;
    m_dpwmTypeIndex = type;
    if (IsEdgeType(type)) {
        // The counter runs from 0 to Nsteps - 1, so Nsteps must exceed 1. With Nsteps = 1001 and a
        // duty cycle of 0.4, Gmod is 0.001 and the compare value 400.
        s.Gmod = 1 / (s.Nsteps - 1);
        m_compare = m_D / s.Gmod;
    } else if (type == kAdHoc) {
        m_compare = s.Gmod;
    } else if (type < 0) {
        m_compare = -1;
    }
    m_span = 4 / m_fsw;
}

void CDigitalCompCalc::EffectiveTsync()
{
    const double te = ModulationPeriod();
    // When sampling is slower than modulation, half the difference of the periods is added: Ts =
    // 20 us and te = 10 us add 5 us. At equal periods the addition is zero, so the two branches
    // meet.
    m_tsyncEff = te > m_Ts ? m_settings.tsync : m_settings.tsync + (m_Ts - te) / 2;
}

void CDigitalCompCalc::UpdateDpwm(int type)
{
    PeriodsAndCompare(type);
    const double fe = ModulationFrequency();
    switch (type) {
    case kTrailingEdge: m_dutyUpdate = m_D / fe; break;
    case kLeadingEdge: m_dutyUpdate = (1 - m_D) / fe; break;
    case kTriangular: m_dutyUpdate = m_D / (2 * fe); break;
    default: m_dutyUpdate = -1; break;
    }
    // Needs m_dutyUpdate and m_Ts, both set above for this type; called earlier it would use the
    // values of the previous calculation.
    m_td = GetDpwmDelay();
    EffectiveTsync();
    DigitalCompSettings& s = m_settings;
    // The reference in ADC counts: 10 bits over 0 to 5 V with a 2.5 V reference give 1023 * 2.5 /
    // 5 = 511.5. Vmax must differ from Vmin, which ValidateInputs ensures.
    s.Vref_Digital = (std::pow(2.0, s.Nbits) - 1) * m_Vref / (s.Vmax - s.Vmin);
}

void CDigitalCompCalc::CalculateDpwm()
{
    const int type = static_cast<int>(m_settings.DpwmType);
    PeriodsAndCompare(type);
    switch (type) {
    case kTrailingEdge: m_edgeFraction = 1.0; m_dutyUpdate = m_D / m_fsw; break;
    case kLeadingEdge: m_edgeFraction = 0.0; m_dutyUpdate = (1 - m_D) / m_fsw; break;
    case kTriangular: m_edgeFraction = 0.5; m_dutyUpdate = 1 / (2 * m_fsw); break;
    default: m_edgeFraction = -1; m_dutyUpdate = 0; break;
    }
    m_td = GetDpwmDelay();
    EffectiveTsync();
    const double te = ModulationPeriod();
    // The delay is reduced to one modulation period before it becomes an angle, so the phase lies
    // above -360 and up to 0 degrees. A delay of 12 us with a 10 us period leaves 2 us, which is
    // -72 degrees.
    m_carrierPhase = te > 0 ? -360 * (PositiveRemainder(m_td, te) / te) : 0;
}

double CDigitalCompCalc::GetDpwmDelay() const
{
    const DigitalCompSettings& s = m_settings;
    const double fe = ModulationFrequency();
    const double te = ModulationPeriod();
    // The compare value is loaded at the start of the period the computation ends in, or of the
    // next when that period's edge has gone by before it was ready.
    const double loaded = m_dutyUpdate >= 0 ? sampled_loop::LoadingPeriodStart(s.tsync, te, m_dutyUpdate)
                                            : std::floor(s.tsync * fe) * te;
    // Time runs from the sample, tsync before the compare value is ready. With a load at 0, an
    // update instant of 4 us and tsync of 2 us, the first part is 2 us. The last term adds Ts for
    // each further sample in a modulation period: three at Fsamp = 4 fe, none at Fsamp = fe or
    // below.
    return loaded + m_dutyUpdate - s.tsync + (std::ceil(s.Fsamp / fe) - 1) * m_Ts;
}

void CDigitalCompCalc::FillTimeAxis()
{
    m_time.assign(m_N, 0.0);
    m_carrier.assign(m_N, 0.0);
    // The compare value is constant over the diagram, so its curve is a flat line to set against
    // the carrier; it must have been computed before this call.
    m_Ddpwm.assign(m_N, m_compare);
    m_Ts = m_settings.Fsamp != 0 ? 1 / m_settings.Fsamp : 0;
    // Dividing by m_N - 1 puts the last point exactly 2 Ts + tsync after the first, which lies
    // half a switching period from zero. m_N must therefore be greater than 1.
    for (int i = 0; i < m_N; ++i)
        m_time[i] = 1 / (2 * m_fsw) + i * (2 * m_Ts + m_settings.tsync) / (m_N - 1);
}

void CDigitalCompCalc::BuildCarrier(int type)
{
    const double fe = ModulationFrequency();
    const double te = ModulationPeriod();
    const double top = m_settings.Nsteps - 1;
    if (!(te > 0)) return;
    m_carrier.resize(m_time.size());
    for (size_t i = 0; i < m_time.size(); ++i) {
        // Shifting by the total delay aligns the carrier with the sampling instants, so m_td must
        // be current for the same type.
        const double u = PositiveRemainder(m_time[i] + m_td, te);
        switch (type) {
        case kTrailingEdge: m_carrier[i] = u * top * fe; m_edgeFraction = 1.0; break;
        case kLeadingEdge: m_carrier[i] = (te - u) * top * fe; m_edgeFraction = 0.0; break;
        case kTriangular: {
            // v climbs to twice the counter's top over one period and its second half is folded
            // back. With fe * te = 1, three quarters through the period v is 1.5 top and the
            // carrier 0.5 top.
            const double v = u * 2 * top * fe;
            m_carrier[i] = v <= top ? v : 2 * top * fe * te - v;
            m_edgeFraction = 0.5;
            break;
        }
        default: return;
        }
    }
}

// Values go into m_settings as they are read, so a refusal leaves the fields accepted before it
// already stored. The order of the checks decides which message appears when several fields are
// wrong.
CString CDigitalCompCalc::ValidateInputs(int type)
{
    DigitalCompSettings& s = m_settings;
    const double fsw = m_fsw;
    // The counter's largest step count: a 64-bit counter.
    const double maxSteps = 18446744073709551615.0;
    auto nstepsRange = [&]() -> CString {
        // One step leaves no range to modulate over (and a gain of 1/0).
        if (s.Nsteps <= 1) return Refusal("Nsteps should be greater than %d.", 1);
        if (s.Nsteps > maxSteps)
            return Refusal("Nsteps should not be greater than %llu.", static_cast<unsigned long long>(UINT64_MAX));
        return CString();
    };
    auto tsyncRange = [&]() -> CString {
        // The bounds scale with the switching period, from a hundredth of it to a hundred times
        // it: at 100 kHz, 0.1 us to 1 ms.
        if (s.tsync < 1 / (100 * fsw))
            return Refusal("tsync should be greater than %s .", NumbToElectUnit(1 / (100 * fsw), "s").c_str());
        if (s.tsync > 100 / fsw)
            return Refusal("tsync should not be greater than %s.", NumbToElectUnit(100 / fsw, "s").c_str());
        return CString();
    };
    if (IsEdgeType(type)) {
        const double heldD = m_D;
        if (!ElectToNumb(m_NstepsText, s.Nsteps)) return Refusal("Nsteps format isn't correct.");
        if (CString r = nstepsRange(); !r.IsEmpty()) return r;
        if (!ElectToNumb(m_tsyncText, s.tsync)) return Refusal("Tsync format isn't correct.");
        if (CString r = tsyncRange(); !r.IsEmpty()) return r;
        ElectToNumb(m_GmodText, s.Gmod);
        // The edge types derive tdelay instead of reading its text. For the triangular carrier a
        // duty cycle of 0.4 and a 10 us period give 0.6 * 0.5 * 10 = 3 us.
        s.tdelay = type == kTriangular ? (1 - heldD) * 0.5 * ModulationPeriod() : s.tsync;
    } else if (type == kAdHoc) {
        ElectToNumb(m_NstepsText, s.Nsteps);
        if (CString r = nstepsRange(); !r.IsEmpty()) return r;
        ElectToNumb(m_tsyncText, s.tsync);
        if (CString r = tsyncRange(); !r.IsEmpty()) return r;
        if (!ElectToNumb(m_GmodText, s.Gmod)) return Refusal("Gmod format isn't correct.");
        if (!ElectToNumb(m_tdelayText, s.tdelay)) return Refusal("Tdelay format isn't correct.");
    }
    if (!ElectToNumb(m_VminText, s.Vmin)) return Refusal("Vmin format isn't correct.");
    if (s.Vmin < -1000) return Refusal("Vmin should be greater than %s.", NumbToElectUnit(-1000.0, "V").c_str());
    if (s.Vmin > 1000) return Refusal("Vmin should not be greater than %s.", NumbToElectUnit(1000.0, "V").c_str());
    if (!ElectToNumb(m_VmaxText, s.Vmax)) return Refusal("Vmax format isn't correct.");
    // Written as a negated comparison so that equal limits and NaN are refused too; the difference
    // is a divisor in the reference and ADC gain formulas.
    if (!(s.Vmax > s.Vmin))
        return Refusal("Vmax should be greater than Vmin (%s).", NumbToElectUnit(s.Vmin, "V").c_str());
    if (s.Vmax > 1000) return Refusal("Vmax should not be greater than %s.", NumbToElectUnit(1000.0, "V").c_str());
    if (!ElectToNumb(m_NbitsText, s.Nbits)) return Refusal("Nbits format isn't correct.");
    if (s.Nbits < 1) return Refusal("Nbits should be greater than %d .", 1);
    if (s.Nbits > 64) return Refusal("Nbits should not be greater than %d.", 64);
    if (!ElectToNumb(m_FsampText, s.Fsamp)) return Refusal("Fsamp format isn't correct.");
    if (s.Fsamp < fsw / kSamplingRatioLimit)
        return Refusal("fsamp should be greater than %s .", NumbToElectUnit(fsw / kSamplingRatioLimit, "Hz").c_str());
    if (s.Fsamp > kSamplingRatioLimit * fsw)
        return Refusal("fsamp should not be greater than %s.",
                       NumbToElectUnit(kSamplingRatioLimit * fsw, "Hz").c_str());
    if (m_showVref && !ElectToNumb(m_VrefDigitalText, s.Vref_Digital)) return Refusal("Vref_digital format isn't correct.");
    if (!m_hideDuty) {
        if (!ElectToNumb(m_DutyText, m_D)) return Refusal("Duty cycle format is not correct");
        if (m_D < 0) return Refusal("Duty cycle should not be smaller than 0.0");
        if (m_D > 1) return Refusal("Duty cycle should not be greater than 1.0");
    }
    if (m_format == 1) {
        if (!ElectToNumb(m_XText, s.X)) return Refusal("X format isn't correct.");
        if (!ElectToNumb(m_YText, s.Y)) return Refusal("Y format isn't correct.");
    } else {
        // X and Y matter only to the QX.Y format, so in floating point an unreadable text here
        // does not refuse the input.
        ElectToNumb(m_XText, s.X);
        ElectToNumb(m_YText, s.Y);
    }
    s.DpwmType = type;
    if (type < kTrailingEdge || type > kAdHoc) return Refusal("DPWM type isn't correct.");
    s.CoefFormat = m_format;
    if (m_format < 0 || m_format > 1) return Refusal("Digital compensator coefficients format isn't correct.");
    return CString();
}

bool ApplyDigitalRecord(int id, const double (&record)[CDigitalCompCalc::kRecordSize], const CPlant& plant,
                        CMetaFunci& compensator, CMetaFunci& modulator)
{
    const double Gmod = record[2], adcMin = record[4], adcMax = record[5], bits = record[6], fs = record[7];
    // All refusals come before the first write, so on false neither object has been touched.
    if (plant.GetFsw() == 0 || fs == 0 || !(adcMin < adcMax)) return false;
    compensator.SetParameters(id, 0, CDigitalCompCalc::kRecordSize, record);
    compensator.m_type = id;
    modulator.Clear();
    modulator.m_type = 28;
    modulator.m_digitalParams[13] = (std::pow(2.0, bits) - 1) / (adcMax - adcMin);
    // The timing is worked out from the compensator, so its parameters must have been set above
    // before this line runs.
    modulator.m_digitalParams[14] = sampled_loop::DigitalTiming(compensator, plant).MeanDelay();
    modulator.m_digitalParams[15] = Gmod;
    return true;
}

bool IsMultipleOrSubmultiple(double fs, double fsw)
{
    // Neither a zero, negative nor unreadable frequency has a whole ratio to the other.
    if (!(fs > 0) || !(fsw > 0) || !std::isfinite(fs) || !std::isfinite(fsw)) return false;
    // Larger over smaller handles multiples and submultiples in one test. The comparison is exact:
    // 200 kHz with 100 kHz gives 2 and passes, 150 kHz gives 1.5 and fails, and so does a third
    // rounded to 33333.3 Hz.
    const double r = std::max(fs, fsw) / std::min(fs, fsw);
    return r == std::trunc(r);
}

bool IsSamplingFrequencyInRange(double fs, double fsw)
{
    // Both ends are included: at 100 kHz the range is 1 kHz to 10 MHz. A NaN fs fails the
    // comparisons and yields false.
    return fsw > 0 && std::isfinite(fsw) && fs >= fsw / kSamplingRatioLimit && fs <= kSamplingRatioLimit * fsw;
}
