// The rows of the input-parameter sweep by context, and what writing a row does to a loop record
// (the voltage-mode buck loop of the design tests unless a case says otherwise).
#include "tools/SweepRows.h"

#include "tests/ArchiveBytes.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sweep;
using dv::testing::kTwoPi;

// One context with the rows expected for it. Label entries left out of the initializer are null,
// and a hidden row still has its label.
struct LabelCase {
    const char* name;
    SweepContext context;
    std::array<const char*, kRowCount> labels; // "" for a missing row
    // The indices count from 0, so 6 is the seventh row.
    std::vector<int> hidden;                   // rows that exist but are not shown
};

// The context holds, in order, the tab, the plant, sensor and compensator types, the peak current
// mode flag, the inner loop flag and the loop index. Each helper varies what matters on its own
// tab and fixes the rest.
SweepContext Plant(int type, bool inner = false) { return {kTabPlant, type, 0, 0, false, inner, 0}; }
SweepContext Sensor(int type) { return {kTabSensor, 3, type, 0, false, false, 0}; }
SweepContext Compensator(int type, int loop = 0, bool peak = false) { return {kTabCompensator, 3, 18, type, peak, false, loop}; }

// The same row index can carry another quantity for another plant. Index 5 is Vo for the buck but
// IL for the boost, whose Vo sits at index 7, and Fsw is at index 9 except for type 84, where Nt3
// takes that place and Fsw moves to 11. A plant without a turns ratio leaves index 8 empty, so the
// rows after it keep their place. The load resistance at index 6 exists but is hidden for these
// converters.
const LabelCase kLabelCases[] = {
    {"general", {kTabGeneral, 3, 18, 4, false, false, 0}, {"Cross freq.(Hz)", "PhM(\xBA)"}, {}},
    {"buck 3", Plant(3),
     {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Vo(V)", "R(Ohms)", "Po(W)", "", "Fsw(Hz)"}, {6}},
    {"boost 7", Plant(7),
     {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "IL(A)", "R(Ohms)", "Vo(V)", "", "Fsw(Hz)"}, {6}},
    {"PFC 52", Plant(52),
     {"Vin(rms)(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Vo(V)", "R(Ohms)", "Po(W)", "", "Fsw(Hz)"}, {6}},
    {"flyback 12", Plant(12),
     {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Vo(V)", "R(Ohms)", "Po(W)", "Nt", "Fsw(Hz)"}, {6}},
    {"forward 84", Plant(84),
     {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Vo(V)", "R(Ohms)", "Po(W)", "Nt", "Nt3", "Lm(H)",
      "Fsw(Hz)"},
     {6}},
    {"bridge 301", Plant(301),
     {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Vo(V)", "R(Ohms)", "Po(W)", "n", "Fsw(Hz)", "Llk(H)",
      "Coss(F)"},
     {6}},
    {"output current 8", Plant(8),
     {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Io(A)", "R(Ohms)", "Po(W)", "", "Fsw(Hz)"}, {6}},
    {"inner loop as plant", Plant(40, true), {}, {}},
    {"equation plant", Plant(26), {}, {}},
    {"divider", Sensor(18), {"Gain"}, {}},
    {"current sensor", Sensor(20), {"Gain"}, {}},
    {"Hall", Sensor(21), {"Gain", "fphall(Hz)"}, {}},
    {"isolated", Sensor(50), {"Gain", "HFPole(Hz)"}, {}},
    {"equation sensor", Sensor(85), {}, {}},
    {"Type 3", Compensator(4), {"Gmod", "R11"}, {}},
    {"Type 3 inner", Compensator(4, 1), {"Gmod", "R11i"}, {}},
    {"Type 3 unattenuated", Compensator(35), {"Gmod", "R11", "Vref"}, {}},
    {"PI", Compensator(39), {"Gmod"}, {}},
    {"digital", Compensator(56), {}, {}},
    {"equation", Compensator(86), {}, {}},
    {"peak current mode", Compensator(17, 0, true), {"Se", "Att"}, {}},
};

TEST(SweepRows, LabelsAndShownRowsByContext)
{
    for (const LabelCase& c : kLabelCases) {
        SCOPED_TRACE(c.name);
        const auto labels = RowLabels(c.context);
        for (int i = 0; i < kRowCount; ++i) {
            // A null entry and an empty text both mean that the row does not exist.
            const char* expected = c.labels[static_cast<size_t>(i)] ? c.labels[static_cast<size_t>(i)] : "";
            EXPECT_EQ(labels[static_cast<size_t>(i)], expected) << "row " << i + 1;
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end();
            // A row is shown when it has a label and is not listed as hidden, so a missing row
            // must report false as well.
            EXPECT_EQ(RowShown(c.context, i), *expected != 0 && !hidden) << "row " << i + 1;
        }
    }
}

TEST(SweepRows, OutputKinds)
{
    // Several plant types share one output kind, such as 3 and 301. The equation plant 26 and type
    // 0 have none and give -1.
    const std::pair<int, int> cases[] = {{3, 1001}, {301, 1001}, {7, 1002}, {33, 1002}, {11, 1003}, {84, 1004},
                                         {45, 2001}, {53, 2002}, {26, -1}, {0, -1}};
    for (const auto& [type, kind] : cases) EXPECT_EQ(GetOutputKind(type), kind) << type;
}

// A fresh voltage-mode buck record with a Type 3 compensator at 20 kHz and 60 degrees, together
// with the row texts that the writes read and update.
struct Loop {
    CDocDat d;
    RowGrid rows;
    Loop() { dv::testing::VoltageModeBuckLoop(d, 4, 20000, 60); }
    int Write(int tab, int row, const char* value)
    {
        // The wide range from 0 to 1G keeps the minimum and maximum out of the way. The write goes
        // straight to WriteSelectedRow without CheckSelectedRow, so a refusal seen through this
        // helper comes from the writer itself. The context is made anew on each call and so
        // follows a plant or sensor changed in between.
        rows[static_cast<size_t>(row)] = {value, "0", "1G"};
        return WriteSelectedRow(MakeContext(d, tab, 0, false), d, rows, row);
    }
    CPlant& P() { return *d.GetPlant(); }
};

TEST(SweepRows, FillsValueAndRangeFromTheRecord)
{
    Loop l;
    // The range is given in percent: 50 around 30u gives 15u to 45u.
    FillRows(MakeContext(l.d, kTabPlant, 0, false), l.d, 50, l.rows);
    EXPECT_EQ(l.rows[2], (RowTexts{"30u", "15u", "45u"}));
    // Row 7 carries Vo²/Po.
    const double R = l.P().GetParamA() * l.P().GetParamA() / l.P().m_Po;
    EXPECT_EQ(l.rows[6].value, NumbToElect(R, false));
    // A negative quantity gets the minimum 0.
    l.d.m_dat.setPhM(-10);
    FillRows(MakeContext(l.d, kTabGeneral, 0, false), l.d, 50, l.rows);
    // The maximum is still the value times 1.5, so -10 gives -15.
    EXPECT_EQ(l.rows[1], (RowTexts{"-10", "0", "-15"}));
}

TEST(SweepRows, OutputPowerSetsTheLoadResistance)
{
    Loop l;
    // Parameter A is the output voltage of this plant. With 10 V and 100 W the load becomes 10 *
    // 10 / 100 = 1 ohm, and the text of the hidden resistance row is rewritten to match.
    l.P().SetParamA(10);
    ASSERT_EQ(l.Write(kTabPlant, 7, "100"), 1);
    EXPECT_EQ(l.P().m_Po, 100);
    EXPECT_DOUBLE_EQ(l.P().m_R, 1.0);
    EXPECT_EQ(l.rows[6].value, "1");

    // Type 7: row 8 is the output voltage, the load stays.
    Loop b;
    b.d.SetPlant(*dv::testing::DefaultPlant(7));
    const double R = b.P().m_R;
    // This is the same row index as in the write above, but for this plant it sets parameter A and
    // leaves m_R untouched.
    ASSERT_EQ(b.Write(kTabPlant, 7, "48"), 1);
    EXPECT_EQ(b.P().GetParamA(), 48);
    EXPECT_EQ(b.P().m_R, R);
}

TEST(SweepRows, SensorAndModulatorWrites)
{
    Loop l;
    l.d.m_sensor.m_poly[3][3] = 1e-6; // a pole the pure gain removes
    ASSERT_EQ(l.Write(kTabSensor, 0, "0.5"), 1);
    // Row 2 of m_poly is the numerator and row 3 the denominator. Columns 1 to 4 run from the cube
    // of s down to the constant, so this is 0.5 over 1.
    const double divider[2][4] = {{0, 0, 0, 0.5}, {0, 0, 0, 1}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(l.d.m_sensor.m_poly[2][j + 1], divider[0][j]);
        EXPECT_EQ(l.d.m_sensor.m_poly[3][j + 1], divider[1][j]);
    }

    const double isolated[3] = {0.2, 5, 50e3};
    // The sensor becomes type 50 before the next write, because the divider has no second row. Its
    // pole starts at 50 kHz and its gain is 0.2.
    ASSERT_EQ(l.d.m_sensor.SetParameters(50, 0, 3, isolated), 1);
    ASSERT_EQ(l.Write(kTabSensor, 1, "10k"), 1);
    EXPECT_EQ(l.d.m_sensor.m_poly[3][1], 0);
    EXPECT_EQ(l.d.m_sensor.m_poly[3][2], 0);
    // The denominator is 1 + s / (2 pi * 10 kHz), so the coefficient of s is about 1.59e-5. The
    // polynomial works in rad/s, while m_sensorBandwidth keeps the pole in Hz. The gain of 0.2
    // must survive the change.
    EXPECT_DOUBLE_EQ(l.d.m_sensor.m_poly[3][3], 1 / (kTwoPi * 1e4));
    EXPECT_EQ(l.d.m_sensor.m_poly[3][4], 1);
    EXPECT_EQ(l.d.m_sensor.m_poly[2][4], 0.2);
    EXPECT_EQ(l.d.m_sensor.m_sensorBandwidth, 1e4);

    // The first row of the compensator tab writes the modulator, which becomes a constant 0.25
    // over 1.
    ASSERT_EQ(l.Write(kTabCompensator, 0, "0.25"), 1);
    for (int j = 1; j < 4; ++j) EXPECT_EQ(l.d.m_modulator.m_poly[2][j], 0);
    EXPECT_EQ(l.d.m_modulator.m_poly[2][4], 0.25);
    EXPECT_EQ(l.d.m_modulator.m_poly[3][4], 1);
}

// Quantities whose inverse the loop uses: 0 would make it infinite. The record keeps its bytes.
TEST(SweepRows, WritesOfZeroWhereTheModelDividesByItAreRefused)
{
    struct Case {
        const char* name;
        int sensorType;
        int tab, row;
        const char* value;
    };
    // The three zeros lie inside the 0 to 1G range that Write fills in, so it is not the range
    // that refuses them. The last case fails because its text is no number.
    const Case cases[] = {
        {"Po", 18, kTabPlant, 7, "0"},
        {"HFPole", 50, kTabSensor, 1, "0"},
        {"fphall", 21, kTabSensor, 1, "0"},
        {"unparsable", 18, kTabPlant, 2, "30x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop l;
        if (c.sensorType == 50) {
            const double p[3] = {0.2, 5, 50e3};
            l.d.m_sensor.SetParameters(50, 0, 3, p);
        } else if (c.sensorType == 21) {
            const double p[2] = {0.2, 50e3};
            l.d.m_sensor.SetParameters(21, 0, 2, p);
        }
        // The bytes are taken after the sensor is set up, so that only the refused write could
        // make a difference.
        const dv::testing::Bytes before = dv::testing::store(l.d);
        EXPECT_EQ(l.Write(c.tab, c.row, c.value), 0);
        EXPECT_EQ(dv::testing::store(l.d), before);
    }
}

TEST(SweepRows, CompensatorInputResistorRebuildsTheCompensator)
{
    Loop l;
    // The regulator is calculated first because the rebuild after the write works from the
    // component values in m_ccc.
    ASSERT_EQ(l.d.CalculateRegulator(0, 0, nullptr), 1);
    const std::complex<double> before = l.d.m_compensator.Evaluate(0, kTwoPi * 1000);
    ASSERT_EQ(l.Write(kTabCompensator, 1, "20k"), 1);
    EXPECT_EQ(l.d.m_compensator.m_R11, 20e3);
    // The integrator of a Type 3 is 1/(R11·(C2 + C3)): doubling R11 halves the low-frequency gain.
    const std::complex<double> low = l.d.m_compensator.Evaluate(0, kTwoPi * 1);
    // The low-frequency gain above is read before this line, since both readings use the same
    // compensator object. Going back to 10k with the same components gives the reference for the
    // ratio. The last check then finds the original response at 1 kHz, which shows that the write
    // left the components as they were.
    l.d.m_compensator.m_R11 = 10e3;
    l.d.m_compensator.UpdateRegulator(l.d.m_ccc, l.d.m_dat.getFc());
    EXPECT_NEAR(std::abs(low) / std::abs(l.d.m_compensator.Evaluate(0, kTwoPi * 1)), 0.5, 1e-3);
    EXPECT_NEAR(std::abs(l.d.m_compensator.Evaluate(0, kTwoPi * 1000)), std::abs(before), 1e-9 * std::abs(before));
}

TEST(SweepRows, CheckOfTheSelectedRow)
{
    const SweepContext general{kTabGeneral, 3, 18, 4, false, false, 0};
    const SweepContext plant = Plant(3);
    RowGrid rows;
    // A cross frequency of 0 gets its own code, and it does so even though the minimum and maximum
    // here cannot be read.
    rows[0] = {"0", "x", "y"};
    EXPECT_EQ(CheckSelectedRow(general, rows, 0), kRowZeroCrossFrequency);
    rows[0] = {"20 k", "1k", "5k"}; // the design point may lie outside the range its slider sweeps
    EXPECT_EQ(CheckSelectedRow(general, rows, 0), kRowOk);
    rows[0] = {"20 k", "x", "y"}; // but the range must read
    EXPECT_EQ(CheckSelectedRow(general, rows, 0), kRowBad);
    rows[2] = {"50u", "15u", "45u"};
    // On the plant tab the value must lie within its minimum and maximum, unlike the cross
    // frequency above: 50u is over 45u and is refused.
    EXPECT_EQ(CheckSelectedRow(plant, rows, 2), kRowBad);
    // The ends belong to the range, so a value equal to the maximum passes.
    rows[2] = {"45u", "15u", "45u"};
    EXPECT_EQ(CheckSelectedRow(plant, rows, 2), kRowOk);
    rows[8] = {"bad", "", ""}; // row 9 does not exist for a buck: it passes
    EXPECT_EQ(CheckSelectedRow(plant, rows, 8), kRowOk);
}

} // namespace
