/*
 * Connects the rows of the sweep table with the quantities of a design record: which rows exist,
 * what they are called, their ranges, and how their values are read and written. A SweepContext
 * carries the tab and the element types, and an empty label means that the row does not exist for
 * them. FillRows proposes texts from the record, CheckRow judges what was typed, and
 * WriteSelectedRow puts one value back. Plant, sensor and peak-current writes also tabulate the
 * loop again; in peak current mode RebuildPeakCurrentSet first brings the loop's plant in line
 * with the second plant.
 */
#include "tools/SweepRows.h"

#include "libs/common/FieldRanges.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"
#include "plants/PlantPhaseShifted.h"
#include "plants/Trafunci0Plant.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sweep {

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool OneOf(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// The two plant layouts. Group A: the single-output converters, the PFC stages and the
// phase-shifted bridge; group B: the isolated ones with a turns ratio.
bool IsGroupA(int type)
{
    return OneOf(type, {3, 5, 6, 7, 8, 9, 10, 11, 40, 41, 42, 43, 52, 53, 80, 81, 82, 301});
}
bool IsGroupB(int type) { return OneOf(type, {12, 13, 32, 33, 45, 46, 83, 84}); }

// What a plant row stands for.
enum class Quantity { None, Vin, RL, L, Rc, C, Output6, Load7, Output8, Nt, Nt3, Lm, Fsw, Llk, Coss };

// This is the one place that fixes the plant's row layout; labels, ranges, reading and writing all
// go through it. Rows 0 to 7 are common to both groups, and the later ones depend on the type. The
// row must lie in 0 to 11, because types 301 and 84 use it to index four-entry tables.
Quantity PlantQuantity(int type, int row)
{
    static constexpr Quantity kFirst[8] = {Quantity::Vin,     Quantity::RL,    Quantity::L,      Quantity::Rc,
                                           Quantity::C,       Quantity::Output6, Quantity::Load7, Quantity::Output8};
    const bool a = IsGroupA(type), b = IsGroupB(type);
    if (!a && !b) return Quantity::None;
    if (row < 8) return kFirst[row];
    if (a) {
        if (type == 301) {
            static constexpr Quantity kBridge[4] = {Quantity::Nt, Quantity::Fsw, Quantity::Llk, Quantity::Coss};
            return kBridge[row - 8];
        }
        // In group A row 8 stays empty, so that the switching frequency stands in row 9 as it does
        // for most of group B.
        return row == 9 ? Quantity::Fsw : Quantity::None;
    }
    if (type == 84) {
        static constexpr Quantity kForward[4] = {Quantity::Nt, Quantity::Nt3, Quantity::Lm, Quantity::Fsw};
        return kForward[row - 8];
    }
    if (row == 8) return Quantity::Nt;
    return row == 9 ? Quantity::Fsw : Quantity::None;
}

CString PlantLabel(int type, int row)
{
    const int kind = GetOutputKind(type);
    switch (PlantQuantity(type, row)) {
    case Quantity::Vin: return (type == 52 || type == 53) ? "Vin(rms)(V)" : "Vin(V)";
    case Quantity::RL: return "RL(Ohms)";
    case Quantity::L: return "L(H)";
    case Quantity::Rc: return "Rc(Ohms)";
    case Quantity::C: return "C(F)";
    case Quantity::Output6:
        // The same row holds an inductor current, an output current or a voltage. ReadRow,
        // WritePlantRow and RowRange make the same distinction by kind and must change together
        // with this line.
        return kind == kOutputInductorCurrent ? "IL(A)" : kind == kOutputCurrent ? "Io(A)" : "Vo(V)";
    case Quantity::Load7: return "R(Ohms)";
    case Quantity::Output8: return type == 7 ? "Vo(V)" : "Po(W)";
    case Quantity::Nt: return type == 301 ? "n" : "Nt";
    case Quantity::Nt3: return "Nt3";
    case Quantity::Lm: return "Lm(H)";
    case Quantity::Fsw: return "Fsw(Hz)";
    case Quantity::Llk: return "Llk(H)";
    case Quantity::Coss: return "Coss(F)";
    case Quantity::None: break;
    }
    return "";
}

// The data field of a plain plant quantity; null for the ones behind the plant's accessors.
double* PlantField(CPlant& p, Quantity q)
{
    switch (q) {
    case Quantity::RL: return &p.m_RL;
    case Quantity::L: return &p.m_L;
    case Quantity::Rc: return &p.m_Rc;
    case Quantity::C: return &p.m_C;
    case Quantity::Nt: return &p.m_Nt;
    case Quantity::Nt3: return &p.m_Nt3;
    case Quantity::Lm: return &p.m_Lm;
    case Quantity::Fsw: return &p.m_Fsw;
    case Quantity::Llk: return &p.m_Dn[CPlantPhaseShifted::kLlk];
    case Quantity::Coss: return &p.m_Dn[CPlantPhaseShifted::kCoss];
    // The input voltage and the output rows go through accessors or formulas, so callers must deal
    // with them, and with the load and empty rows, before they dereference the result.
    default: return nullptr;
    }
}

// For these kinds FillRows works out the load resistance from voltage and power; the resistive
// kind shows the stored m_R instead.
bool HasLoadRow(int kind) { return OneOf(kind, {kOutputVoltage, kOutputVoltagePcmc, kOutputVoltagePfc}); }

// Sensor rows: 0 "Gain", 1 the pole frequency of the Hall and isolated sensors.
CString SensorLabel(int type, int row)
{
    if (row == 0 && OneOf(type, {18, 20, 21, 50})) return "Gain";
    if (row == 1 && type == 21) return "fphall(Hz)";
    if (row == 1 && type == 50) return "HFPole(Hz)";
    return "";
}

CString CompensatorLabel(const SweepContext& c, int row)
{
    // Peak current mode replaces the regulator's rows altogether, whatever the compensator type.
    if (c.peakCurrent) {
        if (row == 0) return "Se";
        if (row == 1) return "Att";
        return "";
    }
    const int t = c.compensatorType;
    const bool withR11 = OneOf(t, {4, 17, 30, 31, 34, 35, 36, 37});
    // Type 39 has the first row only; the others in the list also have the second.
    if (row == 0 && (withR11 || t == 39)) return "Gmod";
    if (row == 1 && withR11) return c.loop == 1 ? "R11i" : "R11";
    if (row == 2 && OneOf(t, {34, 35, 36, 37})) return "Vref";
    return "";
}

CString Label(const SweepContext& c, int row)
{
    switch (c.tab) {
    case kTabGeneral: return row == 0 ? "Cross freq.(Hz)" : row == 1 ? "PhM(\xBA)" : "";
    // A plant that is an inner loop gets no labels, which switches off its rows wherever the label
    // is tested.
    case kTabPlant: return c.plantIsInnerLoop ? CString() : PlantLabel(c.plantType, row);
    case kTabSensor: return SensorLabel(c.sensorType, row);
    case kTabCompensator: return CompensatorLabel(c, row);
    default: return "";
    }
}

bool Parse(const CString& text, double& value) { return ElectToNumb(text, value); }

// A gain element: numerator (0, 0, 0, g) over (0, 0, 0, 1).
void SetPureGain(CMetaFunci& e, double g)
{
    // The coefficients run from index 1 to 4, with the constant term last; index 0 is not touched.
    for (int j = 1; j < 4; ++j) e.m_poly[2][j] = e.m_poly[3][j] = 0;
    e.m_poly[2][4] = g;
    e.m_poly[3][4] = 1;
}

// Expects a row that has a label and, on the plant tab, a record with a plant, since the pointer
// is dereferenced unchecked. `present` turns false for rows that have no value to read here.
double ReadRow(const SweepContext& c, CDocDat& record, int row, bool& present)
{
    present = true;
    switch (c.tab) {
    case kTabGeneral: return row == 0 ? record.m_dat.getFc() : record.m_dat.getPhM();
    case kTabPlant: {
        const CPlant& p = *record.GetPlant();
        const int kind = GetOutputKind(c.plantType);
        switch (PlantQuantity(c.plantType, row)) {
        case Quantity::Vin: return p.GetParamB();
        case Quantity::Output6:
            return kind == kOutputInductorCurrent ? p.GetParamD() : kind == kOutputCurrent ? p.GetParamE() : p.GetParamA();
        case Quantity::Output8:
            if (c.plantType == 7) return p.GetParamA();
            // For a resistive output the power is derived from voltage and resistance: 10 V across
            // 5 ohms gives 20 W.
            if (kind == kOutputVoltageResistive) return p.GetParamA() * p.GetParamA() / p.m_R;
            return p.m_Po;
        case Quantity::None:
        case Quantity::Load7: present = false; return 0;
        // The cast is there because PlantField hands out a writable pointer; the value is only
        // read.
        default: return *PlantField(const_cast<CPlant&>(p), PlantQuantity(c.plantType, row));
        }
    }
    case kTabSensor: {
        const CMetaFunci& s = record.m_sensor;
        if (row == 0) return s.m_poly[2][4];
        // The Hall sensor's pole frequency is recovered from the time constant in its denominator:
        // 1 ms gives about 159 Hz. The other sensor type with this row stores its frequency
        // directly.
        return c.sensorType == 21 ? 1 / (kTwoPi * s.m_poly[3][3]) : s.m_sensorBandwidth;
    }
    case kTabCompensator:
        // Slot 19 holds the "Se" row and slot 18 the "Att" row; WriteCompensator uses the same
        // slots.
        if (c.peakCurrent) return record.m_values.pcmcValues[row == 0 ? 19 : 18];
        if (row == 0) return record.m_modulator.m_poly[2][4];
        if (row == 1) return record.m_compensator.m_R11;
        return record.m_compensator.m_aux;
    default: present = false; return 0;
    }
}

void FillRow(RowTexts& texts, double x, double variation, const dv::ValueRange* range)
{
    // The variation is a percentage: 10 with 20 gives 8 to 12. Above 100 percent the minimum would
    // turn negative for a positive value, so it stops at 0.
    double minimum = std::max(0.0, x - x * variation / 100), maximum = x + x * variation / 100;
    // A quantity near an end of its range sweeps up to that end, not past it, so that the range
    // proposed can be applied as it stands.
    if (range && range->Contains(x)) {
        // If the range excludes its low end, that end cannot be proposed, and the minimum becomes
        // the value itself.
        if (!range->Contains(minimum)) minimum = range->lowIncluded ? range->low : x;
        if (!range->Contains(maximum)) maximum = range->high;
    }
    texts.value = NumbToElect(x, false);
    texts.minimum = NumbToElect(minimum, false);
    texts.maximum = NumbToElect(maximum, false);
}

const char* const kColumnNames[3] = {"Value", "Minimum", "Maximum"};

// The record's sensed-current resistance and compensating ramp of peak current mode.
double PcmcRs(const CDocDat& r) { return r.m_values.pcmcValues[17]; }
double PcmcSe(const CDocDat& r) { return r.m_values.pcmcValues[19]; }

// A plant row written into one plant; false when the value cannot stand for the quantity.
bool WritePlantRow(const SweepContext& c, CPlant& p, int row, double value, RowGrid& rows)
{
    const int kind = GetOutputKind(c.plantType);
    switch (PlantQuantity(c.plantType, row)) {
    case Quantity::Vin: p.SetParamB(value); return true;
    case Quantity::Output6:
        if (kind == kOutputInductorCurrent) p.SetParamD(value);
        else if (kind == kOutputCurrent) p.SetParamE(value);
        else p.SetParamA(value);
        return true;
    case Quantity::Output8: {
        if (c.plantType == 7) {
            // For type 7 this row is the output voltage, not a power, so no load resistance is
            // derived from it.
            p.SetParamA(value);
            return true;
        }
        // R = Vo²/Po: an output power of 0 leaves no load resistance.
        if (!(value > 0)) return false;
        // The voltage is read from the plant being written, so each plant gets a resistance that
        // fits its own voltage: 10 V and 20 W give 5 ohms.
        const double Vo = p.GetParamA();
        p.m_Po = value;
        p.m_R = Vo * Vo / value;
        // The load row cannot be selected for a sweep, so its text is refreshed here when the
        // power changes.
        rows[kLoadRow].value = NumbToElect(p.m_R, false);
        return true;
    }
    case Quantity::None:
    // Nothing is stored for the load row: its resistance follows from the power row.
    case Quantity::Load7: return true;
    default: *PlantField(p, PlantQuantity(c.plantType, row)) = value; return true;
    }
}

// Returns 1 on success and also when the row has nothing to write, 0 when the value is refused or
// the peak-current set cannot be rebuilt.
int WritePlant(const SweepContext& c, CDocDat& record, RowGrid& rows, int row, double value)
{
    if (c.plantIsInnerLoop || PlantQuantity(c.plantType, row) == Quantity::None) return 1;
    // The power is tested before anything is written, because the results of WritePlantRow are not
    // looked at below.
    if (PlantQuantity(c.plantType, row) == Quantity::Output8 && c.plantType != 7 && !(value > 0)) return 0;
    // In peak current mode the second plant is the one that counts, since the rebuild copies it
    // over the loop's plant.
    CPlant* written = c.peakCurrent && record.GetSecondPlant() ? record.GetSecondPlant() : record.GetPlant();
    // The loop's plant goes first, so that the load text left in the grid is the one of the plant
    // chosen above.
    if (written != record.GetPlant()) WritePlantRow(c, *record.GetPlant(), row, value, rows);
    WritePlantRow(c, *written, row, value, rows);
    written->SetPlantParameter(PcmcRs(record), PcmcSe(record));
    // The rebuild reads the second plant, so it must follow the writes. A 0 from here does not
    // undo them.
    if (c.peakCurrent && !RebuildPeakCurrentSet(record)) return 0;
    record.TabulateLoopWithoutCompensator();
    return 1;
}

int WriteSensor(const SweepContext& c, CDocDat& record, int row, double value)
{
    CMetaFunci& s = record.m_sensor;
    // Rows without a label are accepted and left alone, so the code below meets only the sensor
    // types that SensorLabel knows.
    if (SensorLabel(c.sensorType, row).IsEmpty()) return 1;
    if (row == 0) {
        for (int j = 1; j < 4; ++j) s.m_poly[2][j] = 0;
        s.m_poly[2][4] = value;
        // The gain is held twice, in the numerator and in this field, and both must change
        // together.
        s.m_sensorGain = value;
        // Type 18 becomes a pure gain and type 20 gets a zero time constant, while types 21 and 50
        // keep the pole set through row 1.
        if (c.sensorType == 18) {
            for (int j = 1; j < 4; ++j) s.m_poly[3][j] = 0;
            s.m_poly[3][4] = 1;
        } else if (c.sensorType == 20) {
            s.m_sensorTau = 0;
        }
    } else {
        // A pole at 0 Hz would have an infinite time constant.
        if (!(value > 0)) return 0;
        // A pole at 1000 Hz gives a time constant of about 159 microseconds.
        const double tau = 1 / (kTwoPi * value);
        // ReadRow takes the frequency of type 50 from this field but works out that of type 21
        // from the denominator, so only type 50 stores it.
        if (c.sensorType == 50) s.m_sensorBandwidth = value;
        s.m_poly[3][1] = s.m_poly[3][2] = 0;
        s.m_poly[3][3] = tau;
        s.m_sensorTau = tau;
        s.m_poly[3][4] = 1;
    }
    record.TabulateLoopWithoutCompensator();
    return 1;
}

// Peak current rows go to the modulator and to the record's slots and then rebuild the whole set.
// The other rows change one element, and the loop is not tabulated for them, as its table leaves
// the compensator out.
int WriteCompensator(const SweepContext& c, CDocDat& record, int row, double value)
{
    if (CompensatorLabel(c, row).IsEmpty()) return 1;
    if (c.peakCurrent) {
        CMetaFunci& m = record.m_pcmcModulator;
        if (row == 0) {
            // The record's slot is what PcmcSe reads during the rebuild, so it must be set before
            // that call.
            record.m_values.pcmcValues[19] = value;
            m.m_Mn[6] = value;
        } else {
            record.m_values.pcmcValues[18] = value;
            m.m_Mn[8] = value;
        }
        for (int j = 1; j < 4; ++j) m.m_poly[2][j] = 0;
        m.m_poly[2][4] = value;
        return RebuildPeakCurrentSet(record);
    }
    if (row == 0) {
        SetPureGain(record.m_modulator, value);
    } else if (row == 1) {
        record.m_compensator.m_R11 = value;
        // The regulator is updated after the resistance is stored, with the crossover frequency
        // now in the record.
        record.m_compensator.UpdateRegulator(record.m_ccc, record.m_dat.getFc());
    } else {
        record.m_compensator.m_aux = value;
    }
    return 1;
}

} // namespace

