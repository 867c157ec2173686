#pragma once
// The values of the "Modify Data" dialog as plain code: the thirteen operating values in the order
// the design record keeps them, reading them from the edits' texts, the checks that refuse them
// (with the control that takes the focus), the topology rules of a recalculation and the choice of
// the part with the smallest losses.
#include "platform/base/String.h"

#include <array>
#include <cmath>
#include <optional>

namespace modify_data {

// Control ids of the dialog.
enum : int {
    IDD = 321,
    IDC_VIN_MIN = 1183,
    IDC_VIN_CTRL = 1184,
    IDC_VIN_LOSS = 1185,
    IDC_VIN_MAX = 1186,
    IDC_PO_MIN = 1187,
    IDC_PO_CTRL = 1188,
    IDC_PO_LOSS = 1189,
    IDC_PO_MAX = 1190,
    IDC_MOSFET = 1224,
    IDC_DIODE = 1256,
    IDC_BROWSE_MOSFET = 1286,
    IDC_L = 1510,
    IDC_C = 1511,
    IDC_TOGGLE_LAYOUT = 1660,
    IDC_BROWSE_DIODE = 1713,
    IDC_TAB = 1822,
    IDC_RECALCULATE = 1823,
    IDC_RICH_EDIT = 1826,
    IDC_USING = 1827,
    IDC_FSW = 1828,
    IDC_VO_RIP = 1829,
    IDC_VO_CTRL = 1830,
    IDC_CAPACITOR = 1831,
    IDC_BROWSE_CAPACITOR = 1832,
    IDC_CAP_COUNT = 1833,
    IDC_CAP_COUNT_LABEL = 1834,
    IDC_HELP_BUTTON = 1835,
    IDC_NEW_SPECIFICATIONS = 1912,
    IDC_BEST_MOSFET = 1914,
    IDC_BEST_DIODE = 1915,
};

// Index of each operating value: the first ten are the design record's ten values, then L, C, fsw.
enum Value : int {
    kVinMin,
    kVinCtrl,
    kVinLoss,
    kVinMax,
    kPoMin,
    kPoCtrl,
    kPoLoss,
    kPoMax,
    kVoRip,
    kVoCtrl,
    kL,
    kC,
    kFsw,
    kValueCount
};

using Values = std::array<double, kValueCount>;
using Texts = std::array<CString, kValueCount>;

// The edit that shows each value.
extern const std::array<int, kValueCount> kValueEdits;

// Why the dialog refuses what was typed: the message box text and the control that takes the
// focus (0: none).
struct Refusal {
    CString message;
    int focus = 0;
    bool operator==(const Refusal&) const = default;
};

// The edits' texts of the values, in engineering notation; the ripple, kept as a fraction, in
// percent as its label says.
Texts ValueTexts(const Values& values);

// Reads the texts in engineering notation, in value order (the ripple's percent back into a
// fraction); the first that does not read gives "<name> format error", with its field and range,
// and the focus on its edit (values before it are already stored in `values`).
std::optional<Refusal> ParseValues(const Texts& texts, Values& values);

// The range checks; the first failure wins. Each value lies in the range of its quantity (the
// wizard's for the voltages, powers and ripple): one not above zero keeps its own message, one
// beyond the range is "out of range"; both name the field and the range, and put the focus on it.
// Then the input voltages must be in order.
std::optional<Refusal> CheckValues(const Values& values);

// Plant type ids of the topologies the complete design builds.
inline constexpr int kBuck = 3, kBoost = 5, kBuckBoost = 9, kFlyback = 12, kForward = 32;

// What a recalculation refuses for the loop's plant type: a buck cannot step up past the minimum
// input voltage, a boost cannot step down below the maximum one.
std::optional<Refusal> CheckTopology(int plantType, const Values& values);

// The index of the smallest finite loss among `count` candidates, lossOf(i) giving each; on equal
// losses the earlier candidate stays. -1 when no candidate has a finite loss.
template <class LossOf>
int LowestLoss(int count, LossOf&& lossOf)
{
    int best = -1;
    double bestLoss = 0;
    for (int i = 0; i < count; ++i) {
        const double loss = lossOf(i);
        if (!std::isfinite(loss)) continue;
        if (best < 0 || loss < bestLoss) {
            best = i;
            bestLoss = loss;
        }
    }
    return best;
}

} // namespace modify_data
