#include "tests/ArchiveBytes.h"
#include "plants/Trafunci.h"

#include "core/AppState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const char* root = std::getenv("DRAVOLINE_TEST_DATA");
    const std::string path = std::string(root ? root : "tests/data") + "/plants/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a record as a document of format version v would; returns the bytes left over.
std::uint64_t load(CTrafunci& t, const Bytes& bytes, int v)
{
    const int saved = GetFileVersion();
    SetFileVersion(v);
    try {
        const std::uint64_t left = dv::testing::load(t, bytes);
        SetFileVersion(saved);
        return left;
    } catch (...) {
        SetFileVersion(saved);
        throw;
    }
}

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

} // namespace
