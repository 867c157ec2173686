// The three design methods of the components record. The components are checked against the
// textbook K-factor formulas written out here, and the networks they make are checked by closing
// a loop around a plant of this test: |T(fc)| = 1 with the requested phase margin.
#include "loopdesign/Ccc.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

using cplx = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
const char* const kSizeCheck =
    "Using data just introduced a correct solution cannot be generated.\nPlease, enter appropriate values and try again.";

double relErr(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// Captures every message box of a test.
struct Boxes {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(e.text.str());
        return t;
    }
};

// Impedance ratios Zf/Zi of the op-amp networks, built from the components alone.
cplx par(cplx a, cplx b) { return a * b / (a + b); }
cplx networkType3(const Ccc& c, cplx s)
{
    const cplx zf = par(c.R2 + 1.0 / (s * c.C2), 1.0 / (s * c.C3));
    const cplx zi = par(cplx(c.R11), c.R1 + 1.0 / (s * c.C1));
    return zf / zi;
}
cplx networkType2(const Ccc& c, cplx s) { return par(c.R2 + 1.0 / (s * c.C2), 1.0 / (s * c.C3)) / c.R11; }
cplx networkPi(const Ccc& c, cplx s) { return (c.R2 + 1.0 / (s * c.C2)) / c.R11; }
cplx networkSinglePole(const Ccc& c, cplx s) { return par(cplx(c.R2), 1.0 / (s * c.C3)) / c.R11; }

// Plants of this test: an LC output filter (double pole at f0 with quality Q) and a single pole,
// each with a dc gain.
cplx lcPlant(double f)
{
    const cplx s(0.0, 2 * kPi * f);
    const double w0 = 2 * kPi * 1000.0, q = 2.0;
    return 5.0 / (1.0 + s / (q * w0) + s * s / (w0 * w0));
}
cplx rcPlant(double f)
{
    const cplx s(0.0, 2 * kPi * f);
    return 3.0 / (1.0 + s / (2 * kPi * 500.0));
}

struct Loop {
    double gain;   // |T(fc)|
    double margin; // 180° + arg T(fc), degrees
};
template <class Network>
Loop closeLoop(const Ccc& c, cplx (*plant)(double), Network network, double fc)
{
    const cplx t = plant(fc) * network(c, cplx(0.0, 2 * kPi * fc));
    return {std::abs(t), 180.0 + std::arg(t) / kDeg};
}

// Phase boost a compensator must give at fc: PhM − phi − 90°.
double boostDeg(cplx a, double phm) { return phm - std::arg(a) / kDeg - 90.0; }

// ---------------------------------------------------------------------------------------------
// K factor method against the textbook formulas

struct KCase {
    double fc, magA, phiDeg, phm, r11;
};
const KCase kType3Cases[] = {
    {10000.0, 0.3, -150.0, 50.0, 10000.0},
    {2000.0, 4.0, -170.0, 60.0, 4700.0},
    {35000.0, 0.05, -120.0, 70.0, 1000.0},
};
const KCase kType2Cases[] = {
    {10000.0, 0.3, -100.0, 50.0, 10000.0},
    {2000.0, 4.0, -85.0, 60.0, 4700.0},
    {35000.0, 0.05, -130.0, 45.0, 1000.0},
};

