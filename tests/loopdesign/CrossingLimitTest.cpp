// The note of a loop that crosses 0 dB where its model no longer holds: at or above half the
// switching frequency of the averaged buck (250 kHz). The buck's Type 3 placed by hand, its
// integrator moved, its zeros and poles kept: the loop's magnitude at 125 kHz, from the elements,
// lies far from 1 on either side.
#include "loopdesign/CrossingLimit.h"

#include "loopdesign/DocDat.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace {

using dv::testing::VoltageModeBuckLoop;

TEST(CrossingLimit, ALoopCrossingAtOrAboveHalfItsSwitchingOrSamplingFrequencyIsTold)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    struct Case {
        double fi;
        const char* head; // the note's start; empty: none
    } cases[] = {
        {800, ""},
        {20e3, ""},
        {5e6, "Cross frequency should be less than half the switching frequency (125kHz): the loop crosses 0 dB at "},
        {1e9, "Cross frequency should be less than half the switching frequency (125kHz): the loop crosses 0 dB at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fi);
        CDocDat d;
        VoltageModeBuckLoop(d, 4, 20000, 60);
        ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
        d.m_values.designMethod = 2;
        d.m_values.manualFreqs = {6942, 6942, 57620, 57620, c.fi};
        ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
        // The analog loop at 125 kHz: far below 1, or far above.
        const std::complex<double> s(0, 2 * std::numbers::pi * 125e3);
        const double T = std::abs(d.m_compensator.Evaluate(0, s.imag()) * d.m_sensor.Evaluate(0, s.imag()) *
                                  d.m_modulator.Evaluate(0, s.imag()) * d.GetPlant()->Evaluate(0, s.imag()));
        const bool above = *c.head != 0;
        EXPECT_TRUE(above ? T > 10 : T < 0.1) << T;
        const CString note = CrossingLimitNote(d);
        if (!above) {
            EXPECT_TRUE(note.IsEmpty()) << note.c_str();
        } else {
            EXPECT_EQ(note.Find(c.head), 0) << note.c_str();
        }
    }
}

} // namespace
