// A digital PI or PID sampling at a ratio of the switching frequency that is not whole (2.5·fsw:
// 2 periods holding 5 samples) runs a loop that repeats itself only over that frame. Its stability
// and gain margin, as the program gives them, held against the frame's map built here apart: the
// inductor-current buck's averaged state equations stepped exactly from event to event of a frame
// (the samples, each period's trailing edge moved by the last compensator output ready by it),
// the compensator's rounded coefficients as the program designed them, the map's eigenvalues.
#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "plants/Plant.h"
#include "tests/helpers/StateSpace.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;
using dv::testing::sampled::Biquad;
using dv::testing::sampled::C;

// The loop over one frame of q modulation periods holding p samples, the state at a frame's start
// [iL, vC, e[n−1], e[n−2], u[n−1] .. u[n−H]] (the compensator in its direct form, its last H
// outputs kept for the periods that load an older one), stepped event by event.
struct FrameModel {
    Mat A;
    Vec b, c; // per unit of duty cycle; the sensed output
    double Fm = 0, Te = 0, Ts = 0, tsync = 0, D = 0;
    int periods = 0, samples = 0;
    static constexpr int kHistory = 8;

    // The closed loop's map over a frame with the loop's gain times g.
    Mat Map(const Biquad& R, double g) const
    {
        struct Event {
            double t;
            int period; // −1: a sample
        };
        std::vector<Event> events;
        for (int j = 0; j < samples; ++j) events.push_back({j * Ts, -1});
        for (int k = 0; k < periods; ++k) events.push_back({k * Te + D * Te, k});
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.t < b.t - 1e-15; });
        // The state's step from each event to the next (the last to the frame's end).
        std::vector<Mat> steps;
        for (size_t i = 0; i < events.size(); ++i) {
            const double dt = (i + 1 < events.size() ? events[i + 1].t : periods * Te) - events[i].t;
            steps.push_back(Expm({{A[0][0] * dt, A[0][1] * dt}, {A[1][0] * dt, A[1][1] * dt}}));
        }
        const Mat first = Expm({{A[0][0] * events[0].t, A[0][1] * events[0].t}, {A[1][0] * events[0].t, A[1][1] * events[0].t}});
        const auto advance = [](const Mat& step, Vec& s) {
            const double x0 = step[0][0] * s[0] + step[0][1] * s[1], x1 = step[1][0] * s[0] + step[1][1] * s[1];
            s[0] = x0, s[1] = x1;
        };
        const size_t N = 4 + kHistory;
        Mat M = Zeros(N, N);
        for (size_t col = 0; col < N; ++col) {
            Vec s(N, 0.0);
            s[col] = 1;
            int taken = 0; // samples of this frame taken so far
            advance(first, s);
            for (size_t i = 0; i < events.size(); ++i) {
                const Event& e = events[i];
                if (e.period < 0) {
                    const double err = -(c[0] * s[0] + c[1] * s[1]);
                    const double u = R.beta[0] * err + R.beta[1] * s[2] + R.beta[2] * s[3] - R.alpha[0] * s[4] -
                                     R.alpha[1] * s[5];
                    s[3] = s[2];
                    s[2] = err;
                    for (size_t k = N - 1; k > 4; --k) s[k] = s[k - 1];
                    s[4] = u;
                    ++taken;
                } else {
                    // The sample loaded: ready (tsync after it) by the edge; H outputs back at most.
                    const long loaded = static_cast<long>(std::floor((e.t - tsync) / Ts + 1e-9));
                    const long back = taken - 1 - loaded;
                    EXPECT_TRUE(back >= 0 && back < kHistory) << back;
                    const double d = g * Fm * s[4 + static_cast<size_t>(std::clamp<long>(back, 0, kHistory - 1))];
                    s[0] += b[0] * Te * d;
                    s[1] += b[1] * Te * d;
                }
                advance(steps[i], s);
            }
            for (size_t r = 0; r < N; ++r) M[r][col] = s[r];
        }
        return M;
    }
    // The spectral radius of the map, lim ‖M^(2^k)‖^(1/2^k), the powers kept normalised.
    double Radius(const Biquad& R, double g) const
    {
        Mat M = Map(R, g);
        double logScale = 0;
        for (int k = 0; k < 40; ++k) {
            M = Times(M, M);
            double norm = 0;
            for (const Vec& row : M)
                for (double x : row) norm = std::max(norm, std::fabs(x));
            if (norm == 0) return 0;
            for (Vec& row : M)
                for (double& x : row) x /= norm;
            logScale = 2 * logScale + std::log(norm);
        }
        return std::exp(logScale / std::pow(2.0, 40));
    }
    // The change of gain (dB) nearest 0, up or down, at which the loop changes between stable and
    // not: in steps of 0.25 dB, then halved.
    double GainMarginDb(const Biquad& R) const
    {
        const auto outside = [&](double db) { return Radius(R, std::pow(10.0, db / 20)) >= 1; };
        const bool here = outside(0);
        constexpr double kStep = 0.25;
        for (double db = kStep; db < 60; db += kStep)
            for (double sign : {1.0, -1.0})
                if (outside(sign * db) != here) {
                    double lo = db - kStep, hi = db;
                    for (int i = 0; i < 20; ++i) {
                        const double mid = 0.5 * (lo + hi);
                        (outside(sign * mid) == here ? lo : hi) = mid;
                    }
                    return sign * 0.5 * (lo + hi);
                }
        return INFINITY;
    }
};

