#include "inputdlg/DataInpu.h"

#include "document/CtrolDoc.h"
#include "inputdlg/Planta.h"
#include "core/DigitalCompAlgor.h"
#include "document/ReportValues.h"
#include "loopdesign/digital/ui/DigitalCompData.h"
#include "plants/PlantTiming.h"
#include "plants/ui/PlantDlg.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dv::inputdlgtest::DefaultPlant;
using dv::test::Choose;
using dv::test::Click;
using dv::test::SetText;
using dv::test::Text;

class DataInpuEditorsTest : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }
    void Prepare(CDataInpu& d, int plantType)
    {
        d.m_pDoc = &doc;
        d.SetPlant(*DefaultPlant(plantType));
        d.m_fmin = 1;
        d.m_fmax = 999e3;
        d.m_title = "Single loop DC-DC converter";
    }
    std::vector<std::string> Messages() const { return dv::inputdlgtest::MessageTexts(boxes); }
    CCtrolDoc doc;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(DataInpuEditorsTest, SensorParametersFromTheElementDialog)
{
    // Plant 6 senses 4 A at its defaults; the current sensors carry gain x 4 A.
    const struct {
        int plant;
        const char* sensor;
        std::vector<std::pair<int, const char*>> typed; // edit id, text; empty: the defaults
        bool opensDialog;
        int type;
        double gain, aux;
    } cases[] = {
        {3, "Voltage divider", {}, true, 18, 0.757576, 2.5000008},
        {3, "Embedded V.div.", {}, false, 19, 1, 0},
        {6, "Current sensor", {}, true, 20, 1, 4},
        {6, "Hall effect sensor", {{1121, "0.25"}, {1122, "500 G"}}, true, 21, 0.25, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensor);
        CDataInpu d;
        Prepare(d, c.plant);
        scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
            if (c.opensDialog) {
                scripts.Expect(CPlanta::IDD, [&](CDialog& planta) {
                    for (const auto& [id, text] : c.typed) SetText(planta, id, text);
                    Click(planta, IDOK);
                });
            }
            EXPECT_TRUE(Choose(dlg, CDataInpu::IDC_SENSOR_COMBO, CString(c.sensor)));
            Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
        EXPECT_EQ(d.m_sensor.m_type, c.type);
        EXPECT_NEAR(d.m_sensor.m_sensorGain, c.gain, 1e-9);
        if (c.type != 19) {
            EXPECT_NEAR(d.m_sensor.m_aux, c.aux, 1e-9);
        }
        if (c.type == 18) {
            EXPECT_EQ(d.m_sensor.m_Jn[1], 1000);
        }
        if (c.type == 21) {
            EXPECT_NEAR(d.m_sensor.m_sensorTau, 1 / (2 * std::numbers::pi * 5e11), 1e-30);
        }
        EXPECT_EQ(d.m_dataChanged, 1);
        EXPECT_TRUE(Messages().empty()) << Messages().front();
    }
}

