#include "powerstage/DesignWizardRules.h"

#include "libs/nimbrel/Nimbrel.h"

namespace design_wizard {

CString CheckRequirements(const Texts& texts, Values& values)
{
    // Every text is read before any range is judged, so that a malformed text is named even when
    // an earlier value is out of range.
    struct Field {
        const CString& text;
        double& value;
        const char* message;
    };
    Values read;
    const Field fields[] = {
        {texts.vinMin, read.vinMin, "Minimum input voltage format isn't correct.\nFix the problem and try again."},
        {texts.vinMax, read.vinMax, "Maximum input voltage format isn't correct.\nFix the problem and try again."},
        {texts.vo, read.vo, "Output voltage format isn't correct.\nFix the problem and try again."},
        {texts.poMin, read.poMin, "Minimum power format isn't correct.\nFix the problem and try again."},
        {texts.poMax, read.poMax, "Maximum power format isn't correct.\nFix the problem and try again."},
        {texts.ripple, read.ripple, "Ripple format isn't correct.\nFix the problem and try again."},
    };
    for (const Field& f : fields) {
        if (!ElectToNumb(f.text, f.value)) return f.message;
    }
    read.ripple /= 100.0;

    struct Range {
        bool refused;
        const char* message;
    };
    const Range ranges[] = {
        {read.vinMin <= 0, "Minimum input voltage should be greater than 0.\nFix the problem and try again."},
        {read.vinMax <= 0, "Maximum input voltage should be greater than 0.\nFix the problem and try again."},
        {read.vinMin >= read.vinMax,
         "Maximum input voltage should be greater than minimum imput voltage.\nFix the problem and try again."},
        {read.vo <= 0, "Output voltage should be greater than 0.\nFix the problem and try again."},
        {read.poMin <= 0, "Minimum output power should be greater than 0.\nFix the problem and try again."},
        {read.poMax <= 0, "Maximum output power should be greater than 0.\nFix the problem and try again."},
        {read.poMin >= read.poMax,
         "Maximum output power should be greater than minimum output power.\nFix the problem and try again."},
        {read.ripple <= 0 || read.ripple > 1,
         "Ripple is out of range \n(should be greater than 0 and less or equals to 100).\nFix the problem and try again."},
    };
    for (const Range& r : ranges) {
        if (r.refused) return r.message;
    }
    values = read;
    return "";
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
