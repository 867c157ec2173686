#pragma once
// The rows of the input-parameter sweep: for a tab of the sweep window and the plant, sensor and
// compensator of the loop being modified, which of the twelve rows exist, what they are called,
// where their values are read from and where a swept value is written (with what has to be
// recomputed after it). Plain code on a loop record and the row texts; the window shows them.
#include "libs/common/ValueRange.h"
#include "platform/base/String.h"

#include <array>

class CDocDat;
class CPlant;

namespace sweep {

constexpr int kRowCount = 12;
// The row that carries the load resistance: it exists in every plant layout, always hidden.
constexpr int kLoadRow = 6;

enum Tab { kTabGeneral = 0, kTabPlant = 1, kTabSensor = 2, kTabCompensator = 3 };

// Output kinds of a plant (what rows 6 to 8 of the Plant tab hold); -1 for none.
enum OutputKind {
    kOutputVoltage = 1001,
    kOutputInductorCurrent = 1002,
    kOutputCurrent = 1003,
    kOutputVoltagePcmc = 1004,
    kOutputVoltagePfc = 2001,
    kOutputVoltageResistive = 2002,
};
int GetOutputKind(int plantType);

// What the rows depend on: the tab and the elements of the loop record being modified.
struct SweepContext {
    int tab = kTabGeneral;
    int plantType = 0;
    int sensorType = 0;
    int compensatorType = 0;
    bool peakCurrent = false;     // a peak-current-mode document: tab 3 is the modulator
    bool plantIsInnerLoop = false; // the loop's plant is the closed inner loop: no plant rows
    int loop = 0;                 // 0 outer (or single), 1 inner
};
SweepContext MakeContext(const CDocDat& record, int tab, int loop, bool peakCurrent);

// The label of each row of the context; an empty label: the row does not exist.
std::array<CString, kRowCount> RowLabels(const SweepContext& context);
// Whether the row is shown: it exists and is not the load-resistance row.
bool RowShown(const SweepContext& context, int row);
// The description line of the Plant and Sensor tabs (the compensator's is the document's combo
// name); `plantName` is the plant type's display name.
CString SensorDescription(int sensorType);

struct RowTexts {
    bool operator==(const RowTexts&) const = default;
    CString value, minimum, maximum;
};
using RowGrid = std::array<RowTexts, kRowCount>;

// The rows' texts from the record: the value in engineering notation, the range from
// max(0, x − x·v/100) to x + x·v/100 with v the variation in percent, kept inside the row's own
// range when the value lies in it. Rows the context lacks are left as they are.
void FillRows(const SweepContext& context, CDocDat& record, double variation, RowGrid& rows);

// The range of the quantity a row holds (its value, minimum and maximum alike); null for a row the
// context lacks and for the hidden load-resistance row.
const dv::ValueRange* RowRange(const SweepContext& context, int row);

enum RowCheck { kRowOk = 0, kRowBad = 1, kRowZeroCrossFrequency = 2 };
// What is wrong with a row: the check, the text to put right (0 value, 1 minimum, 2 maximum), and
// the lines that name it and the range it must lie in (empty when the row passes).
struct RowProblem {
    RowCheck check = kRowOk;
    int column = 0;
    CString detail;
};
// Each of the selected row's texts reads as a number within the row's range, minimum <= maximum
// (else both are named, the minimum to put right), and minimum <= value <= maximum; on the
// General-data tab the value need not lie between the two, and a cross
// frequency of 0 or less is its own refusal. A row the context lacks passes.
RowProblem CheckRow(const SweepContext& context, const RowGrid& rows, int row);
RowCheck CheckSelectedRow(const SweepContext& context, const RowGrid& rows, int row);

// Writes the selected row's value into the record and runs the tab's follow-up. 0 when a text
// does not parse, when the value cannot stand for the quantity (an output power or a sensor pole
// frequency of 0 or less: the quantities computed from them would be infinite), or when the
// peak-current rebuild fails; the record is then untouched by the write. Row 8's write of the
// output power puts the new load resistance into row 7's value text.
int WriteSelectedRow(const SweepContext& context, CDocDat& record, RowGrid& rows, int row);

// The peak-current-mode loop after a change of its peak-current plant or modulator: operating
// point, sensed slopes, the record's peak-current set, the loop's plant copied from the
// peak-current plant, the set's results into the record, the loop tabulated. 0 when the set
// refuses the data.
int RebuildPeakCurrentSet(CDocDat& record);

} // namespace sweep
