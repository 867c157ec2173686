#include "tests/TestData.h"
#include "tests/ArchiveBytes.h"
#include "plants/Trafunci.h"

#include "core/AppState.h"
#include "core/MetaFunci.h"
#include "loopdesign/Ccc.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("plants/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a record as a document of format version v would; returns the bytes left over.
std::uint64_t load(CTrafunci& t, const Bytes& bytes, int v) { return dv::testing::load(t, bytes, v); }

std::vector<double*> circuitOf(CTrafunci& t)
{
    return {&t.Vin, &t.Vo, &t.Fsw, &t.R,    &t.C,  &t.Rc, &t.L,   &t.RL,
            &t.I,   &t.D,  &t.Vref, &t.Po, &t.Ks, &t.Nt, &t.Rar, &t.fc};
}

// A set whose fields all hold `v` (functions: every coefficient v), as an earlier load would
// leave them.
void fillWith(CTrafunci& t, double v)
{
    for (CFunS& f : t.m_fun) f.SetCoefs(v, v, v, v, v, v, v, v);
    t.m_plantType = static_cast<int>(v);
    t.m_mode = static_cast<int>(v);
    for (double* p : circuitOf(t)) *p = v;
    for (double& r : t.m_reserved) r = v;
    t.m_FmAt0 = v;
    t.zb0 = t.zb1 = t.za0 = t.za1 = t.za2 = v;
}

// The values the fixture script writes: function k holds 10k+1 .. 10k+8.
void expectFunction(const CFunS& f, int k)
{
    const double got[8] = {f.b0, f.b1, f.b2, f.b3, f.a0, f.a1, f.a2, f.a3};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(got[c], 10 * k + c + 1) << "function " << k << " coef " << c;
}

