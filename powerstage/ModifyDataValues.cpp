#include "powerstage/ModifyDataValues.h"

#include "libs/common/FieldRanges.h"
#include "libs/nimbrel/Nimbrel.h"

namespace modify_data {

const std::array<int, kValueCount> kValueEdits = {
    IDC_VIN_MIN, IDC_VIN_CTRL, IDC_VIN_LOSS, IDC_VIN_MAX, IDC_PO_MIN, IDC_PO_CTRL, IDC_PO_LOSS,
    IDC_PO_MAX,  IDC_VO_RIP,   IDC_VO_CTRL,  IDC_L,       IDC_C,      IDC_FSW,
};

namespace {

constexpr const char* kFixIt = ".\nPlease, fix the problem and try again";

// The name each value goes by in its format error.
constexpr const char* kNames[kValueCount] = {"Vin_min", "Vin_ctrl", "Vin_loss", "Vin_max", "Po_min",
                                             "Po_ctrl", "Po_loss",  "Po_max",   "Vo_rip",  "Vo_ctrl",
                                             "L",       "C",        "fsw"};

// What each value is called in its messages; "<what> should be greater than zero" when it is not
// positive.
constexpr const char* kWhat[kValueCount] = {
    "Minimum input voltage",
    "Input voltage for control calculations",
    "Input voltage for losses calculations",
    "Maximum input voltage",
    "Minimum output power",
    "Output power for control calculations",
    "Output power for losses calculations",
    "Maximum output power",
    "Output voltage ripple",
    "Output voltage",
    "Inductance value",
    "Capacitor value",
    "Switching frequency",
};

// The field of each value as a refusal names it, with the unit of its group's title.
constexpr const char* kFields[kValueCount] = {"Vin_min (V)", "Vin_ctrl (V)", "Vin_loss (V)", "Vin_max (V)",
                                              "Po_min (W)",  "Po_ctrl (W)",  "Po_loss (W)",  "Po_max (W)",
                                              "Vo_rip (%)",  "Vo_ctrl (V)",  "L (H)",        "C (F)",
                                              "fsw (Hz)"};

// The range of each value as shown (the ripple in percent), the same as in the wizard.
const dv::ValueRange& RangeOf(int i)
{
    namespace r = dv::ranges;
    switch (i) {
    case kPoMin: case kPoCtrl: case kPoLoss: case kPoMax: return r::kPower;
    case kVoRip: return r::kRipplePercent;
    case kL: return r::kInductance;
    case kC: return r::kCapacitance;
    case kFsw: return r::kSwitchingFrequency;
    default: return r::kVoltage;
    }
}

Refusal Refuse(const char* text, int focus = 0) { return {CString(text) + kFixIt, focus}; }

// The output-voltage ripple is kept as a fraction of the output voltage; its edit, labelled
// "rip (%)", shows and reads it in percent.
double ShownScale(int i) { return i == kVoRip ? 100.0 : 1.0; }

} // namespace

Texts ValueTexts(const Values& values)
{
    Texts texts;
    for (int i = 0; i < kValueCount; ++i) texts[i] = NumbToElect(values[i] * ShownScale(i));
    return texts;
}

std::optional<Refusal> ParseValues(const Texts& texts, Values& values)
{
    for (int i = 0; i < kValueCount; ++i) {
        double shown = 0;
        if (!ElectToNumb(texts[i], shown))
            return Refusal{dv::RangeRefusal(CString(kNames[i]) + " format error", kFields[i], RangeOf(i)), kValueEdits[i]};
        values[i] = shown / ShownScale(i);
    }
    return std::nullopt;
}

std::optional<Refusal> CheckValues(const Values& v)
{
    for (int i = 0; i < kValueCount; ++i) {
        const double shown = v[i] * ShownScale(i);
        if (RangeOf(i).Contains(shown)) continue;
        // Written so that NaN is refused with the rest.
        const CString reason = CString(kWhat[i]) + (v[i] > 0 ? " is out of range" : " should be greater than zero") + kFixIt;
        return Refusal{dv::RangeRefusal(reason, kFields[i], RangeOf(i)), kValueEdits[i]};
    }
    if (v[kVinMin] >= v[kVinMax]) return Refuse("Maximum input voltage should be greater than the minimum one");
    if (v[kVinMin] > v[kVinCtrl])
        return Refuse("Input voltage for control calculations should be greater than or equals to the minimum "
                      "input voltage");
    if (v[kVinMin] > v[kVinLoss])
        return Refuse("Input voltage for losses calculations should be greater than or equals to the minimum "
                      "input voltage");
    if (v[kVinCtrl] > v[kVinMax])
        return Refuse("Input voltage for control calculations should be smaller than or equals to the maximum "
                      "input voltage");
    if (v[kVinLoss] > v[kVinMax])
        return Refuse("Input voltage for losses calculations should be smaller than or equals to the maximum "
                      "input voltage");
    return std::nullopt;
}

std::optional<Refusal> CheckTopology(int plantType, const Values& v)
{
    constexpr const char* kAdvice = "Please, \nuncheck  using these values , \npress  Calculate  \nand change the topology.";
    if (plantType == kBuck && v[kVinMin] < v[kVoCtrl])
        return Refusal{CString("You are using a Buck topology, \nso output voltage cannot be greater than the minimum "
                               "input voltage.\n") + kAdvice, 0};
    if (plantType == kBoost && v[kVoCtrl] < v[kVinMax])
        return Refusal{CString("You are using a Boost topology, \nso output voltage should be greater than the "
                               "maximum input voltage.\n") + kAdvice, 0};
    return std::nullopt;
}

} // namespace modify_data
