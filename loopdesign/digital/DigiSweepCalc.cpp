#include "loopdesign/digital/DigiSweepCalc.h"

#include "core/FigureNames.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"
#include "loopdesign/digital/DigiSettCheck.h"
#include "loopdesign/digital/DigitalCompCalc.h"

#include <cmath>
#include <vector>

namespace digisweep {

const char* const kNoWarnings = "No warnings";

namespace {

bool Read(const CString& text, double& value) { return ElectToNumb(text, value); }

int RoundBits(double x) { return static_cast<int>(std::trunc(x + 0.5)); }

const char* const kDefaults[kTextCount] = {"100K", "50K", "500K", "12", "8", "24", "1u", "0.1u", "10u"};

// The three range rules a frequency-like factor shares: a range that holds its value.
void RepairRange(Texts& t, int first, const char* negativeMinimum)
{
    double v = 0, lo = 0, hi = 0;
    Read(t[first + 1], lo);
    if (lo < 0) {
        t[first + 1] = negativeMinimum;
        Read(t[first + 1], lo);
    }
    Read(t[first], v);
    Read(t[first + 2], hi);
    if (lo >= hi) {
        hi = 2 * lo;
        t[first + 2] = NumbToElect(hi);
    }
    if (lo > v) {
        lo = v / 2;
        t[first + 1] = NumbToElect(lo);
    }
    if (v > hi) t[first + 2] = NumbToElect(2 * v);
}

const char* const kReference = "\r\nPlease, see \"Limit cycling\" in help file.";

} // namespace

int FirstText(int factor)
{
    switch (factor) {
    case kSamplingFrequency: return kFs;
    case kBits: return kBitsValue;
    default: return kTd;
    }
}

bool SliderPosition(const Texts& texts, int factor, int& position)
{
    position = 0;
    const int first = FirstText(factor);
    double v = 0, lo = 0, hi = 0;
    if (!Read(texts[first + 1], lo) || !Read(texts[first], v) || !Read(texts[first + 2], hi)) return false;
    // The bits move on one linear scale both ways, so the thumb sits where a drag would put it.
    const double p = factor == kBits ? kSliderRange * (v - lo) / (hi - lo)
                                     : kSliderRange * (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    if (!std::isfinite(p)) return false;
    position = static_cast<int>(std::trunc(p));
    return true;
}

bool ValueAtPosition(const Texts& texts, int factor, int position, double& value, double fsw)
{
    const int first = FirstText(factor);
    double lo = 0, hi = 0;
    if (!Read(texts[first + 1], lo) || !Read(texts[first + 2], hi)) return false;
    const double x = double(position) / kSliderRange;
    value = factor == kBits ? std::trunc(lo + 0.5 + (hi - lo) * x)
                            : std::pow(10.0, std::log10(lo) + (std::log10(hi) - std::log10(lo)) * x);
    if (!std::isfinite(value) || (factor != kBits && !(value > 0))) return false;
    if (factor == kSamplingFrequency && fsw > 0) return NearestWholeRatio(value, lo, hi, fsw, value);
    return true;
}

bool NearestWholeRatio(double f, double lo, double hi, double fsw, double& value)
{
    if (!(f > 0) || !(fsw > 0) || !std::isfinite(fsw)) return false;
    bool found = false;
    double best = 0;
    const int most = static_cast<int>(kSamplingRatioLimit);
    for (int n = 1; n <= most; ++n) {
        for (const double ratio : {fsw * n, fsw / n}) {
            // The value as its text will hold it: fsw/3 written with three decimals is no longer
            // a third of fsw, and the settings would refuse it.
            double written = 0;
            if (!Read(NumbToElect(ratio), written) || !IsMultipleOrSubmultiple(written, fsw) ||
                !IsSamplingFrequencyInRange(written, fsw))
                continue;
            if (written < lo * (1 - 1e-12) || written > hi * (1 + 1e-12)) continue;
            const double distance = std::fabs(std::log(written / f));
            if (!found || distance < best) {
                best = distance;
                value = written;
                found = true;
            }
        }
    }
    return found;
}

CString CheckSamplingFrequency(const Texts& texts, double fsw, int& text)
{
    text = kFs;
    if (!(fsw > 0) || !std::isfinite(fsw)) return CString();
    const struct {
        int text;
        const char* prefix;
    } kEach[] = {{kFs, "Sampling"}, {kFsMin, "Minimum sampling"}, {kFsMax, "Maximum sampling"}};
    for (const auto& e : kEach) {
        double x = 0;
        // A text that does not read is mended to its default, as ever.
        if (!Read(texts[e.text], x)) continue;
        text = e.text;
        if (e.text == kFs && !IsMultipleOrSubmultiple(x, fsw)) {
            CString message;
            message.Format("Sampling frequency (%s) must be multiple or submultiple of the switching frequency "
                           "(%s)",
                           NumbToElectUnit(x, "Hz").c_str(), NumbToElectUnit(fsw, "Hz").c_str());
            return message;
        }
        if (!IsSamplingFrequencyInRange(x, fsw)) return SamplingRangeRefusal(e.prefix, x, fsw);
    }
    text = kFs;
    return CString();
}

void ValidateRanges(Texts& t)
{
    double x = 0;
    for (int i = 0; i < kTextCount; ++i)
        if (!Read(t[i], x)) t[i] = kDefaults[i];
    RepairRange(t, kFs, "100K");
    RepairRange(t, kTd, "1u");

    double v = 0, lo = 0, hi = 0;
    Read(t[kBitsValue], v);
    Read(t[kBitsMin], lo);
    Read(t[kBitsMax], hi);
    int value = RoundBits(v), minimum = RoundBits(lo), maximum = RoundBits(hi);
    if (minimum < 0) {
        minimum = 8;
        t[kBitsMin] = "8";
    }
    if (minimum >= maximum) {
        maximum = 2 * minimum;
        t[kBitsMax] = NumbToElect(maximum);
    }
    if (value < minimum) {
        if (value <= 4) {
            minimum = 4;
            value = 12;
            t[kBitsMin] = "4";
            t[kBitsValue] = "12";
        } else {
            minimum = value / 2;
            t[kBitsMin] = NumbToElect(minimum);
        }
    }
    if (value > maximum) t[kBitsMax] = NumbToElect(2 * value);
}

CString Warnings(double limitCycleIndex, double gainMargin, int unstablePoles)
{
    std::vector<CString> warnings;
    if (unstablePoles > 0) {
        CString unstable;
        unstable.Format("The loop as it runs is unstable: %d pole%s of its closed loop outside the unit circle.",
                        unstablePoles, unstablePoles == 1 ? "" : "s");
        warnings.push_back(unstable);
    }
    if (limitCycleIndex >= 1)
        warnings.push_back(CString("Limit cycling oscillations can occur due to the integral gain.") + kReference);
    // An unstable loop does not settle into a limit cycle: its gain margin (negative) warns of
    // nothing more than its instability does.
    if (unstablePoles <= 0 && gainMargin != kNoGainMargin && gainMargin < kGainMarginLimit)
        warnings.push_back(CString("Limit cycling oscillations can occur due to gain margin.") + kReference);
    if (warnings.empty()) return kNoWarnings;
    CString text;
    for (size_t i = 0; i < warnings.size(); ++i) {
        CString number;
        number.Format("[%d] ", static_cast<int>(i + 1));
        if (i > 0) text += "\r\n\r\n";
        text += number + warnings[i];
    }
    return text;
}

CString LoopWarnings(const CDocDat& record)
{
    const loop_analysis::LoopAnalysis& a = record.AnalyseRunningLoop();
    const double gm = std::isfinite(a.gmLevelDb) ? -a.gmLevelDb : kNoGainMargin;
    return Warnings(record.m_values.limitCycleIndex, gm, a.unstablePoles);
}

CString LoopFigures(const CDocDat& record)
{
    const loop_analysis::LoopAnalysis& a = record.AnalyseRunningLoop();
    CString text = record.RunsDigitalVersion() ? "Loop as it runs, Tz: " : "Loop: ";
    if (a.crossings.empty()) {
        text += "no 0 dB crossing";
    } else {
        const loop_analysis::CrossoverPoint least = a.Least();
        CString phM;
        phM.Format("%.4g", least.PhM);
        text += "fc = " + NumbToElect(least.Fc) + "Hz, PhM = " + phM + "\xBA";
    }
    // Decibels and degrees as plain numbers: a prefix ("834m dB") reads badly on them.
    // The gain margin of an unstable loop does not apply.
    CString gm;
    if (!a.Stable()) gm = CString(", GM ") + figure_names::kGainMarginUnstable;
    else if (std::isfinite(a.gmLevelDb)) gm.Format(", GM = %.4g dB", -a.gmLevelDb);
    else gm = ", GM unbounded";
    text += gm;
    text += a.Stable() ? ", stable" : ", unstable";
    return text;
}

Texts LoadTexts(const CDocDat& record)
{
    const CMetaFunci& c = record.m_compensator;
    return {NumbToElect(c.m_fs),   NumbToElect(c.m_fsStart),   NumbToElect(c.m_fsEnd),
            NumbToElect(c.m_bits), NumbToElect(c.m_bitsStart), NumbToElect(c.m_bitsEnd),
            NumbToElect(c.m_td),   NumbToElect(c.m_tdStart),   NumbToElect(c.m_tdEnd)};
}

void StoreValues(const Texts& t, CDocDat& record)
{
    CMetaFunci& c = record.m_compensator;
    auto store = [&](int i, double& target) {
        double x = 0;
        if (Read(t[i], x)) target = x;
    };
    auto storeBits = [&](int i, int& target) {
        double x = 0;
        if (Read(t[i], x)) target = RoundBits(x);
    };
    store(kFs, c.m_fs);
    store(kFsMin, c.m_fsStart);
    store(kFsMax, c.m_fsEnd);
    storeBits(kBitsValue, c.m_bits);
    storeBits(kBitsMin, c.m_bitsStart);
    storeBits(kBitsMax, c.m_bitsEnd);
    store(kTd, c.m_td);
    store(kTdMin, c.m_tdStart);
    store(kTdMax, c.m_tdEnd);
}

bool ApplyValues(const Texts& t, CDocDat& record, const std::function<void()>& applied)
{
    double fs = 0, bits = 0, td = 0;
    if (!Read(t[kFs], fs) || !Read(t[kBitsValue], bits) || !Read(t[kTd], td)) return false;
    CMetaFunci& c = record.m_compensator;
    c.m_fs = fs;
    c.m_bits = RoundBits(bits);
    c.m_td = td;
    c.CalDigitalCoefs(record.m_dat.getFc());
    record.CalculateLimitCycleIndex();
    if (applied) applied();
    return true;
}

} // namespace digisweep