// The kind decides what the output rows mean: their labels, accessors and ranges. Any plant type
// not listed gives -1, which falls into the voltage branches where a kind is tested.
int GetOutputKind(int plantType)
{
    if (OneOf(plantType, {3, 5, 9, 12, 32, 301})) return kOutputVoltage;
    if (OneOf(plantType, {6, 7, 10, 33})) return kOutputInductorCurrent;
    if (OneOf(plantType, {8, 11, 13})) return kOutputCurrent;
    if (OneOf(plantType, {80, 81, 82, 83, 84})) return kOutputVoltagePcmc;
    if (OneOf(plantType, {40, 41, 42, 43, 45, 46})) return kOutputVoltagePfc;
    if (OneOf(plantType, {52, 53})) return kOutputVoltageResistive;
    return -1;
}

// The context is a snapshot of the types, so it has to be made again after the record's elements
// change type. Without a plant the two plant fields keep their defaults.
SweepContext MakeContext(const CDocDat& record, int tab, int loop, bool peakCurrent)
{
    SweepContext c;
    c.tab = tab;
    c.loop = loop;
    c.peakCurrent = peakCurrent;
    if (const CPlant* p = record.GetPlant()) {
        c.plantType = p->m_type;
        c.plantIsInnerLoop = p->m_outerLoop;
    }
    c.sensorType = record.m_sensor.m_type;
    c.compensatorType = record.m_compensator.m_type;
    return c;
}

