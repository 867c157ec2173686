// The twelve Fourier-coefficient functions against Gauss–Legendre quadrature of the currents they
// describe, written out here from their shapes alone.
#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.141592653589793;

// A plant whose current is given by its average, ripple, peak and inductor voltages.
class CurrentPlant : public CPlant {
public:
    double I0 = 0, dI = 0, Ip = 0, V1 = 0, V2 = 0;
    double GetInductorCurrentAverage() const override { return I0; }
    double GetInductorCurrentRipple() const override { return dI; }
    double GetInductorCurrentPeak() const override { return Ip; }
    double GetInductorOnVoltage() const override { return V1; }
    double GetInductorOffVoltage() const override { return V2; }
};

// 2/T·∫₀ᵀ i(t)·cos(nωt) dt (or sin), with 16-point Gauss–Legendre on 64 panels of each piece.
struct Quadrature {
    double x[16], w[16];
    Quadrature()
    {
        const int n = 16;
        for (int i = 0; i < n; ++i) {
            double z = std::cos(kPi * (i + 0.75) / (n + 0.5));
            double dp = 0;
            for (int it = 0; it < 100; ++it) {
                double p0 = 1, p1 = z;
                for (int k = 2; k <= n; ++k) {
                    const double p2 = ((2.0 * k - 1) * z * p1 - (k - 1.0) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = n * (z * p1 - p0) / (z * z - 1);
                const double dz = p1 / dp;
                z -= dz;
                if (std::fabs(dz) < 1e-16) break;
            }
            x[i] = z;
            w[i] = 2.0 / ((1 - z * z) * dp * dp);
        }
    }
    double integrate(const std::function<double(double)>& f, double a, double b) const
    {
        const int panels = 64;
        double sum = 0;
        for (int p = 0; p < panels; ++p) {
            const double lo = a + (b - a) * p / panels, hi = a + (b - a) * (p + 1) / panels;
            const double mid = (lo + hi) / 2, half = (hi - lo) / 2;
            for (int i = 0; i < 16; ++i) sum += w[i] * half * f(mid + half * x[i]);
        }
        return sum;
    }
};

struct Piece {
    double t0, t1, i0, i1; // a straight segment from (t0, i0) to (t1, i1)
};

// Cosine (a) and sine (b) coefficients of harmonic n of a piecewise-linear current of period T.
void coefficients(const std::vector<Piece>& pieces, int n, double T, double& a, double& b)
{
    static const Quadrature q;
    const double w = 2 * kPi / T;
    a = b = 0;
    for (const Piece& p : pieces) {
        auto i = [&](double t) { return p.i0 + (p.i1 - p.i0) * (t - p.t0) / (p.t1 - p.t0); };
        a += q.integrate([&](double t) { return i(t) * std::cos(n * w * t); }, p.t0, p.t1);
        b += q.integrate([&](double t) { return i(t) * std::sin(n * w * t); }, p.t0, p.t1);
    }
    a *= 2 / T;
    b *= 2 / T;
}

// 1e-8 relative; a coefficient that vanishes (a whole number of cycles in a piece) is compared with
// the rounding noise of a current of a few amperes.
void expectNear(double got, double want, const char* what, int n)
{
    EXPECT_NEAR(got, want, 1e-8 * std::fabs(want) + 1e-13) << what << " harmonic " << n;
}

} // namespace

TEST(PlantFourier, ContinuousConductionCurrentsMatchQuadrature)
{
    CurrentPlant plant;
    plant.m_Fsw = 100e3;
    plant.m_mode = 0;
    plant.m_Nt = 0.25;
    plant.I0 = 3.0;
    plant.dI = 1.2;
    const double T = 1 / plant.m_Fsw;
    const double Imax = 3.6, Imin = 2.4;
    for (double x : {0.3, 0.62}) {
        const std::vector<Piece> whole = {{0, x * T, Imin, Imax}, {x * T, T, Imax, Imin}};
        const std::vector<Piece> fall = {{x * T, T, Imax, Imin}};
        for (int n = 1; n <= 20; ++n) {
            double a, b, af, bf;
            coefficients(whole, n, T, a, b);
            coefficients(fall, n, T, af, bf);
            expectNear(plant.CcmCosCoef(n, x), a, "CcmCosCoef", n);
            expectNear(plant.CcmSinCoef(n, x), b, "CcmSinCoef", n);
            expectNear(plant.CcmFallCosCoef(n, x), af, "CcmFallCosCoef", n);
            expectNear(plant.CcmFallSinCoef(n, x), bf, "CcmFallSinCoef", n);
            expectNear(plant.CcmFallCosCoefNt(n, x), af / 0.25, "CcmFallCosCoefNt", n);
            expectNear(plant.CcmFallSinCoefNt(n, x), bf / 0.25, "CcmFallSinCoefNt", n);
        }
    }
}

TEST(PlantFourier, DiscontinuousConductionCurrentsMatchQuadrature)
{
    CurrentPlant plant;
    plant.m_Fsw = 250e3;
    plant.m_mode = 1;
    plant.m_Nt = 3.0;
    plant.Ip = 2.5;
    const double T = 1 / plant.m_Fsw;
    const double Ip = 2.5;
    for (auto [u, v] : {std::pair{0.3, 0.45}, std::pair{0.55, 0.2}}) {
        const std::vector<Piece> whole = {{0, u * T, 0, Ip}, {u * T, (u + v) * T, Ip, 0}};
        const std::vector<Piece> fall = {{u * T, (u + v) * T, Ip, 0}};
        for (int n = 1; n <= 20; ++n) {
            double a, b, af, bf;
            coefficients(whole, n, T, a, b);
            coefficients(fall, n, T, af, bf);
            expectNear(plant.DcmCosCoef(n, u, v), a, "DcmCosCoef", n);
            expectNear(plant.DcmSinCoef(n, u, v), b, "DcmSinCoef", n);
            expectNear(plant.DcmFallCosCoef(n, u, v), af, "DcmFallCosCoef", n);
            expectNear(plant.DcmFallSinCoef(n, u, v), bf, "DcmFallSinCoef", n);
            expectNear(plant.DcmFallCosCoefNt(n, u, v), af / 3.0, "DcmFallCosCoefNt", n);
            expectNear(plant.DcmFallSinCoefNt(n, u, v), bf / 3.0, "DcmFallSinCoefNt", n);
        }
    }
}

// Divisors of zero: no turns ratio, no harmonic, no switching frequency.
TEST(PlantFourier, ZeroDivisorsGiveZero)
{
    CurrentPlant plant;
    plant.m_Fsw = 100e3;
    plant.I0 = 1;
    plant.dI = 0.5;
    plant.Ip = 1;
    plant.m_Nt = 0;
    EXPECT_EQ(plant.CcmFallCosCoefNt(3, 0.4), 0.0);
    EXPECT_EQ(plant.CcmFallSinCoefNt(3, 0.4), 0.0);
    EXPECT_EQ(plant.DcmFallCosCoefNt(3, 0.4, 0.3), 0.0);
    EXPECT_EQ(plant.DcmFallSinCoefNt(3, 0.4, 0.3), 0.0);
    EXPECT_EQ(plant.CcmCosCoef(0, 0.4), 0.0);
    plant.m_Fsw = 0;
    EXPECT_EQ(plant.CcmSinCoef(2, 0.4), 0.0);
    EXPECT_EQ(plant.DcmCosCoef(2, 0.4, 0.3), 0.0);
}