// A design: the inductor-current buck with a 1/IL sensor and the digital compensator dialog's
// settings at `ratio`·fsw (trailing edge, 12 ADC bits, coefficients rounded to its fixed-point
// format), the computation taking `tsyncShare` sampling periods (the dialog's default one),
// designed for fc and 60°.
struct Design {
    std::unique_ptr<CCtrolDoc> doc = std::make_unique<CCtrolDoc>();
    bool accepted = false;
    CDocDat& Record() const { return doc->m_outerRecord; }

    Design(int type, double ratio, double fcShare, double tsyncShare = 1)
    {
        auto plant = DefaultPlant(6);
        CMetaFunci sensor, modulator, compensator;
        SetCurrentSensor(sensor, 1 / plant->m_IL);
        double record[CDigitalCompCalc::kRecordSize];
        DialogDigitalRecord(*plant, 1.0, record);
        record[7] = ratio * plant->GetFsw();
        record[1] = tsyncShare / record[7];
        if (!ApplyDigitalRecord(type, record, *plant, compensator, modulator)) return;
        compensator.m_D = plant->GetParamC();
        // Next to no gain until the design: a refused design keeps what it found.
        CDigitalCompAlgor& z = compensator.m_digitalComp;
        z.b0 = type == 57 ? 1e-9 : 0, z.b1 = 1e-9, z.b2 = 0;
        z.a0 = type == 57 ? 1 : 0, z.a1 = type == 57 ? -1 : 1, z.a2 = type == 57 ? 0 : -1;
        doc->m_designType = CCtrolDoc::kDesignSingleLoop;
        const double fc = fcShare * plant->GetFsw();
        if (doc->SetInputDataSL(*plant, sensor, compensator, modulator, fc, 1e6, 10, 60, 0, 1) != 1) return;
        // Short step responses: each point of a sampled loop's is a sum over its images.
        Record().m_values.transientMode = 1;
        Record().m_values.transientPoints = 16;
        Record().m_values.transientTimeStep = 2 / plant->GetFsw();
        accepted = doc->CalcSingleLoop(0, 0) == 1;
    }

    // The frame's model of the record as designed (its inputs read from the plant and settings,
    // its compensator the program's rounded coefficients).
    FrameModel Model() const
    {
        const CDocDat& r = Record();
        const CPlant& p = *r.GetPlant();
        const dv::testing::sampled::Buck buck(p);
        FrameModel m;
        m.A = {{buck.A[0][0], buck.A[0][1]}, {buck.A[1][0], buck.A[1][1]}};
        m.b = {buck.b[0], buck.b[1]};
        m.c = {r.m_sensor.EvaluateElement({0, 0}).real(), 0}; // the inductor current, sensed
        const double* d = r.m_compensator.m_digitalParams;
        m.Fm = (std::pow(2.0, d[6]) - 1) / (d[5] - d[4]) * d[2];
        m.Te = 1 / p.m_Fsw;
        m.Ts = 1 / d[7];
        m.tsync = d[1];
        m.D = p.m_Vo / p.m_Vin;
        // The frame: the least q with fs·q/fsw whole.
        for (m.periods = 1; m.periods < 64; ++m.periods)
            if (std::fabs(d[7] * m.periods / p.m_Fsw - std::round(d[7] * m.periods / p.m_Fsw)) < 1e-9) break;
        m.samples = static_cast<int>(std::lround(d[7] * m.periods / p.m_Fsw));
        return m;
    }
    Biquad Compensator() const
    {
        const CDigitalCompAlgor& z = Record().m_compensator.m_digitalComp;
        return Biquad(z.b0, z.b1, z.b2, z.a0, z.a1, z.a2);
    }
};

} // namespace

