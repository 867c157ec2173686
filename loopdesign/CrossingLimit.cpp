/*
 * Produces the remarks shown beside a loop's figures, with an empty string meaning there is
 * nothing to say. One checks the highest 0 dB crossing against half the switching or sampling
 * frequency, the other reports on the loop as it runs digitally.
 */
#include "loopdesign/CrossingLimit.h"

#include "loopdesign/DocDat.h"
#include "loopdesign/digital/DigiSweepCalc.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CString CrossingLimitNote(const CDocDat& record)
{
    const CPlant* plant = record.GetPlant();
    // The plant is tested for null first, as the later tests use it.
    if (!plant || plant->IsEmpty() || record.m_sensor.IsEmpty() || record.m_modulator.IsEmpty() ||
        record.m_compensator.IsEmpty())
        return CString();
    const sampled_loop::Timing timing = record.SampleTiming();
    const bool sampled = timing.Sampled();
    const double frequency = sampled ? timing.fs : record.SwitchingFrequency();
    // Written as a negation so that a NaN frequency is turned away too.
    if (!(frequency > 0)) return CString();
    const double half = frequency / 2;
    const loop_analysis::LoopAnalysis& a = record.AnalyseLoop();
    double highest = 0;
    // Without crossings this stays 0 and cannot reach the limit.
    for (const loop_analysis::LoopCrossing& c : a.crossings) highest = std::max(highest, c.f);
    if (highest >= half) return method::CrossingAboveHalfNote(highest, frequency, sampled);
    // A sampled loop is followed up to half its sampling frequency only: still at or above 0 dB
    // just below there, it crosses there or beyond.
    if (sampled) {
        const loop_analysis::LoopFunction T = record.LoopFunctionOf(record.m_compensator);
        // Just inside the limit: for fs = 100 kHz half is 50 kHz and top 49999.95 Hz.
        const double top = half * (1 - 1e-6);
        if (std::abs(T({0.0, 2 * std::numbers::pi * top})) >= 1) return method::CrossingAboveHalfNote(0, frequency, true);
    }
    return CString();
}

CString RunningLoopNote(const CDocDat& record)
{
    if (!record.RunsDigitalVersion()) return CString();
    const loop_analysis::LoopAnalysis a = record.AnalyseDigitalVersion();
    // Stability comes first, so margins are given only for a stable loop.
    if (!a.Stable()) return method::DigitalUnstableText(a.unstablePoles, a.finite);
    return digisweep::LoopFigures(record);
}
