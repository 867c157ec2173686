#include "powerstage/DesignWizardRules.h"

#include "libs/common/FieldRanges.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/FieldRefusal.h"

namespace design_wizard {

const char* FieldLabel(int field)
{
    static const char* const kLabels[] = {"Vin_min (V)", "Vin_max (V)", "Vo (V)", "Po_min (W)",
                                          "Po_max (W)", "Vo_Ripple (%)", "Snubber coeff."};
    return field >= 0 && field <= kSnubberText ? kLabels[field] : "";
}

CString CheckRequirements(const Texts& texts, Values& values, int* field)
{
    constexpr const char* kFix = ".\nFix the problem and try again.";
    const char* const kRipple = "Ripple is out of range \n(should be greater than 0 and less or equals to 100)";
    // Per text: what it is called in its messages, its reason when it does not read, when it is 0 or
    // less, and its range. The ripple is typed in percent.
    struct Field {
        const CString& text;
        double& value;
        const char* what;
        const char* format;
        const char* positive;
        const dv::ValueRange& range;
    };
    Values read;
    const Field fields[] = {
        {texts.vinMin, read.vinMin, "Minimum input voltage", "Minimum input voltage format isn't correct",
         "Minimum input voltage should be greater than 0", dv::ranges::kVoltage},
        {texts.vinMax, read.vinMax, "Maximum input voltage", "Maximum input voltage format isn't correct",
         "Maximum input voltage should be greater than 0", dv::ranges::kVoltage},
        {texts.vo, read.vo, "Output voltage", "Output voltage format isn't correct", "Output voltage should be greater than 0",
         dv::ranges::kVoltage},
        {texts.poMin, read.poMin, "Minimum output power", "Minimum power format isn't correct",
         "Minimum output power should be greater than 0", dv::ranges::kPower},
        {texts.poMax, read.poMax, "Maximum output power", "Maximum power format isn't correct",
         "Maximum output power should be greater than 0", dv::ranges::kPower},
        {texts.ripple, read.ripple, "Ripple", "Ripple format isn't correct", kRipple, dv::ranges::kRipplePercent},
    };
    const auto refuse = [field](int f, const CString& reason, const dv::ValueRange* range) {
        if (field) *field = f;
        return range ? dv::RangeRefusal(reason, FieldLabel(f), *range) : dv::NameTheField(reason, FieldLabel(f));
    };
    // Every text is read before any range is judged, so that a malformed text is named even when
    // an earlier value is out of range.
    for (int f = 0; f < 6; ++f) {
        if (!ElectToNumb(fields[f].text, fields[f].value))
            return refuse(f, CString(fields[f].format) + kFix, &fields[f].range);
    }
    // A value that is not positive keeps its own message; one beyond the range says so.
    const auto judge = [&](int f) -> CString {
        const Field& x = fields[f];
        if (x.range.Contains(x.value)) return "";
        if (!(x.value > 0) || f == kRippleText) return refuse(f, CString(x.positive) + kFix, &x.range);
        return refuse(f, CString(x.what) + " is out of range" + kFix, &x.range);
    };
    for (int f : {kVinMinText, kVinMaxText}) {
        if (CString r = judge(f); !r.IsEmpty()) return r;
    }
    if (read.vinMin >= read.vinMax)
        return refuse(kVinMaxText, CString("Maximum input voltage should be greater than minimum imput voltage") + kFix, nullptr);
    for (int f : {kVoText, kPoMinText, kPoMaxText}) {
        if (CString r = judge(f); !r.IsEmpty()) return r;
    }
    if (read.poMin >= read.poMax)
        return refuse(kPoMaxText, CString("Maximum output power should be greater than minimum output power") + kFix, nullptr);
    if (CString r = judge(kRippleText); !r.IsEmpty()) return r;
    read.ripple /= 100.0;
    values = read;
    if (field) *field = -1;
    return "";
}

CString CheckSnubber(const CString& text, double& value)
{
    return dv::CheckField(FieldLabel(kSnubberText), text, dv::ranges::kSnubberCoefficient, value);
}

CString CheckTopology(const CString& topology, const Values& values)
{
    if (topology == "Boost" && values.vinMin > values.vo) return "Boost converter cannot be used to reduce the input voltage";
    if (topology == "Buck" && values.vo > values.vinMax) return "Buck converter cannot be used to enhance the input voltage";
    return "";
}

TopologyOffer OfferTopologies(const Values& values, bool isolation)
{
    if (isolation) {
        // A forward steps the voltage down on its secondary; a flyback goes either way.
        return {{"Flyback", "Forward"}, values.vinMin >= values.vo ? "Forward" : "Flyback"};
    }
    if (values.vo > values.vinMax) return {{"Boost", "BuckBoost"}, "Boost"};
    if (values.vo <= values.vinMin) return {{"Buck", "BuckBoost"}, "Buck"};
    // An output inside the input range needs both directions.
    return {{"BuckBoost"}, "BuckBoost"};
}

int TopologyId(const CString& name)
{
    struct Entry {
        const char* name;
        int id;
    };
    static const Entry kEntries[] = {
        {"Buck", kBuck}, {"Boost", kBoost}, {"BuckBoost", kBuckBoost}, {"Flyback", kFlyback}, {"Forward", kForward},
    };
    for (const Entry& e : kEntries) {
        if (name == e.name) return e.id;
    }
    return 0;
}

} // namespace design_wizard