// Fixtures trafunci_v34/35/36.bin: the record as documents of those versions hold it, written
// from the layout by make_trafunci_fixtures.py.
TEST(Trafunci, RecordOfEachVersionReadsItsPartsAndKeepsTheRest)
{
    struct Case {
        int version;
        const char* file;
        std::size_t size;
        bool hasCircuit; // type, mode, circuit, reserved, functions 11..13
        bool hasFmAt0;
    };
    const Case cases[] = {
        {1, "trafunci_v34.bin", 744, false, false},
        {34, "trafunci_v34.bin", 744, false, false},
        {35, "trafunci_v35.bin", 1120, true, false},
        {36, "trafunci_v36.bin", 1128, true, true},
        {50, "trafunci_v36.bin", 1128, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes bytes = fixture(c.file);
        ASSERT_EQ(bytes.size(), c.size);
        CTrafunci t;
        fillWith(t, -7);
        EXPECT_EQ(load(t, bytes, c.version), 0u);

        for (int k = 0; k <= 10; ++k) expectFunction(t.m_fun[k], k);
        EXPECT_EQ(t.zb0, 901);
        EXPECT_EQ(t.zb1, 902);
        EXPECT_EQ(t.za0, 903);
        EXPECT_EQ(t.za1, 904);
        EXPECT_EQ(t.za2, 905);
        const std::vector<double*> circuit = circuitOf(t);
        if (c.hasCircuit) {
            EXPECT_EQ(t.m_plantType, 44);
            EXPECT_EQ(t.m_mode, 1);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(*circuit[i], 201 + i) << i;
            for (int i = 0; i < 6; ++i) EXPECT_EQ(t.m_reserved[i], 301 + i) << i;
            for (int k = 11; k <= 13; ++k) expectFunction(t.m_fun[k], k);
        } else {
            EXPECT_EQ(t.m_plantType, -7);
            EXPECT_EQ(t.m_mode, -7);
            for (double* p : circuit) EXPECT_EQ(*p, -7);
            for (double r : t.m_reserved) EXPECT_EQ(r, -7);
            for (int k = 11; k <= 13; ++k) EXPECT_EQ(t.m_fun[k].b0, -7) << k;
        }
        EXPECT_EQ(t.m_FmAt0, c.hasFmAt0 ? 0.125 : -7);

        // Cut short by one byte, the record raises the archive exception.
        const Bytes cut(bytes.begin(), bytes.end() - 1);
        CTrafunci partial;
        EXPECT_THROW(load(partial, cut, c.version), CArchiveException);
    }

    // A version-34 document reads 744 bytes even where more follow.
    CTrafunci t;
    EXPECT_EQ(load(t, fixture("trafunci_v36.bin"), 34), 1128u - 744u);
}

TEST(Trafunci, RecordRoundTripsBitForBit)
{
    const Bytes v36 = fixture("trafunci_v36.bin");
    CTrafunci t;
    ASSERT_EQ(load(t, v36, 50), 0u);
    EXPECT_EQ(store(t), v36);

    // A set read from an old document is written whole: the missing parts are what the set held.
    CTrafunci old;
    fillWith(old, 0.5);
    ASSERT_EQ(load(old, fixture("trafunci_v34.bin"), 34), 0u);
    const Bytes written = store(old);
    ASSERT_EQ(written.size(), 1128u);
    EXPECT_TRUE(std::equal(v36.begin(), v36.begin() + 744, written.begin()));
    CTrafunci back;
    ASSERT_EQ(load(back, written, 50), 0u);
    EXPECT_EQ(back.Vin, 0.5);
    EXPECT_EQ(back.m_fun[13].a3, 0.5);
    EXPECT_EQ(back.m_FmAt0, 0.5);
    EXPECT_EQ(store(back), written);
}

TEST(Trafunci, CopyTakesOnlyTheFunctions)
{
    CTrafunci source;
    ASSERT_EQ(load(source, fixture("trafunci_v36.bin"), 50), 0u);
    CTrafunci target;
    fillWith(target, -7);
    target = source;
    for (int k = 0; k < CTrafunci::kFunctionCount; ++k) expectFunction(target.m_fun[k], k);
    EXPECT_EQ(target.m_plantType, -7);
    EXPECT_EQ(target.m_mode, -7);
    for (double* p : circuitOf(target)) EXPECT_EQ(*p, -7);
    for (double r : target.m_reserved) EXPECT_EQ(r, -7);
    EXPECT_EQ(target.m_FmAt0, -7);
    EXPECT_EQ(target.zb1, -7);
    EXPECT_EQ(target.za2, -7);

    CTrafunci& self = target;
    target = self;
    expectFunction(target.m_fun[4], 4);

    const CTrafunci constructed(source);
    expectFunction(constructed.m_fun[12], 12);
    EXPECT_EQ(constructed.Vin, 0);
    EXPECT_EQ(constructed.m_FmAt0, 0);
    EXPECT_STREQ(constructed.GetRuntimeClass()->m_lpszClassName, "CTrafunci");
}


// ---------------------------------------------------------------------------------------------
// Formula fills

using cplx = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// The circuit values of trafunci_formulas_reference.py: Vin 12, Vo 20, Fsw 100 kHz, R 4, C 100 µF,
// Rc 0.05, L 30 µH, RL 0.1, I 3, D 0.4, Nt 0.5 (Vref, Po, |K(0)|, Rar and fc enter no formula).
void setCircuit(CTrafunci& t)
{
    const double values[16] = {12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1, 0.5, 10e3, 1e3};
    const std::vector<double*> circuit = circuitOf(t);
    for (int i = 0; i < 16; ++i) *circuit[i] = values[i];
}

void expectNear(cplx got, cplx want, const char* what, int k)
{
    const double tol = 1e-12 * std::abs(want);
    EXPECT_NEAR(got.real(), want.real(), tol) << what << " member " << k;
    EXPECT_NEAR(got.imag(), want.imag(), tol) << what << " member " << k;
}

struct FormulaCase {
    PowerStageFamily family;
    int mode;
    cplx at1kHz[6]; // members 0..5 at s = j·2π·1 kHz, from trafunci_formulas_reference.py
};

const FormulaCase kFormulaCases[] = {
        {PowerStageFamily::BoostDiode, 0, {{36.188567212739919, -17.408675285932805}, {1.8945469873213965, -0.80118496496194536}, {20.688179521342629, 18.020064572658377}, {1.1367281923928378, -0.48071097897716725}, {1.0138997472082059, 0.97310987547949379}, {-0.56745751122933707, -0.46165866223129987}}},
        {PowerStageFamily::BoostDiode, 1, {{1.5740880702898037, -2.9966465314966158}, {0.09182180410023856, -0.17480438100396928}, {2.3055547157826117, 0.17979879188979703}, {0.039352201757245103, -0.074916163287415405}, {0.13449069175398573, 0.010488262860238164}, {-0.65587002928741822, 1.2486027214569231}}},
        {PowerStageFamily::Boost, 0, {{36.188567212739919, -17.408675285932805}, {1.8945469873213965, -0.80118496496194536}, {39.480299202237724, 30.033440954430635}, {1.8945469873213965, -0.80118496496194536}, {1.6898329120136766, 1.6218497924658233}, {-0.56745751122933707, -0.46165866223129987}}},
        {PowerStageFamily::Boost, 1, {{1.5740880702898037, -2.9966465314966158}, {0.09182180410023856, -0.17480438100396928}, {3.9055547157826118, 0.17979879188979692}, {0.039352201757245103, -0.074916163287415405}, {0.16115735842065243, 0.010488262860238181}, {-0.65587002928741822, 1.2486027214569231}}},
        {PowerStageFamily::BuckBoostDiode, 0, {{58.923131060596674, -27.02289486547615}, {0.75781879492855864, -0.32047398598477816}, {32.8549764878411, 29.697383078412305}, {1.1367281923928378, -0.48071097897716725}, {0.40555989888328237, 0.38924395019179753}, {-0.56745751122933707, -0.46165866223129987}}},
        {PowerStageFamily::BuckBoostDiode, 1, {{0.56807717618264386, -1.2766067910148131}, {0.018935905872754795, -0.042553559700493779}, {0.95454645910864655, 0.012255425193742142}, {0.0056807717618264399, -0.012766067910148136}, {0.031818215303621562, 0.00040851417312473917}, {-0.59174705852358733, 1.3297987406404306}}},
        {PowerStageFamily::BuckBoost, 0, {{58.923131060596674, -27.02289486547615}, {0.75781879492855864, -0.32047398598477816}, {59.758294146401845, 49.495638464020509}, {1.8945469873213965, -0.80118496496194536}, {0.67593316480547072, 0.64873991698632938}, {-0.56745751122933707, -0.46165866223129987}}},
        {PowerStageFamily::BuckBoost, 1, {{0.56807717618264386, -1.2766067910148131}, {0.018935905872754795, -0.042553559700493779}, {2.5545464591086464, 0.01225542519374208}, {0.0056807717618264399, -0.012766067910148136}, {0.058484881970288234, 0.00040851417312473917}, {-0.59174705852358733, 1.3297987406404306}}},
        {PowerStageFamily::Buck, 0, {{13.003076761259759, -1.6258022957535641}, {0.43343589204199195, -0.054193409858452141}, {4.5277010660359167, 7.7235075135101754}, {1.0835897301049797, -0.13548352464613034}, {0.15092336886786389, 0.2574502504503392}, {-0.13389701575314208, -0.19070349967157604}}},
        {PowerStageFamily::Buck, 1, {{-0.37871811745509587, 0.85107119400987552}, {0.0031559843121257997, -0.0070922599500822976}, {-0.63636430607243111, -0.0081702834624947825}, {0.0056807717618264399, -0.012766067910148136}, {0.0053030358839369265, 6.8085695520790033e-05}, {-0.59174705852358733, 1.3297987406404306}}},
        {PowerStageFamily::Flyback, 0, {{45.430445825840252, -4.6656655077388498}, {0.35340265189070952, -0.029770719429394927}, {15.182121968658004, 27.258224052932071}, {1.0602079556721287, -0.08931215828818477}, {0.11400672488173255, 0.21380074617431674}, {-0.085316486658664911, -0.13257866365291823}}},
        {PowerStageFamily::Flyback, 1, {{0.56807717618264386, -1.2766067910148131}, {0.018935905872754795, -0.042553559700493779}, {0.95454645910864655, 0.012255425193742142}, {0.0056807717618264399, -0.012766067910148136}, {0.031818215303621562, 0.00040851417312473917}, {-0.59174705852358733, 1.3297987406404306}}},
        {PowerStageFamily::Forward, 0, {{6.5015383806298788, -0.81290114787678192}, {0.21671794602099598, -0.027096704929226067}, {2.2638505330179584, 3.8617537567550877}, {1.0835897301049797, -0.13548352464613034}, {0.075461684433931947, 0.1287251252251696}, {-0.13389701575314208, -0.19070349967157604}}},
        {PowerStageFamily::Forward, 1, {{-0.32557496220028376, 0.75100424158305823}, {-0.0031007139257169885, 0.0071524213484100803}, {-0.55921862009071921, -0.001802410179799324}, {0.001395321266572645, -0.0032185896067845362}, {-0.0053258916199116144, -1.7165811236184171e-05}, {-0.58138386107193518, 1.3410790028268895}}},
};

TEST(Trafunci, FormulaFillsEachFamilyAndMode)
{
    for (const FormulaCase& c : kFormulaCases) {
        SCOPED_TRACE(static_cast<int>(c.family) * 10 + c.mode);
        CTrafunci t;
        setCircuit(t);
        fillWith(t, -7); // functions only: the circuit values above stay
        setCircuit(t);
        ASSERT_EQ(t.FillFormulas(c.family, c.mode), 1);
        for (int k = 0; k < 6; ++k) expectNear(t.m_fun[k].getValue(0, kTwoPi * 1e3), c.at1kHz[k], "", k);
        // Members 6..13 are not the formulas' business.
        for (int k = 6; k < CTrafunci::kFunctionCount; ++k) EXPECT_EQ(t.m_fun[k].b0, -7) << k;
    }
}

// A member refusing its function (all-zero denominator on a function that keeps it) stops the
// fill: the members the family fills before it are new, those after it keep their old values.
TEST(Trafunci, RefusedFunctionStopsTheFillInTheFamilysOrder)
{
    struct Case {
        PowerStageFamily family;
        int order[6];
    };
    const Case cases[] = {
        {PowerStageFamily::BoostDiode, {2, 0, 1, 5, 3, 4}},
        {PowerStageFamily::Boost, {0, 2, 1, 5, 3, 4}},
        {PowerStageFamily::BuckBoostDiode, {2, 0, 1, 5, 3, 4}},
        {PowerStageFamily::BuckBoost, {0, 2, 1, 5, 3, 4}},
        {PowerStageFamily::Buck, {0, 5, 2, 1, 3, 4}},
        {PowerStageFamily::Flyback, {0, 2, 1, 5, 3, 4}},
        {PowerStageFamily::Forward, {0, 2, 1, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        for (int stop = 0; stop < 6; ++stop) {
            SCOPED_TRACE(static_cast<int>(c.family) * 10 + stop);
            // In discontinuous conduction without input, output voltage, duty cycle and
            // capacitance every formula has an all-zero denominator.
            CTrafunci t;
            t.Fsw = 100e3;
            t.L = 30e-6;
            t.Nt = 1;
            for (CFunS& f : t.m_fun) f.SetCoefs(-7, 0, 0, 0, 1, 0, 0, 0);
            t.m_fun[c.order[stop]].m_keepZeroDenominator = true;
            EXPECT_EQ(t.FillFormulas(c.family, 1), 0);
            for (int j = 0; j < 6; ++j) {
                const CFunS& f = t.m_fun[c.order[j]];
                if (j < stop) EXPECT_TRUE(f.b0 == 0 && f.a0 == 1) << "filled " << c.order[j];
                else if (j == stop) EXPECT_TRUE(f.b0 == 0 && f.a0 == 0) << "refused " << c.order[j];
                else EXPECT_EQ(f.b0, -7) << "untouched " << c.order[j];
            }
        }
    }
}

TEST(Trafunci, FormulaFillRefusesAnUnknownModeAndZeroesAStoppedFormula)
{
    for (int mode : {-1, 2}) {
        CTrafunci t;
        setCircuit(t);
        fillWith(t, -7);
        EXPECT_EQ(t.FillFormulas(PowerStageFamily::Boost, mode), 0) << mode;
        for (const CFunS& f : t.m_fun) EXPECT_EQ(f.b0, -7) << mode;
    }

    // A forward converter without turns ratio has no discontinuous model: the constant 0, not
    // the function that ran before.
    CTrafunci t;
    setCircuit(t);
    t.Nt = 0;
    ASSERT_EQ(t.FillFormulas(PowerStageFamily::Forward, 1), 1);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(t.m_fun[k].getValue(0, kTwoPi * 1e3), cplx(0, 0)) << k;
        EXPECT_EQ(t.m_fun[k].a0, 1) << k;
    }
}


// ---------------------------------------------------------------------------------------------
// Loop-element fills and loop data

// An element whose own function has the coefficients b0..b3 = base+1..base+4 and a0..a3 =
// base+5..base+8.
CMetaFunci element(int type, double base)
{
    CMetaFunci e;
    e.m_type = type;
    for (int j = 0; j < 4; ++j) {
        e.m_poly[2][4 - j] = base + 1 + j; // s^j
        e.m_poly[3][4 - j] = base + 5 + j;
    }
    return e;
}

// Member k holds the element made with `base`.
void expectElement(const CFunS& f, double base, int k)
{
    const double got[8] = {f.b0, f.b1, f.b2, f.b3, f.a0, f.a1, f.a2, f.a3};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(got[c], base + 1 + c) << "member " << k << " coef " << c;
}

enum class LoopKind { Voltage, Current, Double, CurrentElements, VoltageElements };

int fill(CTrafunci& t, LoopKind kind)
{
    switch (kind) {
    case LoopKind::Voltage: return t.FillVoltageLoop(PowerStageFamily::Boost);
    case LoopKind::Current: return t.FillCurrentLoop(PowerStageFamily::Boost);
    case LoopKind::Double: return t.FillDoubleLoop(PowerStageFamily::Boost);
    case LoopKind::CurrentElements: return t.FillCurrentElements();
    case LoopKind::VoltageElements: break;
    }
    return t.FillVoltageElements();
}

// What each loop fill puts into members 7..10: 'c' the compensator, 's' the sensor, 'C' and 'S'
// the other loop's, '0' the constant 0, '-' left as it was.
TEST(Trafunci, LoopFillsPutEachElementInItsMember)
{
    struct Case {
        LoopKind kind;
        bool formulas;
        const char* members7to10;
    };
    const Case cases[] = {
        {LoopKind::Voltage, true, "00cs"},
        {LoopKind::Current, true, "cs00"},
        {LoopKind::Double, true, "CScs"},
        {LoopKind::CurrentElements, false, "cs--"},
        {LoopKind::VoltageElements, false, "--cs"},
    };
    CMetaFunci compensator = element(4, 100), sensor = element(18, 200);
    CMetaFunci otherCompensator = element(17, 300), otherSensor = element(20, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CTrafunci t;
        fillWith(t, -7);
        setCircuit(t);
        t.m_mode = 0;
        t.m_compensator = &compensator;
        t.m_sensor = &sensor;
        t.m_otherCompensator = &otherCompensator;
        t.m_otherSensor = &otherSensor;
        EXPECT_EQ(fill(t, c.kind), 1);
        // Members 0..5: the boost formulas in continuous conduction, or left as they were.
        const cplx gvd = t.m_fun[0].getValue(0, kTwoPi * 1e3);
        if (c.formulas) expectNear(gvd, {36.188567212739919, -17.408675285932805}, "Gvd", 0);
        else EXPECT_EQ(t.m_fun[0].b0, -7);
        EXPECT_EQ(t.m_fun[6].b0, -7);
        for (int k = 7; k <= 10; ++k) {
            const CFunS& f = t.m_fun[k];
            switch (c.members7to10[k - 7]) {
            case 'c': expectElement(f, 100, k); break;
            case 's': expectElement(f, 200, k); break;
            case 'C': expectElement(f, 300, k); break;
            case 'S': expectElement(f, 400, k); break;
            case '0': EXPECT_TRUE(f.b0 == 0 && f.b3 == 0 && f.a0 == 1 && f.a1 == 0) << k; break;
            default: EXPECT_EQ(f.b0, -7) << k; break;
            }
        }
        for (int k = 11; k <= 13; ++k) EXPECT_EQ(t.m_fun[k].b0, -7) << k;
    }
}

TEST(Trafunci, LoopFillsStopAtAnUnknownModeOrARefusedElement)
{
    CMetaFunci compensator = element(4, 100), sensor = element(18, 200);
    for (LoopKind kind : {LoopKind::Voltage, LoopKind::Current, LoopKind::Double}) {
        CTrafunci t;
        fillWith(t, -7);
        setCircuit(t);
        t.m_mode = 2;
        t.m_compensator = &compensator;
        t.m_sensor = &sensor;
        EXPECT_EQ(fill(t, kind), 0);
        for (const CFunS& f : t.m_fun) EXPECT_EQ(f.b0, -7);
    }

    // A compensator without denominator, refused by member 9: the voltage loop stops before its
    // sensor; the current loop has zeroed 9 and 10 before it refuses member 7.
    CMetaFunci broken;
    broken.m_type = 4;
    broken.m_poly[2][4] = 1;
    CTrafunci v;
    fillWith(v, -7);
    setCircuit(v);
    v.m_mode = 0;
    v.m_compensator = &broken;
    v.m_sensor = &sensor;
    v.m_fun[9].m_keepZeroDenominator = true;
    EXPECT_EQ(v.FillVoltageLoop(PowerStageFamily::Boost), 0);
    EXPECT_EQ(v.m_fun[9].a0, 0);
    EXPECT_EQ(v.m_fun[10].b0, -7);
    EXPECT_EQ(v.m_fun[7].b0, -7);

    CTrafunci i;
    fillWith(i, -7);
    setCircuit(i);
    i.m_mode = 1;
    i.m_compensator = &broken;
    i.m_sensor = &sensor;
    i.m_fun[7].m_keepZeroDenominator = true;
    EXPECT_EQ(i.FillCurrentLoop(PowerStageFamily::Boost), 0);
    EXPECT_EQ(i.m_fun[9].a0, 1);
    EXPECT_EQ(i.m_fun[9].b0, 0);
    EXPECT_EQ(i.m_fun[8].b0, -7);
}

// A boost voltage-mode plant: fills the set through the voltage-loop fill.
class BoostVoltageTestPlant : public CPlant {
public:
    int GetSubKind(CTrafunci& set) override
    {
        seen = set.m_compensator;
        return set.FillVoltageLoop(PowerStageFamily::Boost);
    }
    const CMetaFunci* seen = nullptr;
};

TEST(Trafunci, SetLoopDataStoresTheLoopAndLetsThePlantFill)
{
    BoostVoltageTestPlant plant;
    CMetaFunci compensator = element(4, 100), sensor = element(18, 200), modulator;
    Ccc components;
    CTrafunci t;
    fillWith(t, -7);
    t.SetLoopData(44, 0, 0.25, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1,
                  0.5, 10e3, 1e3, &plant, &sensor, &compensator, &modulator, nullptr, nullptr,
                  nullptr, &components);
    EXPECT_EQ(t.m_plantType, 44);
    EXPECT_EQ(t.m_mode, 0);
    EXPECT_EQ(t.m_FmAt0, 0.25);
    const double circuit[16] = {12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1, 0.5, 10e3, 1e3};
    const std::vector<double*> stored = circuitOf(t);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(*stored[i], circuit[i]) << i;
    for (double r : t.m_reserved) EXPECT_EQ(r, -7);
    EXPECT_EQ(plant.seen, &compensator);

    // Members 0..5 by the boost formulas, 9 and 10 the elements, 7 and 8 zero, 6 the load:
    // R·(1 + s·Rc·C)/(1 + s·(R + Rc)·C) at 1 kHz = 4·(1 + j·0.0314159…)/(1 + j·2.5446900…).
    expectNear(t.m_fun[0].getValue(0, kTwoPi * 1e3), {36.188567212739919, -17.408675285932805}, "Gvd", 0);
    expectElement(t.m_fun[9], 100, 9);
    expectElement(t.m_fun[10], 200, 10);
    EXPECT_EQ(t.m_fun[7].getValue(0, 1), cplx(0, 0));
    const cplx s(0, kTwoPi * 1e3);
    const cplx load = 4.0 * (1.0 + s * 5e-6) / (1.0 + s * 4.05e-4);
    expectNear(t.m_fun[6].getValue(0, kTwoPi * 1e3), load, "load", 6);
    // Type 3 has no feedback impedance of this form: Zf = 0/1, also in its own s-function.
    EXPECT_EQ(t.zb0, 0);
    EXPECT_EQ(t.za0, 1);
    EXPECT_EQ(compensator.m_funS.getValue(0, 1), cplx(0, 0));

    // The plant base fills nothing: steps before the fill hold, the load stays as it was.
    CPlant inert;
    CTrafunci u;
    fillWith(u, -7);
    u.SetLoopData(0, 0, 1, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1, 0.5,
                  10e3, 1e3, &inert, &sensor, &compensator, &modulator, nullptr, nullptr, nullptr,
                  &components);
    EXPECT_EQ(u.Vin, 12);
    EXPECT_EQ(u.m_fun[6].b0, -7);
    EXPECT_EQ(u.m_fun[9].b0, -7);
}

// Links that a record does not have (no plant, compensator, sensor or components) are skipped
// or answer like an empty element, the constant 0.
TEST(Trafunci, MissingLinksAreEmptyElements)
{
    CTrafunci t;
    fillWith(t, -7);
    t.SetLoopData(44, 0, 1, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1, 0.5,
                  10e3, 1e3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(t.Vin, 12);
    EXPECT_EQ(t.zb0, -7);
    for (const CFunS& f : t.m_fun) EXPECT_EQ(f.b0, -7);

    BoostVoltageTestPlant plant;
    CMetaFunci compensator = element(35, 100);
    t.SetLoopData(44, 0, 1, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1, 0.5,
                  10e3, 1e3, &plant, nullptr, &compensator, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
    // Without components the unattenuated Type 3 network is all zero but zb0 = 1.
    EXPECT_EQ(t.zb0, 1);
    EXPECT_EQ(t.zb1, 0);
    EXPECT_EQ(t.za1, 0);
    expectElement(t.m_fun[9], 100, 9);
    EXPECT_EQ(t.m_fun[10].getValue(0, 1), cplx(0, 0));
    EXPECT_EQ(t.m_fun[10].a0, 1);
}

// Feedback impedance by compensator type, with C2 = 10 nF, C3 = 1 nF, R2 = 10 kΩ (hand values).
TEST(Trafunci, FeedbackImpedanceByCompensatorType)
{
    struct Case {
        int type;
        double zb0, zb1, za0, za1, za2;
    };
    const Case cases[] = {
        {4, 0, 0, 1, 0, 0},      {17, 0, 0, 1, 0, 0},      {30, 0, 0, 1, 0, 0},
        {31, 0, 0, 1, 0, 0},     {39, 0, 0, 1, 0, 0},
        {34, 1, 1e-4, 0, 1.1e-8, 1e-13}, {35, 1, 1e-4, 0, 1.1e-8, 1e-13},
        {36, 1, 1e-4, 0, 1e-8, 0},        // Zf = (1 + 1e-4·s)/(1e-8·s)
        {37, 1e4, 0, 1, 1e-5, 0},
        // Equations and digital compensators keep what the set held (here 2, 3, 4, 5, 6).
        {86, 2, 3, 4, 5, 6},     {56, 2, 3, 4, 5, 6},      {0, 2, 3, 4, 5, 6},
    };
    Ccc components;
    components.C2 = 10e-9;
    components.C3 = 1e-9;
    components.R2 = 10e3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CMetaFunci compensator = element(c.type, 100);
        CPlant inert;
        CTrafunci t;
        t.zb0 = 2, t.zb1 = 3, t.za0 = 4, t.za1 = 5, t.za2 = 6;
        t.SetLoopData(0, 0, 1, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1,
                      0.5, 10e3, 1e3, &inert, nullptr, &compensator, nullptr, nullptr, nullptr,
                      nullptr, &components);
        const double got[5] = {t.zb0, t.zb1, t.za0, t.za1, t.za2};
        const double want[5] = {c.zb0, c.zb1, c.za0, c.za1, c.za2};
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[i], want[i], 1e-12 * std::abs(want[i])) << i;
        // The compensator's own s-function carries them.
        const CFunS& f = compensator.m_funS;
        const double coefs[8] = {f.b0, f.b1, f.b2, f.b3, f.a0, f.a1, f.a2, f.a3};
        const double expected[8] = {got[0], got[1], 0, 0, got[2], got[3], got[4], 0};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(coefs[i], expected[i]) << i;
    }
}


// A loop record hands its own plant, elements and components to its set, as the record does when
// it refreshes its transfer functions; copying the record then copies the functions only.
TEST(Trafunci, LoopRecordFillsItsSetAndCopiesOnlyTheFunctions)
{
    CDocDat record;
    record.AdoptPlant(std::make_unique<BoostVoltageTestPlant>());
    record.m_compensator = element(36, 100);
    record.m_sensor = element(18, 200);
    record.m_ccc.C2 = 10e-9;
    record.m_ccc.R2 = 10e3;
    CTrafunci& set = record.m_trafunci;
    set.SetLoopData(44, 0, 0.4, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1,
                    0.5, 10e3, 1e3, record.GetPlant(), &record.m_sensor, &record.m_compensator,
                    &record.m_modulator, nullptr, nullptr, nullptr, &record.m_ccc);
    // Unattenuated PI with C2 = 10 nF, R2 = 10 kΩ: Zf = (1 + 1e-4·s)/(1e-8·s); at 1 kHz
    // 1e4 − j·1e8/(2π·1e3) = (1e4, −15915.494…).
    const cplx zf = record.m_compensator.m_funS.getValue(0, kTwoPi * 1e3);
    expectNear(zf, {1e4, -1e8 / (kTwoPi * 1e3)}, "Zf", 0);
    expectNear(set.m_fun[0].getValue(0, kTwoPi * 1e3), {36.188567212739919, -17.408675285932805}, "Gvd", 0);
    expectElement(set.m_fun[9], 100, 9);
    expectElement(set.m_fun[10], 200, 10);

    CDocDat copy;
    copy.m_trafunci.Vin = 48;
    copy.m_trafunci.zb1 = -7;
    copy = record;
    for (int k = 0; k < CTrafunci::kFunctionCount; ++k) {
        const CFunS& a = copy.m_trafunci.m_fun[k];
        const CFunS& b = set.m_fun[k];
        EXPECT_TRUE(a.b0 == b.b0 && a.b1 == b.b1 && a.a0 == b.a0 && a.a1 == b.a1 && a.a2 == b.a2) << k;
    }
    EXPECT_EQ(copy.m_trafunci.Vin, 48);
    EXPECT_EQ(copy.m_trafunci.zb1, -7);
    EXPECT_EQ(copy.m_trafunci.m_plantType, 0);
}

} // namespace