std::array<CString, kRowCount> RowLabels(const SweepContext& context)
{
    std::array<CString, kRowCount> labels;
    for (int i = 0; i < kRowCount; ++i) labels[static_cast<size_t>(i)] = Label(context, i);
    return labels;
}

bool RowShown(const SweepContext& context, int row)
{
    // The load row has a label and is filled in, but it cannot be chosen, because its value
    // follows from other rows.
    return !(context.tab == kTabPlant && row == kLoadRow) && !Label(context, row).IsEmpty();
}

CString SensorDescription(int sensorType)
{
    switch (sensorType) {
    case 18: return "Voltage divider";
    case 19: return "Embedded V.div.";
    case 20: return "Current sensor";
    case 21: return "Hall effect sensor";
    case 50: return "Isolated voltage sensor";
    case 85: return "Source code";
    default: return "";
    }
}

void FillRows(const SweepContext& context, CDocDat& record, double variation, RowGrid& rows)
{
    // ReadRow and the load row below dereference the plant, so a record without one must leave
    // here.
    if (context.tab == kTabPlant && (context.plantIsInnerLoop || !record.GetPlant())) return;
    for (int i = 0; i < kRowCount; ++i) {
        // Rows that do not exist keep whatever texts the grid already had.
        if (Label(context, i).IsEmpty()) continue;
        RowTexts& texts = rows[static_cast<size_t>(i)];
        if (context.tab == kTabPlant && i == kLoadRow) {
            const CPlant& p = *record.GetPlant();
            const int kind = GetOutputKind(context.plantType);
            if (kind == kOutputVoltageResistive) {
                // The load row passes no range, so its proposed ends are limited only by zero.
                FillRow(texts, p.m_R, variation, nullptr);
            } else if (HasLoadRow(kind)) {
                const double Vo = p.GetParamA();
                // Without output power there is no finite load, so the texts are cleared instead
                // of dividing by zero. At 12 V and 24 W the row shows 6 ohms.
                if (p.m_Po == 0) texts = {};
                else FillRow(texts, Vo * Vo / p.m_Po, variation, nullptr);
            }
            continue;
        }
        bool present = false;
        const double x = ReadRow(context, record, i, present);
        if (present) FillRow(texts, x, variation, RowRange(context, i));
    }
}

