#pragma once
// The averaged dq model's stage as the converter's power stage, single-line diagram and sensors
// give it. The default sensors are plain first-order transducers (no conditioning, low-pass or
// digital filter); sampled, their ADC gain scales what the controllers see. The model senses an
// LCL filter's currents ideally, so its current sensor must be a unit gain at a bandwidth far
// above the loop.
#include "../blocks/ThreePhaseFixture.h"
#include "AveragedDqModel.h"
#include "blocks/PlantNovel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

inline dq_model::Stage StageOf(CConverter& c, dq_model::Load load, bool digital)
{
    using namespace three_phase_test;
    const auto& v = c.GetTypedBlocks().powerStage->GetValues();
    dq_model::Stage st;
    st.E = std::sqrt(2.0 / 3.0) * v.E;
    st.w = 2 * std::numbers::pi * v.fline;
    st.L = v.L;
    st.RL = v.RL;
    st.C = v.C;
    st.Rc = v.Rc;
    st.Vo = v.Vo;
    st.Po = v.Po;
    st.load = load;
    const dq_model::Filter filters[] = {dq_model::Filter::kL, dq_model::Filter::kLCL, dq_model::Filter::kLCLActive,
                                        dq_model::Filter::kLCLPassive};
    st.filter = filters[Diagram(c).GetFields().mainFilter];
    st.L1 = v.L1;
    st.RL1 = v.RL1;
    st.L2 = v.L2;
    st.RL2 = v.RL2;
    st.Cf = v.Cf;
    st.Rcf = v.Rcf;
    st.Kd = v.Kd;
    st.Rd = v.Rd;
    st.Cd = v.Cd;
    const auto gain = [&](const CSensorBlock::Fields& f) {
        EXPECT_FALSE(f.conditioning || f.lowPass || f.digitalFilter);
        return f.Kt * (digital && !f.unityGain ? (std::pow(2.0, f.Nbits) - 1) / (f.Vmax - f.Vmin) : 1.0);
    };
    st.kI = gain(CurrentSensor(c).GetFields());
    st.fI = CurrentSensor(c).GetFields().Ft;
    st.kV = gain(VoltageSensor(c).GetFields());
    st.fV = VoltageSensor(c).GetFields().Ft;
    if (st.filter != dq_model::Filter::kL) {
        EXPECT_EQ(st.kI, 1.0);
        EXPECT_GE(st.fI, 1e8);
    }
    return st;
}