TEST_F(DataInpuEditorsTest, CompensatorRampBecomesTheModulator)
{
    CDataInpu d;
    Prepare(d, 3);
    dv::inputdlgtest::SetDivider(d.m_sensor);
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        scripts.Expect(CPlanta::IDD, [&](CDialog& planta) { Click(planta, IDOK); });
        EXPECT_TRUE(Choose(dlg, CDataInpu::IDC_COMPENSATOR_COMBO, CString("Type 3")));
        Click(dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(d.m_compensator.m_type, 4);
    EXPECT_FALSE(d.m_compensator.m_X3);
    EXPECT_EQ(d.m_compensator.m_R11, 10e3);
    // Gmod = Fsw tr / (Vp - Vv) = 250 kHz x 3.2 us / 2 V.
    EXPECT_EQ(d.m_modulator.m_type, 23);
    EXPECT_NEAR(d.m_modulator.Evaluate(0, 0).real(), 0.4, 1e-12);
}

// The carrier the compensator dialog gives, run as the drawn comparator switches: over one period
// on a fine grid the switch's state for a steady control voltage Vc, its duty the share of the
// period it is on. The Vc whose duty is the plant's D is the steady control voltage the report
// shows, the duty's slope there is the modulator gain the loop uses (with its sign: a positive
// gain in a loop of negative feedback), and the switch is on while the inductor current rises. A
// carrier without rise time (a falling sawtooth) is one such modulator too, never a gain of 0.
TEST_F(DataInpuEditorsTest, TheDrawnComparatorGivesTheDutyAndTheLoopsModulatorGain)
{
    for (double tr : {0.0, 3.2e-6, 4e-6}) {
        SCOPED_TRACE(tr);
        CDataInpu d;
        Prepare(d, 3);
        CDataInpu::CompensatorData data;
        data.Vp = 2.8, data.Vv = 1.0, data.tr = tr, data.R11 = 10e3, data.Vref = 2.5;
        ASSERT_TRUE(d.ApplyCompensatorData(4, data));
        const double Fm = d.m_modulator.Evaluate(0, 0).real();
        const CPlant& plant = d.Plant();
        const double fsw = plant.m_Fsw, T = 1 / fsw, D = plant.m_D;
        CDocDat record;
        record.m_compensator = d.m_compensator;
        constexpr int n = 200000;
        const auto on = [&](double Vc, int i) {
            return plant_timing::PwmGate(&record, fsw, D, (i + 0.5) * T / n, Vc) > 0.5;
        };
        const auto duty = [&](double Vc) {
            int count = 0;
            for (int i = 0; i < n; ++i) count += on(Vc, i);
            return static_cast<double>(count) / n;
        };
        // The control voltage that gives D, found by halving [Vv, Vp] whichever way the duty runs.
        double lo = data.Vv, hi = data.Vp;
        const bool rising = duty(hi) > duty(lo);
        for (int k = 0; k < 40; ++k) {
            const double mid = 0.5 * (lo + hi);
            ((duty(mid) < D) == rising ? lo : hi) = mid;
        }
        const double Vc = 0.5 * (lo + hi), dV = 0.02;
        const double slope = (duty(Vc + dV) - duty(Vc - dV)) / (2 * dV);
        std::printf("  tr %g s: Vc %.4f V for D %.4f, duty slope %.4f /V, loop's Fm %.4f /V\n", tr, Vc, D, slope, Fm);
        EXPECT_GT(Fm, 0);
        EXPECT_NEAR(slope, Fm, 2e-3 * Fm);
        EXPECT_NEAR(report_values::SteadyControlVoltage(d.m_compensator, plant), Vc, 1e-4);
        int apart = 0;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) * T / n;
            const bool currentRises = plant_timing::InductorCurrent(plant, t + 0.25 * T / n) >
                                      plant_timing::InductorCurrent(plant, t - 0.25 * T / n);
            apart += on(Vc, i) != currentRises;
        }
        EXPECT_LE(apart, 2) << "the switch is not on while the inductor current rises";
    }
}