const dv::ValueRange* RowRange(const SweepContext& c, int row)
{
    namespace r = dv::ranges;
    // The bounds come first, because Label may use the row as a table index. A null result means
    // that the row has no limits to check.
    if (row < 0 || row >= kRowCount || Label(c, row).IsEmpty()) return nullptr;
    switch (c.tab) {
    case kTabGeneral: return row == 0 ? &r::kCrossFrequency : &r::kPhaseMargin;
    case kTabPlant: {
        const int kind = GetOutputKind(c.plantType);
        switch (PlantQuantity(c.plantType, row)) {
        case Quantity::Vin: return &r::kVoltage;
        case Quantity::RL:
        case Quantity::Rc: return &r::kParasiticResistance;
        case Quantity::L:
        case Quantity::Lm:
        case Quantity::Llk: return &r::kInductance;
        case Quantity::C: return &r::kCapacitance;
        case Quantity::Output6:
            return kind == kOutputInductorCurrent || kind == kOutputCurrent ? &r::kCurrent : &r::kVoltage;
        case Quantity::Output8: return c.plantType == 7 ? &r::kVoltage : &r::kPower;
        case Quantity::Nt:
        case Quantity::Nt3: return &r::kTurnsRatio;
        case Quantity::Fsw: return &r::kSwitchingFrequency;
        case Quantity::Coss: return &r::kSwitchCapacitance;
        case Quantity::Load7:
        case Quantity::None: return nullptr;
        }
        return nullptr;
    }
    case kTabSensor: return row == 0 ? &r::kGain : &r::kPoleFrequency;
    case kTabCompensator:
        if (c.peakCurrent) return row == 0 ? &r::kRampSlope : &r::kGain;
        return row == 0 ? &r::kGain : row == 1 ? &r::kCompensatorResistance : &r::kReferenceVoltage;
    default: return nullptr;
    }
}

