#include "loopdesign/digital/DigiSettCheck.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/DigitalCompCalc.h"

#include "platform/base/FieldRefusal.h"

#include <cmath>

namespace {

// A frequency in a refusal: engineering notation and its unit ("250 kHz").
CString Hz(double f)
{
    return NumbToElectUnit(f, "Hz");
}

// The reason, then the field and its range on lines of their own, as every field's refusal reads.
CString Refusal(const CString& reason, const CString& field, const CString& range)
{
    const CString named = dv::NameTheField("", field);
    return reason + "\n\n" + (named.IsEmpty() ? named : named.Mid(2) + "\n") + "Range: " + range;
}

bool KnownFrequency(double fsw) { return fsw > 0 && std::isfinite(fsw); }

} // namespace

namespace digital_settings {

CString SamplingRangeText(double fsw)
{
    if (!KnownFrequency(fsw)) return "above 0 Hz";
    return "from " + Hz(fsw / kSamplingRatioLimit) + " to " + Hz(fsw * kSamplingRatioLimit) +
           ", a whole multiple or submultiple of the switching frequency (" + Hz(fsw) + ")";
}

bool WholeRatioFrequency(double fs, double fsw, double& exact)
{
    if (!(fs > 0) || !std::isfinite(fs) || !KnownFrequency(fsw)) return false;
    if (IsMultipleOrSubmultiple(fs, fsw)) {
        exact = fs;
        return true;
    }
    const double n = std::round(fs > fsw ? fs / fsw : fsw / fs);
    if (!(n >= 1)) return false;
    const double ratio = fs > fsw ? fsw * n : fsw / n;
    // The value as the program writes it: a ratio it can write only rounded is read as that ratio.
    if (NumbToElect(ratio) != NumbToElect(fs)) return false;
    exact = ratio;
    return true;
}

CString CheckSamplingField(const char* prefix, const CString& field, const CString& text, double fsw, double& fs)
{
    const CString range = SamplingRangeText(fsw);
    const auto refuse = [&](const CString& reason) { return Refusal(reason, field, range); };
    double read = 0;
    if (!ElectToNumb(text, read)) return refuse("Sampling frequency format isn't correct");
    if (!KnownFrequency(fsw)) {
        if (!(read > 0) || !std::isfinite(read)) return refuse(CString(prefix) + " frequency (" + Hz(read) + ") is out of range");
        fs = read;
        return CString();
    }
    if (!IsSamplingFrequencyInRange(read, fsw)) return refuse(SamplingRangeRefusal(prefix, read, fsw));
    double exact = 0;
    if (!WholeRatioFrequency(read, fsw, exact)) return refuse(WholeRatioRefusal(prefix, read, fsw));
    fs = exact;
    return CString();
}

CString CheckBitsField(const CString& field, const CString& text, int& bits)
{
    double read = 0;
    const CString refusal = dv::CheckField(field, text, kBitsRange, read);
    if (!refusal.IsEmpty()) return refusal;
    if (read != std::trunc(read))
        return dv::RangeRefusal(field + " must be a whole number.\nFix the problem and try again.", field, kBitsRange);
    bits = static_cast<int>(read);
    return CString();
}

CString CheckDelayField(const CString& field, const CString& text, double& td)
{
    return dv::CheckField(field, text, kDelayRange, td);
}

} // namespace digital_settings

CString SamplingRangeRefusal(const char* prefix, double fs, double fsw)
{
    return CString(prefix) + " frequency (" + Hz(fs) + ") must be between " + Hz(fsw / kSamplingRatioLimit) + " and " +
           Hz(fsw * kSamplingRatioLimit) + ", from a hundredth to a hundred times the switching frequency (" + Hz(fsw) +
           ")";
}

CString WholeRatioRefusal(const char* prefix, double fs, double fsw)
{
    return CString(prefix) + " frequency (" + Hz(fs) + ") must be multiple or submultiple of the switching frequency (" +
           Hz(fsw) + ")";
}

CString CheckDigitalSettings(int designType, const CString& outerFs, const CString& innerFs, double fsw,
                             bool* innerRefused)
{
    using digital_settings::CheckSamplingField;
    if (innerRefused) *innerRefused = false;
    double fs = 0;
    switch (designType) {
    case 1:
    case 5218: return CheckSamplingField("Sampling", CString(), outerFs, fsw, fs);
    case 2:
    case 3: {
        CString r = CheckSamplingField("Outer loop sampling", CString(), outerFs, fsw, fs);
        if (!r.IsEmpty()) return r;
        r = CheckSamplingField("Inner loop sampling", CString(), innerFs, fsw, fs);
        if (innerRefused) *innerRefused = !r.IsEmpty();
        return r;
    }
    default: return CString();
    }
}
