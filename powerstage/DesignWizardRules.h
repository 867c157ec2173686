#pragma once
// What the complete-design wizard checks and proposes, as plain code: the requirements typed in
// its six edits (engineering notation), the rule that a buck cannot raise and a boost cannot lower
// the voltage, and the topologies it offers for the voltages and the isolation asked for. The
// wizard window (powerstage/ui/DesignWizard) shows the messages; the document runs the wizard
// through its host with a DesignWizardRun.
#include "platform/base/String.h"

#include <vector>

namespace design_wizard {

// Plant type ids of the voltage-mode power stages the complete design builds.
inline constexpr int kBuck = 3;
inline constexpr int kBoost = 5;
inline constexpr int kBuckBoost = 9;
inline constexpr int kFlyback = 12;
inline constexpr int kForward = 32;

// The requirements as typed.
struct Texts {
    bool operator==(const Texts&) const = default;
    CString vinMin, vinMax, vo, poMin, poMax, ripple;
};

// The requirements read: volts, watts, and the ripple as a fraction of Vo (the typed percent / 100).
struct Values {
    bool operator==(const Values&) const = default;
    double vinMin = 0, vinMax = 0, vo = 0, poMin = 0, poMax = 0, ripple = 0;
};

// The six edits in the order of Texts, and the snubber coefficient's.
enum TextField { kVinMinText, kVinMaxText, kVoText, kPoMinText, kPoMaxText, kRippleText, kSnubberText };
// The field's label in the wizard ("Vo (V)"), by which refusals name it.
const char* FieldLabel(int field);

// The first thing wrong with the texts (the message shown), or empty when every text reads and
// every value lies in its range; `values` is written only then. A value outside its range is
// named with its label and the range; `field` (when given) receives the text to put right.
CString CheckRequirements(const Texts& texts, Values& values, int* field = nullptr);

// The flyback's snubber coefficient as typed: empty when it reads within its range (`value` then
// holds it), else the refusal naming it and its range.
CString CheckSnubber(const CString& text, double& value);

// The voltage rule of the chosen topology: a boost whose minimum input is above the output, or a
// buck whose output is above the maximum input, is refused with its message; empty otherwise.
CString CheckTopology(const CString& topology, const Values& values);

// The topologies that suit the values, in list order, and the one proposed.
struct TopologyOffer {
    bool operator==(const TopologyOffer&) const = default;
    std::vector<CString> names;
    CString selected;
};
TopologyOffer OfferTopologies(const Values& values, bool isolation);

// "Buck" 3, "Boost" 5, "BuckBoost" 9, "Flyback" 12, "Forward" 32; 0 for any other text.
int TopologyId(const CString& name);

} // namespace design_wizard

// What the document gives the wizard and what the wizard answers on OK: the snubber coefficient
// as a text both ways, the requirements read, the topology id and the "Optimize efficiency"
// choice. Untouched when the wizard is cancelled.
struct DesignWizardRun {
    CString snubberText;
    design_wizard::Values values;
    int topology = design_wizard::kBuck;
    bool optimize = true;
    // What was typed, kept with the answer. When the design asked for could not be made, the
    // document runs the wizard again with `reopen` set: it opens on these instead of its defaults,
    // so that nothing typed is lost.
    bool reopen = false;
    design_wizard::Texts texts;
    bool isolation = false;
    CString topologyName;
};