TEST_F(DataInpuEditorsTest, FlatRampIsRefusedAndTheModulatorKept)
{
    CDataInpu d;
    Prepare(d, 3);
    dv::inputdlgtest::SetModulator(d.m_modulator);
    CDataInpu::CompensatorData data;
    data.Vp = 2;
    data.Vv = 2;
    data.tr = 1e-6;
    EXPECT_FALSE(d.ApplyCompensatorData(4, data));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Peak voltage (Vp) should be greater than valley voltage (Vv)."});
    EXPECT_EQ(boxes.log.front().type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_NEAR(d.m_modulator.Evaluate(0, 0).real(), 0.4, 1e-12);
}

TEST_F(DataInpuEditorsTest, DigitalRecordSetsTheModulatorAndTheRange)
{
    // Record: computation delay 1 us, trailing edge, ADC 0 .. 3.3 V with 12 bits, on the 250 kHz
    // buck (D = 3.3/12, Te = 4 us). The modulator's delay is the mean from the sample to the switch:
    // at 250 kHz the duty cycle is ready before the period's trailing edge at D·Te = 1.1 us; at
    // 100 kHz each sample serves 2.5 modulation periods: over the 5 periods in which sampling and
    // switching realign, the edges come 0, 4, 8, 2 and 6 us after the first one the sample's output
    // reaches, on average 4 us more.
    const struct {
        double fs, fmin, fmax;
        double delay, newMax, newMin;
        std::vector<std::string> messages;
    } cases[] = {
        {250e3, 1, 999e3, 1.1e-6, 124875, 1,
         {"Maximum frequency should be less than half sampling frequency, so it will be reduced to 124.875 kHz.\nYou "
          "shouldn't modify this parameter later on."}},
        {100e3, 80000, 999e3, 5.1e-6, 49950, 24975,
         {"Maximum frequency should be less than half sampling frequency, so it will be reduced to 49.95 kHz.\nYou "
          "shouldn't modify this parameter later on.",
          "Minimum frequency must be less than maximum frequency, it will be changed accordingly"}},
        {250e3, 1, 100e3, 1.1e-6, 100e3, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fs);
        CDataInpu d;
        Prepare(d, 3);
        d.m_fmin = c.fmin;
        d.m_fmax = c.fmax;
        doc.m_outerRecord.m_dat.fmin = c.fmin;
        doc.m_outerRecord.m_dat.fmax = c.fmax;
        boxes.log.clear();
        const double record[13] = {0, 1e-6, 0.7, 0, 0, 3.3, 12, c.fs, 0, 0, 0, 0, 0};
        ASSERT_TRUE(d.ApplyDigitalData(56, record));
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(d.m_modulator.m_type, 28);
        EXPECT_NEAR(d.m_modulator.m_digitalParams[13], 4095 / 3.3, 1e-9);
        EXPECT_NEAR(d.m_modulator.m_digitalParams[14], c.delay, 1e-12);
        EXPECT_EQ(d.m_modulator.m_digitalParams[15], 0.7);
        EXPECT_NEAR(d.m_fmax, c.newMax, 1e-6);
        EXPECT_NEAR(doc.m_outerRecord.m_dat.fmax, c.newMax, 1e-6);
        EXPECT_NEAR(d.m_fmin, c.newMin, 1e-6);
        EXPECT_EQ(d.m_compensator.m_type, 56);
        EXPECT_EQ(d.m_compensator.m_digitalParams[7], c.fs);
    }
    // A record without sampling frequency or with an empty ADC range changes nothing.
    CDataInpu d;
    Prepare(d, 3);
    const double noSampling[13] = {0, 1e-6, 0.7, 0, 0, 3.3, 12, 0, 0, 0, 0, 0, 0};
    const double emptyAdc[13] = {0, 1e-6, 0.7, 0, 3.3, 3.3, 12, 1e5, 0, 0, 0, 0, 0};
    EXPECT_FALSE(d.ApplyDigitalData(56, noSampling));
    EXPECT_FALSE(d.ApplyDigitalData(56, emptyAdc));
    EXPECT_TRUE(d.m_modulator.IsEmpty());
}

TEST_F(DataInpuEditorsTest, DigitalCompensatorComesFromTheDigitalCompensatorDialog)
{
    // The 250 kHz buck in digital mode behind its 2.5 V divider; the PI digital is set to sample
    // at 200 kHz with QX.Y coefficients, X 1, Y 12.
    CDataInpu d;
    Prepare(d, 3);
    d.m_digital = 1;
    dv::inputdlgtest::SetDivider(d.m_sensor);
    std::string caption, vref;
    bool dutyShown = true;
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        scripts.Expect(CDigitalCompData::IDD, [&](CDialog& digital) {
            CString text;
            digital.GetWindowText(text);
            caption = text;
            vref = std::string(Text(digital, CDigitalCompData::IDC_VREF));
            // The buck knows its duty cycle.
            dutyShown = dv::test::IsVisible(digital, CDigitalCompData::IDC_DUTY);
            SetText(digital, CDigitalCompData::IDC_FSAMP, "200 k");
            Click(digital, CDigitalCompData::IDC_QXY);
            SetText(digital, CDigitalCompData::IDC_X, "1");
            SetText(digital, CDigitalCompData::IDC_Y, "12");
            Click(digital, IDOK);
        });
        EXPECT_TRUE(Choose(dlg, CDataInpu::IDC_COMPENSATOR_COMBO, CString("PI digital")));
        // Reopened from the button, the stored settings come back instead of the defaults.
        scripts.Expect(CDigitalCompData::IDD, [&](CDialog& digital) {
            EXPECT_EQ(Text(digital, CDigitalCompData::IDC_FSAMP), "200 k");
            EXPECT_EQ(Text(digital, CDigitalCompData::IDC_Y), "12");
            EXPECT_TRUE(dv::test::IsChecked(digital, CDigitalCompData::IDC_QXY));
            Click(digital, IDCANCEL);
        });
        Click(dlg, CDataInpu::IDC_COMPENSATOR_BUTTON);
        Click(dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_EQ(caption, "PI digital");
    EXPECT_EQ(vref, "2.5");
    EXPECT_FALSE(dutyShown);
    const CMetaFunci& c = d.m_compensator;
    EXPECT_EQ(c.m_type, 56);
    EXPECT_EQ(c.m_digitalParams[7], 200e3);
    EXPECT_EQ(c.m_digitalParams[9], 1);
    EXPECT_EQ(c.m_digitalParams[10], 12);
    EXPECT_EQ(c.m_digitalParams[12], 1);
    // The ADC of the defaults: 12 bits over 0 .. 5 V.
    EXPECT_EQ(d.m_modulator.m_type, 28);
    EXPECT_NEAR(d.m_modulator.m_digitalParams[13], 4095 / 5.0, 1e-9);
    // 999 kHz is above half of 200 kHz.
    EXPECT_NEAR(d.m_fmax, 99900, 1e-6);
    EXPECT_EQ(Messages().size(), 1u);

    // Those settings in the PI's design at 10 kHz, 60 degrees, |A| 0.5, arg A -100 degrees.
    // Worked apart: R(z) = K (z - d)/(z - 1) at z = exp(j 2 pi 10k/200k) with arg R = -20 degrees
    // and |R| = 2 gives d = 0.8909896974, K = 1.9877265795; on the 2^-12 grid b1 = K rounds to
    // 8142 q and b2 = -K d to -7254 q.
    CDigitalCompAlgor algor = c.m_digitalComp;
    algor.m_fc = 10e3;
    algor.m_phaseMargin = 60 * std::numbers::pi / 180;
    algor.m_loopMagnitude = 0.5;
    algor.m_loopPhase = -100 * std::numbers::pi / 180;
    algor.CalculateCoefficients();
    EXPECT_EQ(algor.b1, 8142.0 / 4096);
    EXPECT_EQ(algor.b2, -7254.0 / 4096);
    EXPECT_EQ(algor.a1, 1);
    EXPECT_EQ(algor.a2, -1);
}

// A PI digital of the design that never had digital settings (its thirteen values all 0, as an
// element switched to that type keeps them) opens on the dialog's defaults, not on zeros: 12 ADC
// bits over 0 .. 5 V and a 4096-step counter, and a plain OK takes them.
TEST_F(DataInpuEditorsTest, DigitalCompensatorWithoutSettingsOpensOnTheDefaults)
{
    CDataInpu d;
    Prepare(d, 3);
    d.m_digital = 1;
    dv::inputdlgtest::SetDivider(d.m_sensor);
    d.m_compensator.m_type = 56;
    std::fill_n(d.m_compensator.m_digitalParams, CDigitalCompData::kRecordSize, 0.0);
    std::string bits, vmax, steps, fsamp;
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        scripts.Expect(CDigitalCompData::IDD, [&](CDialog& digital) {
            bits = std::string(Text(digital, CDigitalCompData::IDC_NBITS));
            vmax = std::string(Text(digital, CDigitalCompData::IDC_VMAX));
            steps = std::string(Text(digital, CDigitalCompData::IDC_NSTEPS));
            fsamp = std::string(Text(digital, CDigitalCompData::IDC_FSAMP));
            Click(digital, IDOK);
            if (digital.GetSafeHwnd() && digital.IsWindowVisible()) Click(digital, IDCANCEL);
        });
        Click(dlg, CDataInpu::IDC_COMPENSATOR_BUTTON);
        Click(dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_EQ(bits, "12");
    EXPECT_EQ(vmax, "5");
    EXPECT_EQ(steps, "4.096 k");
    EXPECT_NE(fsamp, "0");
    for (const std::string& m : Messages())
        EXPECT_EQ(m.find("isn't correct"), std::string::npos) << "refused: " << m;
    EXPECT_EQ(d.m_compensator.m_digitalParams[6], 12);   // ADC bits
    EXPECT_EQ(d.m_compensator.m_digitalParams[0], 4096); // DPWM steps
    EXPECT_EQ(d.m_compensator.m_digitalParams[5], 5);    // ADC maximum (V)
    EXPECT_GT(d.m_compensator.m_digitalParams[7], 0);    // sampling frequency
    EXPECT_EQ(d.m_modulator.m_type, 28);
}

TEST_F(DataInpuEditorsTest, CancelledDigitalCompensatorDialogChangesNothing)
{
    CDataInpu d;
    Prepare(d, 3);
    d.m_digital = 1;
    dv::inputdlgtest::SetDivider(d.m_sensor);
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        scripts.Expect(CDigitalCompData::IDD, [&](CDialog& digital) {
            SetText(digital, CDigitalCompData::IDC_FSAMP, "200 k");
            Click(digital, IDCANCEL);
        });
        Choose(dlg, CDataInpu::IDC_COMPENSATOR_COMBO, CString("PI digital"));
        Click(dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_TRUE(d.m_compensator.IsEmpty());
    EXPECT_TRUE(d.m_modulator.IsEmpty());
    EXPECT_EQ(d.m_fmax, 999e3);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