TEST(CccK, Type3MatchesTheKFactorFormulas)
{
    for (const KCase& k : kType3Cases) {
        const double b = k.phm - k.phiDeg - 90.0;
        const double kc = std::pow(std::tan((b / 4 + 45) * kDeg), 2);
        const double g = 1.0 / k.magA;
        const double c3 = 1.0 / (2 * kPi * k.fc * g * k.r11);
        const double c2 = c3 * (kc - 1);
        const double r2 = std::sqrt(kc) / (2 * kPi * k.fc * c2);
        const double r1 = k.r11 / (kc - 1);
        const double c1 = 1.0 / (2 * kPi * k.fc * std::sqrt(kc) * r1);
        const cplx a = std::polar(k.magA, k.phiDeg * kDeg);

        for (int type : {4, 35}) {
            Ccc c;
            c.Vcc = 12.0;
            ASSERT_EQ(c.CalculateK(1, 5.0, k.r11, 2.5, k.fc, k.phm, a.real(), a.imag(), 1, 0, std::sqrt(kc), 0, type, 0), 1);
            EXPECT_LT(relErr(c.C3, c3), 1e-12);
            EXPECT_LT(relErr(c.C2, c2), 1e-12);
            EXPECT_LT(relErr(c.R2, r2), 1e-12);
            EXPECT_LT(relErr(c.R1, r1), 1e-12);
            EXPECT_LT(relErr(c.C1, c1), 1e-12);
            EXPECT_LT(relErr(c.C23, c2 * c3 / (c2 + c3)), 1e-12);
            EXPECT_EQ(c.R11, k.r11);
            EXPECT_EQ(c.m_type, type);
            EXPECT_EQ(c.m_noSolution, 0);
            // Both zeros at fc/√Kc and both poles at fc·√Kc.
            EXPECT_LT(relErr(c.fz1, k.fc / std::sqrt(kc)), 1e-12);
            EXPECT_LT(relErr(c.fz2, k.fc / std::sqrt(kc)), 1e-12);
            EXPECT_LT(relErr(c.fp1, k.fc * std::sqrt(kc)), 1e-12);
            EXPECT_LT(relErr(c.fp2, k.fc * std::sqrt(kc)), 1e-12);
            // Unattenuated: Vref 2.5 V below Vo 5 V divides by 2, so Rar = R11.
            EXPECT_EQ(c.Rar, type == 35 ? k.r11 : 0.0);
        }
    }
}