// Reads value, minimum and maximum in that order and reports the first text that fails, with its
// column as 0, 1 or 2. Only when all three lie in the quantity's range are they compared with one
// another.
RowProblem CheckRow(const SweepContext& context, const RowGrid& rows, int row)
{
    const dv::ValueRange* range = RowRange(context, row);
    // A row without a range passes unchecked.
    if (!range) return {};
    const RowTexts& t = rows[static_cast<size_t>(row)];
    const CString label = Label(context, row);
    const CString* texts[3] = {&t.value, &t.minimum, &t.maximum};
    double read[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const dv::FieldReading reading = dv::ReadField(*texts[k], *range, read[k]);
        if (reading == dv::FieldReading::kOk) continue;
        RowProblem problem;
        // A crossover frequency of zero or below gets its own code so that the caller can tell it
        // apart; one above the range is an ordinary bad row. This holds for the value column, not
        // for the two ends.
        problem.check = context.tab == kTabGeneral && row == 0 && k == 0 && reading == dv::FieldReading::kOutOfRange &&
                                !(read[k] > 0)
                            ? kRowZeroCrossFrequency
                            : kRowBad;
        problem.column = k;
        problem.detail = dv::FieldAndRange(label + ", " + kColumnNames[k], *range);
        return problem;
    }
    RowProblem problem;
    problem.check = kRowBad;
    // A range upside down is wrong in its ends, whatever the value: the slider would sweep from
    // the maximum down past the minimum. The Minimum is named first and takes the focus.
    if (read[1] > read[2]) {
        problem.column = 1;
        problem.detail = "Field: " + label + ", Minimum and Maximum\nThe Minimum, " + t.minimum +
                         ", lies above the Maximum, " + t.maximum;
        return problem;
    }
    // The design point may be typed outside the range its slider sweeps; a swept quantity stands
    // between its minimum and maximum.
    if (context.tab == kTabGeneral || (read[1] <= read[0] && read[0] <= read[2])) return {};
    // The general tab never gets this far. On the other tabs a value of 5 with the ends 6 and 9 is
    // refused here, while a value equal to an end passes.
    problem.detail = "Field: " + label + ", Value\nRange: from its Minimum, " + t.minimum + ", to its Maximum, " +
                     t.maximum;
    return problem;
}

