#include "tests/ArchiveBytes.h"
#include "core/Trafunci0.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void putDouble(Bytes& b, double v)
{
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
}

void putInt(Bytes& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

using dv::testing::store;

// A set whose every value is distinct: function k has coefficients 10k+1 .. 10k+8, the circuit
// values are 201..216, the parameters 301..311.
CTrafunci0 sample()
{
    CTrafunci0 t;
    for (int k = 0; k < CTrafunci0::kFunctionCount; ++k) {
        CFunS& f = t.m_fun[k];
        f.b0 = 10 * k + 1; f.b1 = 10 * k + 2; f.b2 = 10 * k + 3; f.b3 = 10 * k + 4;
        f.a0 = 10 * k + 5; f.a1 = 10 * k + 6; f.a2 = 10 * k + 7; f.a3 = 10 * k + 8;
    }
    t.m_functionsValid = 1;
    t.m_parametersValid = 1;
    t.m_plantType = 44;
    t.m_mode = 0;
    double* circuit[] = {&t.Vin, &t.Vo, &t.Fsw, &t.R, &t.C, &t.Rc, &t.L, &t.RL,
                         &t.I,   &t.D,  &t.Vref, &t.Po, &t.Ks, &t.Nt, &t.Rar, &t.fc};
    for (int i = 0; i < 16; ++i) *circuit[i] = 201 + i;
    t.S = 301; t.Fm = 302; t.V31 = 303; t.kf = 304; t.u = 305; t.wp = 306;
    t.Lm = 307; t.Io = 308; t.slopeRatio = 309; t.ramp = 310; t.P94 = 311;
    return t;
}

TEST(Trafunci0, RecordIs896BytesWithKfBeforeV31)
{
    CTrafunci0 t = sample();
    Bytes expected;
    for (int k = 0; k < 11; ++k)
        for (int c = 1; c <= 8; ++c) putDouble(expected, 10 * k + c);
    putInt(expected, 1);
    putInt(expected, 1);
    putInt(expected, 44);
    putInt(expected, 0);
    for (int i = 0; i < 16; ++i) putDouble(expected, 201 + i);
    for (double v : {301.0, 302.0, 304.0, 303.0, 305.0, 306.0}) putDouble(expected, v); // S Fm kf V31 u ωp
    ASSERT_EQ(expected.size(), 896u);
    EXPECT_EQ(store(t), expected);

    // Loading restores the stored values and leaves the working values where they were.
    CMemFile in(expected);
    CArchive ar(&in, CArchive::load);
    CTrafunci0 back;
    back.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_EQ(back.kf, 304.0);
    EXPECT_EQ(back.V31, 303.0);
    EXPECT_EQ(back.wp, 306.0);
    EXPECT_EQ(back.m_fun[10].a3, 108.0);
    EXPECT_EQ(back.Lm, 0.0);
    EXPECT_EQ(back.Io, 0.0);
    EXPECT_EQ(back.slopeRatio, 0.0);
    EXPECT_EQ(back.ramp, 0.0);
    EXPECT_EQ(back.P94, 0.0);
    EXPECT_EQ(store(back), expected);

    Bytes cut(expected.begin(), expected.end() - 1);
    CMemFile shortFile(cut);
    CArchive sar(&shortFile, CArchive::load);
    CTrafunci0 partial;
    EXPECT_THROW(partial.Serialize(sar), CArchiveException);
}

TEST(Trafunci0, CopyLeavesTheWorkingValuesBehind)
{
    const CTrafunci0 t = sample();
    CTrafunci0 assigned;
    assigned = t;
    CTrafunci0 constructed(t);
    for (CTrafunci0* c : {&assigned, &constructed}) {
        EXPECT_EQ(store(*c), store(const_cast<CTrafunci0&>(t)));
        EXPECT_EQ(c->Lm, 0.0);
        EXPECT_EQ(c->Io, 0.0);
        EXPECT_EQ(c->slopeRatio, 0.0);
        EXPECT_EQ(c->ramp, 0.0);
        EXPECT_EQ(c->P94, 0.0);
    }
}

TEST(Trafunci0, ResetContentOnlyDropsTheFlags)
{
    CTrafunci0 t = sample();
    EXPECT_TRUE(t.IsValid());
    t.ResetContent();
    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(t.m_functionsValid, 0);
    EXPECT_EQ(t.m_parametersValid, 0);
    EXPECT_EQ(t.m_fun[3].b2, 33.0);
    EXPECT_EQ(t.S, 301.0);
    EXPECT_EQ(t.wp, 306.0);

    CTrafunci0 fresh;
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(fresh.m_fun[0].getValue(0, 1), std::complex<double>(0, 0));
    EXPECT_STREQ(fresh.GetRuntimeClass()->m_lpszClassName, "CTrafunci0");
}

// He(s) = 1/(1 + s·ωp/ωn² + s²/ωn²), ωn = π·Fsw: here ωn = 1e5 rad/s and ωp = 2e5 (Qp = ½, a
// double real pole at −ωn).
TEST(Trafunci0, SamplingGain)
{
    constexpr double pi = 3.141592653589793;
    CTrafunci0 t;
    t.m_mode = 0;
    t.Fsw = 1e5 / pi;
    t.wp = 2e5;
    // At ωn: 1/(2j) = (0, −0.5).
    std::complex<double> h = t.GetSamplingGain({0, 1e5});
    EXPECT_NEAR(h.real(), 0.0, 1e-15);
    EXPECT_NEAR(h.imag(), -0.5, 1e-15);
    // At ωn/2: 1/(0.75 + 1j) = (0.48, −0.64).
    h = t.GetSamplingGain({0, 5e4});
    EXPECT_NEAR(h.real(), 0.48, 1e-15);
    EXPECT_NEAR(h.imag(), -0.64, 1e-15);
    // Off the axis, s = −5e4 + j·5e4: s·ωp/ωn² = −1 + j, s²/ωn² = −0.5j, d = 0.5j.
    h = t.GetSamplingGain({-5e4, 5e4});
    EXPECT_NEAR(h.real(), 0.0, 1e-14);
    EXPECT_NEAR(h.imag(), -2.0, 1e-14);
    // The double pole itself, d = 0.
    h = t.GetSamplingGain({-1e5, 0});
    EXPECT_TRUE(std::isnan(h.real()) && std::isnan(h.imag()));

    // ωp = 0, the current loop at the edge of oscillating: the poles on the axis at ωn, NaN there
    // only.
    t.wp = 0;
    h = t.GetSamplingGain({0, 1e5});
    EXPECT_TRUE(std::isnan(h.real()) && std::isnan(h.imag()));
    h = t.GetSamplingGain({0, 5e4});
    EXPECT_NEAR(h.real(), 1 / 0.75, 1e-14);
    EXPECT_NEAR(h.imag(), 0.0, 1e-15);
    // Without a switching frequency every evaluation is NaN.
    t.Fsw = 0;
    t.wp = 2e5;
    for (double w : {0.0, 1.0, 1e6}) {
        h = t.GetSamplingGain({0, w});
        EXPECT_TRUE(std::isnan(h.real()) && std::isnan(h.imag())) << w;
    }

    // Discontinuous conduction: exactly 1 everywhere.
    t.m_mode = 1;
    for (double w : {0.0, 1.0, 1e6}) EXPECT_EQ(t.GetSamplingGain({0, w}), std::complex<double>(1, 0));
}

} // namespace
