#include "loopdesign/digital/DigiSettCheck.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/DigitalCompCalc.h"

namespace {

CString CheckOne(const CString& text, double fsw, const char* prefix)
{
    double fs = 0;
    if (!ElectToNumb(text, fs)) return "Sampling frequency format isn't correct";
    CString message;
    if (!IsMultipleOrSubmultiple(fs, fsw)) {
        message.Format("%s frequency (%s) must be multiple or submultiple of the switching frequency (%s)",
                       prefix, NumbToElectUnit(fs, "Hz").c_str(), NumbToElectUnit(fsw, "Hz").c_str());
        return message;
    }
    if (!IsSamplingFrequencyInRange(fs, fsw)) return SamplingRangeRefusal(prefix, fs, fsw);
    return CString();
}

} // namespace

CString SamplingRangeRefusal(const char* prefix, double fs, double fsw)
{
    CString message;
    message.Format("%s frequency (%s) must be between %s and %s, from a hundredth to a hundred times the "
                   "switching frequency (%s)",
                   prefix, NumbToElectUnit(fs, "Hz").c_str(), NumbToElectUnit(fsw / kSamplingRatioLimit, "Hz").c_str(),
                   NumbToElectUnit(fsw * kSamplingRatioLimit, "Hz").c_str(), NumbToElectUnit(fsw, "Hz").c_str());
    return message;
}

CString CheckDigitalSettings(int designType, const CString& outerFs, const CString& innerFs, double fsw,
                             bool* innerRefused)
{
    if (innerRefused) *innerRefused = false;
    switch (designType) {
    case 1:
    case 5218: return CheckOne(outerFs, fsw, "Sampling");
    case 2:
    case 3: {
        CString r = CheckOne(outerFs, fsw, "Outer loop sampling");
        if (!r.IsEmpty()) return r;
        r = CheckOne(innerFs, fsw, "Inner loop sampling");
        if (innerRefused) *innerRefused = !r.IsEmpty();
        return r;
    }
    default: return CString();
    }
}