RowCheck CheckSelectedRow(const SweepContext& context, const RowGrid& rows, int row)
{
    return CheckRow(context, rows, row).check;
}

// Returns 1 when the value was written or there was nothing to write, and 0 when it was refused.
// Only parsing is tested here; the ranges and the order of the ends are CheckRow's part.
int WriteSelectedRow(const SweepContext& context, CDocDat& record, RowGrid& rows, int row)
{
    if (row < 0 || row >= kRowCount) return 1;
    const RowTexts& t = rows[static_cast<size_t>(row)];
    double value = 0, minimum = 0, maximum = 0;
    // All three texts must parse, although only the value goes into the record.
    if (!Parse(t.value, value) || !Parse(t.minimum, minimum) || !Parse(t.maximum, maximum)) return 0;
    switch (context.tab) {
    case kTabGeneral:
        if (row == 0) record.m_dat.setFc(value);
        else if (row == 1) record.m_dat.setPhM(value);
        return 1;
    case kTabPlant: return record.GetPlant() ? WritePlant(context, record, rows, row, value) : 1;
    case kTabSensor: return WriteSensor(context, record, row, value);
    case kTabCompensator: return WriteCompensator(context, record, row, value);
    default: return 1;
    }
}

// Recomputes the peak-current data from the second plant and then makes the loop's plant a copy of
// it. It returns 0 when either plant is absent or SetLoopData fails; in each of these cases the
// loop's plant and its table are left as they were.
int RebuildPeakCurrentSet(CDocDat& record)
{
    CPlant* pcmc = record.GetSecondPlant();
    if (!pcmc || !record.GetPlant()) return 0;
    CPlant& p = *pcmc;
    // The operating point comes first, so that the slopes, the sensed current and the mode read
    // below belong to the plant's present values.
    p.ComputeOperatingPoint();
    const double Rs = PcmcRs(record);
    const double Vin = p.GetParamB(), Vo = p.GetParamA();
    // The sensed current's slopes of the plant's own topology, as its own set is built with them.
    const CPlant::SensedSlopes slopes = p.GetSensedSlopes(Rs);
    CTrafunci0& set = record.m_pcmcSet;
    // The set's mode is the plant's conduction mode (0 continuous, 1 discontinuous).
    if (!pcmc_set::SetLoopData(set, p.m_type, static_cast<int>(p.m_mode), Vin, Vo, p.m_Fsw, p.m_R, p.m_C, p.m_Rc, p.m_L,
                               p.m_RL, p.GetSensedCurrent(), p.GetParamC(), 0, p.m_Po, p.m_Nt, 0, 0, 0, Rs,
                               slopes.rise, slopes.fall, PcmcSe(record), p.m_Lm, p.GetParamE(), p.GetSensedCurrent(),
                               &p))
        return 0;
    // The loop's plant takes the peak-current plant's values and keeps its own class and type id.
    CPlant& loop = *record.GetPlant();
    // The assignment below would overwrite the type and the owning document, so both are saved
    // here and put back afterwards.
    const int loopType = loop.m_type;
    CCtrolDoc* owner = loop.m_pDoc;
    loop = p;
    loop.m_type = loopType;
    loop.m_pDoc = owner;
    // The set must be stored after the assignment, which would otherwise replace it with the
    // second plant's own.
    loop.m_pcmc = set;
    auto& v = record.m_values.pcmcValues;
    // The switching period: 100 kHz gives 10 microseconds, and a frequency that is not positive
    // gives 0 instead of a division by zero.
    v[20] = p.m_Fsw > 0 ? 1 / p.m_Fsw : 0;
    v[21] = set.S;
    v[22] = set.Fm;
    v[23] = set.kf;
    v[24] = set.wp;
    v[25] = record.m_dat.PhMmin;
    // The table is built last, since it has to reflect the values the loop's plant has just taken
    // over.
    record.TabulateLoopWithoutCompensator();
    return 1;
}

} // namespace sweep