TEST(CccK, Type2MatchesTheKFactorFormulas)
{
    for (const KCase& k : kType2Cases) {
        const double b = k.phm - k.phiDeg - 90.0;
        const double kk = std::tan((b / 2 + 45) * kDeg);
        const double g = 1.0 / k.magA;
        const double c3 = 1.0 / (2 * kPi * k.fc * g * kk * k.r11);
        const double c2 = c3 * (kk * kk - 1);
        const double r2 = kk / (2 * kPi * k.fc * c2);
        const cplx a = std::polar(k.magA, k.phiDeg * kDeg);
        for (int type : {17, 34}) {
            Ccc c;
            c.C1 = 7.0;
            c.R1 = 8.0;
            ASSERT_EQ(c.CalculateK(1, 5.0, k.r11, 2.5, k.fc, k.phm, a.real(), a.imag(), 1, 0, kk, 0, type, 1), 1);
            EXPECT_LT(relErr(c.C3, c3), 1e-12);
            EXPECT_LT(relErr(c.C2, c2), 1e-12);
            EXPECT_LT(relErr(c.R2, r2), 1e-12);
            EXPECT_LT(relErr(c.fz1, k.fc / kk), 1e-12);
            EXPECT_LT(relErr(c.fp1, k.fc * kk), 1e-12);
            EXPECT_EQ(c.fz1, c.fz2);
            EXPECT_EQ(c.fp1, c.fp2);
            // A Type 2 has no C1 and R1: they stay as they were.
            EXPECT_EQ(c.C1, 7.0);
            EXPECT_EQ(c.R1, 8.0);
            EXPECT_EQ(c.m_loopKind, 1);
            EXPECT_EQ(c.Rar, type == 34 ? k.r11 : 0.0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The networks the components make close the loop at fc with the requested margin.

TEST(CccK, NetworksCloseTheLoopWithTheRequestedMargin)
{
    const double fc = 10000.0, r11 = 10000.0;
    for (double phm : {45.0, 60.0}) {
        // Type 3 on the LC plant (phase near -180° at fc).
        {
            const cplx a = lcPlant(fc);
            const double k = std::tan((boostDeg(a, phm) / 4 + 45) * kDeg);
            Ccc c;
            ASSERT_EQ(c.CalculateK(1, 5, r11, 2.5, fc, phm, a.real(), a.imag(), 1, 0, k, 0, 4, 0), 1);
            const Loop l = closeLoop(c, lcPlant, networkType3, fc);
            EXPECT_NEAR(l.gain, 1.0, 1e-9);
            EXPECT_NEAR(l.margin, phm, 1e-9);
        }
        // Type 2, PI and single pole on the single-pole plant.
        const double fc2 = 5000.0;
        const cplx a = rcPlant(fc2);
        {
            const double k = std::tan((boostDeg(a, phm) / 2 + 45) * kDeg);
            Ccc c;
            ASSERT_EQ(c.CalculateK(1, 5, r11, 2.5, fc2, phm, a.real(), a.imag(), 1, 0, k, 0, 17, 0), 1);
            const Loop l = closeLoop(c, rcPlant, networkType2, fc2);
            EXPECT_NEAR(l.gain, 1.0, 1e-9);
            EXPECT_NEAR(l.margin, phm, 1e-9);
        }
        // The compensator must be e^{jθ}/|A| at fc with θ = PhM − 180° − phi.
        const cplx target = std::polar(1.0 / std::abs(a), (phm - 180.0) * kDeg - std::arg(a));
        {
            // PI Kp(1 + 1/(s·Ti)): Kp is the real part, 1/(wc·Ti) the lag.
            const double kp = target.real();
            const double ti = -kp / (2 * kPi * fc2 * target.imag());
            for (int type : {30, 36}) {
                Ccc c;
                c.Vcc = 12;
                ASSERT_EQ(c.CalculateK(1, 5, r11, 2.5, fc2, phm, a.real(), a.imag(), 1, 0, ti, kp, type, 0), 1);
                const Loop l = closeLoop(c, rcPlant, networkPi, fc2);
                EXPECT_NEAR(l.gain, 1.0, 1e-9);
                EXPECT_NEAR(l.margin, phm, 1e-9);
                EXPECT_LT(relErr(c.fz1, 1.0 / (2 * kPi * ti)), 1e-12);
            }
        }
        for (int type : {31, 37}) {
            Ccc c;
            ASSERT_EQ(c.CalculateK(1, 5, r11, 2.5, fc2, phm, a.real(), a.imag(), 1, 0, 0, 0, type, 0), 1);
            const Loop l = closeLoop(c, rcPlant, networkSinglePole, fc2);
            EXPECT_NEAR(l.gain, 1.0, 1e-9);
            EXPECT_NEAR(l.margin, phm, 1e-9);
        }
    }
}

TEST(CccKplus, NetworksCloseTheLoopWithTheRequestedMargin)
{
    const double r11 = 4700.0;
    for (double phm : {45.0, 60.0}) {
        // Type 3: the zeros at fc/alfa and the poles at beta·fc give a boost
        // 2·(atan alfa − atan(1/beta)).
        {
            const double fc = 10000.0, alfa = 4.0;
            const cplx a = lcPlant(fc);
            const double beta = 1.0 / std::tan(std::atan(alfa) - boostDeg(a, phm) / 2 * kDeg);
            for (int type : {4, 35}) {
                Ccc c;
                ASSERT_EQ(c.CalculateKplus(1, 5, r11, 2.5, fc, a.real(), a.imag(), 1, 0, alfa, beta, type, 0), 1);
                const Loop l = closeLoop(c, lcPlant, networkType3, fc);
                EXPECT_NEAR(l.gain, 1.0, 1e-9);
                EXPECT_NEAR(l.margin, phm, 1e-9);
                EXPECT_LT(relErr(c.fz1, fc / alfa), 1e-12);
                EXPECT_LT(relErr(c.fp2, fc * beta), 1e-12);
                EXPECT_EQ(c.m_noSolution, 0);
            }
        }
        {
            const double fc = 5000.0, alfa = 3.0;
            const cplx a = rcPlant(fc);
            const double beta = 1.0 / std::tan(std::atan(alfa) - boostDeg(a, phm) * kDeg);
            for (int type : {17, 34}) {
                Ccc c;
                ASSERT_EQ(c.CalculateKplus(1, 5, r11, 2.5, fc, a.real(), a.imag(), 1, 0, alfa, beta, type, 0), 1);
                const Loop l = closeLoop(c, rcPlant, networkType2, fc);
                EXPECT_NEAR(l.gain, 1.0, 1e-9);
                EXPECT_NEAR(l.margin, phm, 1e-9);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Failures and refusals

TEST(CccK, SizeCheckFailures)
{
    const cplx a = std::polar(0.3, -150.0 * kDeg);
    struct Case {
        const char* what;
        int type;
        double K, Kp;
    };
    const Case cases[] = {
        // K = 1 leaves no C2 (and R1 would divide by zero).
        {"Type 3 with K = 1", 4, 1.0, 0},
        {"Type 3 with K = 0", 4, 0.0, 0},
        // K < 1 gives a negative C2.
        {"Type 2 with K < 1", 17, 0.8, 0},
        {"Type 2 with K = 1", 17, 1.0, 0},
        {"unattenuated Type 2 with K < 1", 34, 0.5, 0},
        {"PI with a negative gain", 30, 1e-4, -0.5},
    };
    for (const Case& k : cases) {
        for (int show : {1, 0}) {
            Boxes b;
            Ccc c;
            c.m_noSolution = 1;
            EXPECT_EQ(c.CalculateK(show, 5, 10000, 2.5, 10000, 50, a.real(), a.imag(), 1, 0, k.K, k.Kp, k.type, 0), 0)
                << k.what;
            EXPECT_EQ(c.m_noSolution, 1) << k.what;
            if (show) {
                ASSERT_EQ(b.boxes.log.size(), 1u) << k.what;
                EXPECT_EQ(b.boxes.log[0].text.str(), kSizeCheck);
                EXPECT_EQ(b.boxes.log[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
            } else {
                EXPECT_TRUE(b.boxes.log.empty()) << k.what;
            }
        }
    }
}

TEST(CccK, TypeWithoutSizingAndRefusals)
{
    Boxes b;
    // Type 39 keeps its parameters: Ti in C2, Kp in R2.
    Ccc pi;
    ASSERT_EQ(pi.CalculateK(1, 5, 10000, 2.5, 1000, 60, 1, 0, 1, 0, 1e-3, 0.25, 39, 0), 1);
    EXPECT_EQ(pi.C2, 1e-3);
    EXPECT_EQ(pi.R2, 0.25);
    EXPECT_LT(relErr(pi.fz1, 1000.0 / (2 * kPi)), 1e-15);
    EXPECT_LT(relErr(pi.fi, 250.0 / (2 * kPi)), 1e-15);
    EXPECT_EQ(pi.m_noSolution, 0);

    // Equation compensators compute nothing and leave the flag.
    for (int type : {86, 87}) {
        Ccc eq;
        EXPECT_EQ(eq.CalculateK(1, 5, 10000, 2.5, 1000, 60, 1, 0, 1, 0, 4, 0, type, 2), 1);
        EXPECT_EQ(eq.m_noSolution, 1);
        EXPECT_EQ(eq.m_type, type);
        EXPECT_EQ(eq.m_loopKind, 2);
    }
    EXPECT_TRUE(b.boxes.log.empty());

    struct Refusal {
        int method; // 0 K, 1 K plus, 2 manual
        int type;
        const char* text;
    };
    const Refusal refusals[] = {
        {0, 56, "K method for compensator selected is not available as yet"},
        {1, 30, "Kplus method isn't available for PI regulator"},
        {1, 39, "Kplus method isn't available for PI regulator"},
        {1, 31, "Kplus method isn't available for Single pole regulator"},
        {1, 36, "Kplus method isn't available for PI-unatt regulator"},
        {1, 37, "Kplus method isn't available for Single pole-unatt regulator"},
        {1, 86, "Kplus method for regulator selected is not available as yet"},
        {2, 30, "Manual method isn't available for PI regulator"},
        {2, 39, "Manual method isn't available for PI regulator"},
        {2, 31, "Manual method isn't available for Single pole regulator"},
        {2, 36, "Manual method isn't available for PI-unatt regulator"},
        {2, 37, "Manual method isn't available for Single pole-unatt regulator"},
        {2, 57, "Manual method for regulator selected is not available as yet"},
    };
    for (const Refusal& r : refusals) {
        // Refusals show whatever the show-messages flag says.
        Boxes rb;
        Ccc c;
        int result = -1;
        if (r.method == 0) result = c.CalculateK(0, 5, 10000, 2.5, 1000, 60, 1, 0, 1, 0, 4, 1, r.type, 1);
        if (r.method == 1) result = c.CalculateKplus(0, 5, 10000, 2.5, 1000, 1, 0, 1, 0, 4, 4, r.type, 1);
        if (r.method == 2) result = c.CalculateManual(0, 5, 2.5, 100, 100, 1000, 1000, 10, 10000, 1, 0, r.type, 1);
        EXPECT_EQ(result, 0) << r.text;
        EXPECT_EQ(c.m_type, r.type);
        EXPECT_EQ(c.m_loopKind, 1);
        EXPECT_EQ(rb.texts(), std::vector<std::string>{r.text});
        ASSERT_EQ(rb.boxes.log.size(), 1u);
        EXPECT_EQ(rb.boxes.log[0].type, UINT(MB_OK));
    }
}

TEST(CccKplus, ZeroAlfaOrBetaFailsSilently)
{
    const cplx a = lcPlant(10000.0);
    for (int type : {4, 17}) {
        for (auto [alfa, beta] : {std::pair{0.0, 5.0}, std::pair{4.0, 0.0}}) {
            Boxes b;
            Ccc c;
            EXPECT_EQ(c.CalculateKplus(1, 5, 4700, 2.5, 10000, a.real(), a.imag(), 1, 0, alfa, beta, type, 0), 0);
            EXPECT_TRUE(b.boxes.log.empty());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Operating-point resistor

TEST(CccRar, Cases)
{
    struct Case {
        double vref, vo, vcc;
        int result;
        double rar;
        const char* message; // nullptr: none
    };
    const Case cases[] = {
        {2.5, 5.0, 0.0, 1, 10000.0, nullptr},              // divide by two: Rar = R11
        {1.25, 5.0, 0.0, 1, 10000.0 / 3.0, nullptr},       // r = 1/4: Rar = R11/3
        {5.0, 2.5, 12.0, 1, (12.0 - 5.0) * 10000.0 / 2.5, nullptr}, // pull up from Vcc
        {5.0, 2.5, 5.0, 0, 0.0, "Vcc should be greater than Vref"},
        {5.0, 5.0, 12.0, 0, 0.0, "Vref cannot be equal to Vo"},
        {-1.0, 0.0, 12.0, 0, 0.0, "Vo cannot be equal to zero"},
    };
    for (const Case& k : cases) {
        Boxes b;
        Ccc c;
        c.R11 = 10000.0;
        c.Vcc = k.vcc;
        c.Rar = 99.0;
        EXPECT_EQ(c.CalculateRar(k.vref, k.vo), k.result) << k.vref << " " << k.vo;
        EXPECT_NEAR(c.Rar, k.rar, 1e-9 * k.rar);
        if (k.message) {
            EXPECT_EQ(b.texts(), std::vector<std::string>{k.message});
            EXPECT_EQ(b.boxes.log[0].type, UINT(MB_OK));
        } else {
            EXPECT_TRUE(b.boxes.log.empty());
        }
    }
}

TEST(CccRar, UnattenuatedTypesNeedTheirOperatingPointOnlyWhereItMatters)
{
    const cplx a = rcPlant(5000.0);
    const double k = std::tan((boostDeg(a, 60) / 2 + 45) * kDeg);
    // Vref = Vo: the unattenuated Type 2 fails (shown even with messages off); the PI and the
    // single pole keep their components.
    struct Case {
        int type;
        double K, Kp;
        int result;
    };
    const Case cases[] = {{34, k, 0, 0}, {36, 1e-3, 0.5, 1}, {37, 0, 0, 1}};
    for (const Case& c : cases) {
        Boxes b;
        Ccc ccc;
        EXPECT_EQ(ccc.CalculateK(0, 5, 10000, 5, 5000, 60, a.real(), a.imag(), 1, 0, c.K, c.Kp, c.type, 0), c.result)
            << c.type;
        EXPECT_EQ(b.texts(), std::vector<std::string>{"Vref cannot be equal to Vo"}) << c.type;
        EXPECT_EQ(ccc.m_noSolution, c.result ? 0 : 1);
        EXPECT_GT(ccc.R2, 0.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Manual method and the frequencies given back by the components

TEST(CccManual, ComponentsGiveTheirFrequenciesBack)
{
    struct Case {
        int type;
        double fz1, fz2, fp1, fp2, fi;
    };
    const Case cases[] = {
        {4, 1500, 2500, 70000, 90000, 2000},
        {35, 300, 300, 12000, 50000, 40},
        {17, 800, 800, 30000, 30000, 150},
        {34, 2000, 2000, 2500, 2500, 7000},
    };
    for (const Case& k : cases) {
        // A new record, and one left by an earlier design whose series capacitor is stale.
        for (bool earlier : {false, true}) {
            Ccc c;
            c.Vcc = 12;
            if (earlier) {
                const cplx a = lcPlant(10000.0);
                ASSERT_EQ(c.CalculateK(0, 5, 10000, 2.5, 10000, 45, a.real(), a.imag(), 1, 0, 2.0, 0, 4, 0), 1);
            }
            ASSERT_EQ(c.CalculateManual(1, 5, 2.5, k.fz1, k.fz2, k.fp1, k.fp2, k.fi, 4700, 0.5, 0.1, k.type, 0), 1)
                << k.type;
            EXPECT_EQ(c.m_noSolution, 0);
            const Ccc manual = c;
            c.fz1 = c.fz2 = c.fp1 = c.fp2 = c.fi = 0;
            ASSERT_EQ(c.UpdateFrequencies(0, k.type), 1) << k.type;
            EXPECT_LT(relErr(c.fz1, k.fz1), 1e-12) << k.type;
            EXPECT_LT(relErr(c.fz2, k.fz2), 1e-12) << k.type;
            EXPECT_LT(relErr(c.fp1, k.fp1), 1e-12) << k.type;
            EXPECT_LT(relErr(c.fp2, k.fp2), 1e-12) << k.type;
            EXPECT_LT(relErr(c.fi, k.fi), 1e-12) << k.type;
            // The components themselves: the integrator is 1/(2π·R11·(C2 + C3)), the second
            // zero 1/(2π·R2·C2).
            EXPECT_LT(relErr(1.0 / (2 * kPi * 4700 * (manual.C2 + manual.C3)), k.fi), 1e-12);
            EXPECT_LT(relErr(1.0 / (2 * kPi * manual.R2 * manual.C2), k.fz2), 1e-12);
        }
    }
}

TEST(CccManual, OrderAndPairingFailures)
{
    struct Case {
        const char* what;
        int type;
        double fz1, fz2, fp1, fp2, fi, absK;
    };
    const Case cases[] = {
        {"Type 3 with fz2 above fp1", 4, 1000, 5000, 4000, 9000, 100, 1},
        {"Type 3 with fp1 above fp2", 4, 1000, 2000, 9000, 8000, 100, 1},
        {"Type 3 with a zero frequency", 4, 1000, 2000, 5000, 9000, 0, 1},
        {"Type 3 without a sensor response", 4, 1000, 2000, 5000, 9000, 100, 0},
        {"Type 3 with fp1 = fz1", 4, 1000, 1000, 1000, 9000, 100, 1},
        // A zero at the second pole would need an infinite R2.
        {"Type 3 with fz2 = fp2", 4, 1000, 2000, 2000, 2000, 100, 1},
        {"Type 2 with fz1 != fz2", 17, 1000, 1200, 9000, 9000, 100, 1},
        {"Type 2 with fp1 != fp2", 17, 1000, 1000, 9000, 9500, 100, 1},
        {"Type 2 with fz1 = fp1", 17, 9000, 9000, 9000, 9000, 100, 1},
        {"Type 2 with fz1 above fp1", 17, 9500, 9500, 9000, 9000, 100, 1},
    };
    for (const Case& k : cases) {
        Boxes b;
        Ccc c;
        EXPECT_EQ(c.CalculateManual(1, 5, 2.5, k.fz1, k.fz2, k.fp1, k.fp2, k.fi, 10000, k.absK, 0, k.type, 0), 0)
            << k.what;
        EXPECT_EQ(b.texts(), std::vector<std::string>{kSizeCheck}) << k.what;
        EXPECT_EQ(c.m_noSolution, 1);
    }
}

TEST(CccUpdateFrequencies, NeedsItsComponents)
{
    Ccc c;
    c.R1 = 1000;
    c.R2 = 20000;
    c.R11 = 10000;
    c.C1 = 1e-9;
    c.C2 = 1e-8;
    c.C3 = 1e-10;
    // No stored series capacitor: nothing to compute from.
    EXPECT_EQ(c.UpdateFrequencies(0, 4), 0);
    EXPECT_EQ(c.fz1, 0.0);
    c.C23 = 1.0;
    ASSERT_EQ(c.UpdateFrequencies(0, 35), 1);
    // Type 3: the series capacitor is recomputed; the first zero sees R1 + R11, the first pole R1.
    const double c23 = 1e-8 * 1e-10 / (1e-8 + 1e-10);
    EXPECT_LT(relErr(c.C23, c23), 1e-15);
    EXPECT_LT(relErr(c.fz1, 1.0 / (2 * kPi * 1e-9 * 11000)), 1e-12);
    EXPECT_LT(relErr(c.fp1, 1.0 / (2 * kPi * 1e-9 * 1000)), 1e-12);
    EXPECT_LT(relErr(c.fz2, 1.0 / (2 * kPi * 1e-8 * 20000)), 1e-12);
    EXPECT_LT(relErr(c.fp2, 1.0 / (2 * kPi * c23 * 20000)), 1e-12);
    // Other types have no frequencies to update.
    Ccc pi = c;
    EXPECT_EQ(pi.UpdateFrequencies(0, 30), 1);
    EXPECT_EQ(pi.fz1, c.fz1);
    c.R11 = 0;
    EXPECT_EQ(c.UpdateFrequencies(0, 17), 0);
}

// ---------------------------------------------------------------------------------------------
// Mended: results that would pass the checks but are not a usable solution.

TEST(CccK, ResultsThatAreNotASolutionFail)
{
    Boxes b;
    // A PI whose gain resistor underflows to a denormal: C2 = Ti/R2 overflows to infinity, which
    // the sign checks alone would let through as a component.
    Ccc pi;
    EXPECT_EQ(pi.CalculateK(1, 5, 1e-310, 2.5, 1000, 60, 1, 0, 1, 0, 1.0, 1e-10, 30, 0), 0);
    EXPECT_EQ(pi.m_noSolution, 1);

    // A single pole asked for a phase it cannot give (here the plant is at -160° and a 60° margin
    // needs a lead): the pole frequency comes out negative.
    const cplx a = std::polar(2.0, -160.0 * kDeg);
    Ccc sp;
    EXPECT_EQ(sp.CalculateK(1, 5, 10000, 2.5, 1000, 60, a.real(), a.imag(), 1, 0, 0, 0, 31, 0), 0);
    EXPECT_EQ(sp.m_noSolution, 1);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{kSizeCheck, kSizeCheck}));
}

} // namespace