// The model's stage is the program's inductor-current buck (an input check), and the PID at
// 2.5·fsw for fsw/10 with the dialog's computation time has the gain margin of the frame's map:
// the loop goes unstable with the gain up by some 3.4 dB, where its response read at the frequency
// put in promises more than 11 dB.
TEST(OutOfStepLoop, PidAtTwoAndAHalfTimesTheSwitchingFrequencyHasTheFramesGainMargin)
{
    const Design d(57, 2.5, 0.1);
    ASSERT_TRUE(d.accepted);
    const CPlant& plant = *d.Record().GetPlant();
    const dv::testing::sampled::Buck buck(plant);
    for (double f : {10.0, 1e3, 3e4}) {
        const C s(0, kTwoPi * f);
        const C det = (s - buck.A[0][0]) * (s - buck.A[1][1]) - buck.A[0][1] * buck.A[1][0];
        const C iL = ((s - buck.A[1][1]) * buck.b[0] + buck.A[0][1] * buck.b[1]) / det;
        EXPECT_NEAR(std::abs(iL / plant.Evaluate(0, s.imag()) - 1.0), 0, 1e-9) << f;
    }
    const FrameModel m = d.Model();
    ASSERT_EQ(m.periods, 2);
    ASSERT_EQ(m.samples, 5);
    const double want = m.GainMarginDb(d.Compensator());
    const loop_analysis::LoopAnalysis a = d.Record().AnalyseLoop();
    std::printf("  frame map: radius %.5f, gain margin %+.3f dB; program: %s, GM %+.3f dB\n",
                m.Radius(d.Compensator(), 1), want, a.Stable() ? "stable" : "unstable", -a.gmLevelDb);
    EXPECT_LT(m.Radius(d.Compensator(), 1), 1);
    EXPECT_GT(want, 2);
    EXPECT_LT(want, 5);
    EXPECT_TRUE(a.Stable());
    EXPECT_NEAR(-a.gmLevelDb, want, 0.01);
    d.doc->UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusGM(), want, 0.01);
}

// Over ratios out of step, faster and slower than the switching (and two in step, where the frame
// is one period and the program reads the margin off the loop's response), PI and PID, three
// crossing frequencies, the computation taking one or half a sampling period: every design the
// program accepts is stable in the frame's map, and the program's verdict and gain margin are the
// map's.
TEST(OutOfStepLoop, VerdictAndGainMarginAreTheFramesOverAGrid)
{
    int accepted = 0, outOfStep = 0;
    for (double ratio : {0.4, 1.5, 2.0, 2.5, 3.0, 3.5})
        for (double tsync : {1.0, 0.5})
            for (int type : {56, 57})
                for (double share : {0.02, 0.05, 0.1}) {
                    SCOPED_TRACE(std::to_string(ratio) + "·fsw, tsync " + std::to_string(tsync) + "·Ts, type " +
                                 std::to_string(type) + ", fc = " + std::to_string(share) + "·fsw");
                    const Design d(type, ratio, share, tsync);
                    const FrameModel m = d.Model();
                    const Biquad R = d.Compensator();
                    const double radius = m.Radius(R, 1);
                    const loop_analysis::LoopAnalysis a = d.Record().AnalyseLoop();
                    const double want = m.GainMarginDb(R);
                    std::printf("  %.1f·fsw tsync %.1f·Ts %s fc %.2f·fsw: %s; radius %.5f GM %+.3f dB, program %s GM "
                                "%+.3f dB\n",
                                ratio, tsync, type == 56 ? "PI " : "PID", share, d.accepted ? "accepted" : "refused ",
                                radius, want, a.Stable() ? "stable  " : "unstable", -a.gmLevelDb);
                    const bool inStep = ratio == std::round(ratio);
                    if (d.accepted) {
                        ++accepted;
                        outOfStep += inStep ? 0 : 1;
                        EXPECT_LT(radius, 1);
                    }
                    if (std::fabs(radius - 1) < 1e-6) continue; // on the edge, either verdict
                    EXPECT_EQ(a.Stable(), radius < 1);
                    if (std::isfinite(want)) {
                        EXPECT_NEAR(-a.gmLevelDb, want, inStep ? 0.05 : 0.01);
                    }
                }
    EXPECT_GE(accepted, 30);
    EXPECT_GE(outOfStep, 20);
}
