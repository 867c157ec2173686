#include "powerstage/ModifyDataValues.h"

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

// What each value is called when it is not positive.
constexpr const char* kPositive[kValueCount] = {
    "Minimum input voltage should be greater than zero",
    "Input voltage for control calculations should be greater than zero",
    "Input voltage for losses calculations should be greater than zero",
    "Maximum input voltage should be greater than zero",
    "Minimum output power should be greater than zero",
    "Output power for control calculations should be greater than zero",
    "Output power for losses calculations should be greater than zero",
    "Maximum output power should be greater than zero",
    "Output voltage ripple should be greater than zero",
    "Output voltage should be greater than zero",
    "Inductance value should be greater than zero",
    "Capacitor value should be greater than zero",
    "Switching frequency should be greater than zero",
};

Refusal Refuse(const char* text, int focus = 0) { return {CString(text) + kFixIt, focus}; }

} // namespace

namespace {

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
        if (!ElectToNumb(texts[i], shown)) return Refusal{CString(kNames[i]) + " format error", 0};
        values[i] = shown / ShownScale(i);
    }
    return std::nullopt;
}

std::optional<Refusal> CheckValues(const Values& v)
{
    for (int i = 0; i < kValueCount; ++i) {
        // Written so that NaN is refused with the rest.
        if (!(v[i] > 0)) return Refuse(kPositive[i], kValueEdits[i]);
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
