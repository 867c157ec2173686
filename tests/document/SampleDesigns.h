#pragma once
// The sample designs the program ships in data/examples/, each made by its design flow with the
// dialog's answers scripted, and written by the document's own save. The sample tool writes them
// into the data folder; a test makes them again apart and compares. (data/Default.tro is made
// through the dialogs themselves: tests/inputdlg/NewBuckDesign.h.)
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "tests/document/FlowHost.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Services.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dv::testing {

// The carrier the program keeps with the compensator: a sawtooth from Vv to Vp over the whole
// switching period, so that the modulator's gain Fsw·tr/(Vp − Vv) is 1/(Vp − Vv).
inline void SetRamp(CMetaFunci& compensator, double Vv, double Vp, double tr)
{
    compensator.m_K1 = Vp;
    compensator.m_K2 = Vv;
    compensator.m_K3 = tr;
}

inline void SetSawtoothRamp(CMetaFunci& compensator, double Vv, double Vp, double Fsw)
{
    if (Fsw > 0) SetRamp(compensator, Vv, Vp, 1 / Fsw);
}

// A single-loop answer: the plant with its defaults, a divider to 2.5 V of its output voltage (or
// the given current sensor), a 1.8 V ramp, the compensator with R11 = 10 kOhm. Every design keeps
// the frequency range a new design has (1 Hz to 999 kHz), which the flow fills in.
struct SingleLoopAnswer {
    int plant = 3;
    int compensator = 4;
    double fc = 20000;
    double phM = 60;
    double currentSensorGain = 0; // 0: a voltage divider
    double outputVoltage = 0;     // 0: the plant's own
    std::function<void(SingleLoopInput&)> more;

    int operator()(SingleLoopInput& in) const
    {
        CopyPlantInto(in.plant, *DefaultPlant(plant));
        const double vo = outputVoltage != 0 ? outputVoltage : in.plant->m_Vo;
        if (currentSensorGain != 0) {
            SetCurrentSensor(in.sensor, currentSensorGain);
        } else {
            SetDivider(in.sensor, 2.5 / vo, vo);
        }
        SetGain(in.modulator, 1 / 1.8);
        SetCompensatorType(in.compensator, compensator, 10000, currentSensorGain != 0 ? 1.0 : 2.5);
        SetSawtoothRamp(in.compensator, 1.0, 2.8, in.plant->GetFsw());
        in.fc = fc;
        in.phM = phM;
        in.phMmin = 0;
        in.digital = 0;
        if (more) more(in);
        return IDOK;
    }
};

// The design point of the PI digital sample.
constexpr double kDigitalSampleFc = 200;
constexpr double kDigitalSamplePhM = 100;

struct SampleDesign {
    const char* file; // under the data folder
    std::function<void(CCtrolDoc&, FlowHost&)> run;
};

inline std::vector<SampleDesign> SampleDesigns()
{
    auto single = [](SingleLoopAnswer answer) {
        return [answer](CCtrolDoc& doc, FlowHost& host) {
            host.singleLoop = answer;
            doc.OnSingleLoop();
        };
    };
    // A PI digital as its controller runs: the digital compensator dialog's defaults with a
    // trailing-edge DPWM, taken with OK (sampling at the modulation frequency, the duty cycle
    // computed from a sample loaded a modulation period later, 12 ADC bits over 0 .. 5 V). The
    // delay from sample to switch, (1 + D)·T, costs the loop 37° at 20 kHz: a PI, which only lags,
    // meets no healthy margin above the output filter's resonance. Below it the loop crosses where
    // the buck has hardly turned yet, and the resonance stays well below 0 dB.
    SingleLoopAnswer digital;
    digital.compensator = 56;
    digital.fc = kDigitalSampleFc;
    digital.phM = kDigitalSamplePhM;
    digital.more = [](SingleLoopInput& in) {
        double record[CDigitalCompCalc::kRecordSize];
        DialogDigitalRecord(*in.plant, 2.5, record);
        in.compensator.Clear();
        ApplyDigitalRecord(56, record, *in.plant, in.compensator, in.modulator);
        in.compensator.m_D = in.plant->GetParamC();
        in.digital = 1;
    };
    SingleLoopAnswer sensedCurrent;
    sensedCurrent.plant = 6;
    sensedCurrent.currentSensorGain = 0.1;
    SingleLoopAnswer boost;
    boost.plant = 5;
    boost.fc = 2000;
    SingleLoopAnswer buckBoost;
    buckBoost.plant = 9;
    buckBoost.fc = 2000;

    auto voltageMode = [](int plant, double fc) {
        SingleLoopAnswer answer;
        answer.plant = plant;
        answer.fc = fc;
        return answer;
    };

    // The voltage-mode equation plant with its own default text (the buck's output filter), its
    // table sampled from the text as the equation editor does.
    SingleLoopAnswer equation;
    equation.plant = 26;
    equation.fc = 5000;
    equation.outputVoltage = 3.3;
    equation.more = [](SingleLoopInput& in) {
        const CString text = in.plant->GetDefaultSource();
        in.plant->LoadTableFromEquation(201, in.fmin, in.fmax, text);
        in.plant->m_equation = text;
    };

    auto doubleLoop = [](CCtrolDoc& doc, FlowHost& host) {
        host.doubleLoop = [](DoubleLoopInput& in) {
            CopyPlantInto(in.plant, *DefaultPlant(40));
            SetCurrentSensor(in.innerSensor, 0.1);
            SetGain(in.innerModulator, 1 / 1.8);
            SetCompensatorType(in.innerCompensator, 17, 10000, 1.0);
            SetSawtoothRamp(in.innerCompensator, 1.0, 2.8, in.plant->GetFsw());
            SetDivider(in.outerSensor, 2.5 / 3.3, 3.3);
            SetGain(in.outerModulator, 1.0);
            SetCompensatorType(in.outerCompensator, 4, 10000, 2.5);
            in.innerFc = "20k";
            in.innerPhM = 60;
            in.outerFc = "2k";
            in.outerPhM = 60;
            return IDOK;
        };
        doc.OnAverageCurrentControl();
    };
    auto pfc = [](CCtrolDoc& doc, FlowHost& host) {
        host.pfc = [](PfcInput& in) {
            std::unique_ptr<CPlant> plant(CreatePlant(52));
            plant->SetDefaults();
            plant->ValidateInputs();
            CopyPlantInto(in.plant, *plant);
            // The sensors the PFC table offers with this multiplier: a Hall effect sensor inside
            // (0.25 V/A, no pole of its own to speak of) and an isolated divider outside.
            const double hall[2] = {0.25, 500e9};
            in.innerSensor.SetParameters(21, 0, 2, hall);
            // The PFC dialog's own oscillator ramp and output saturation.
            const double Vp = 6.502, Vv = 1.095, tr = 8.5e-6, Vsat = 6.0;
            SetGain(in.innerModulator, in.plant->GetFsw() * tr / (Vp - Vv));
            SetCompensatorType(in.innerCompensator, 17, 10000, 1.0);
            SetRamp(in.innerCompensator, Vv, Vp, tr);
            in.innerCompensator.m_K4 = Vsat;
            const double divider[3] = {2.5 / 400, 2.5, 20e3};
            in.outerSensor.SetParameters(50, 0, 3, divider);
            SetGain(in.outerModulator, 1.0);
            SetCompensatorType(in.outerCompensator, 31, 100000, 2.5);
            in.outerCompensator.m_K4 = Vsat;
            // The dialog's multiplier: KFF 0.018 (its effective gain V with it), KB 0.011, Km 1.
            in.multiplier.m_type = 61, in.multiplier.m_KB = 0.011, in.multiplier.m_Km = 1.0;
            in.multiplier.m_KFF = 0.018, in.multiplier.m_V = 0.018;
            in.multiplier.m_feedForward = 0;
            in.innerFc = "5k";
            in.innerPhM = "60";
            in.outerFc = "5";
            in.outerPhM = "60";
            return IDOK;
        };
        doc.OnPfcBoostConverter();
    };
    auto peak = [](CCtrolDoc& doc, FlowHost& host) {
        host.peak = [](PeakInput& in) {
            std::unique_ptr<CPlant> plant(CreatePlant(80));
            plant->SetDefaults();
            plant->ValidateInputs();
            plant->GetPcmcFlag(0.25, 40000.0);
            CopyPlantInto(in.outerPlant, *plant);
            CopyPlantInto(in.innerPlant, *plant);
            const double rs[] = {0.25};
            in.currentSensor.SetParameters(73, 0.0, 1, rs);
            const double ramp[] = {40000.0, 1.0};
            in.pcmcModulator.SetParameters(72, 0.0, 2, ramp);
            in.pcmcSet = plant->m_pcmc;
            in.operatingValues = {0.25, 1.0, 40000.0, 0, 0, 0, 0, 0, 0}; // Rs, Att, Se, ...
            SetDivider(in.sensor, 2.5 / 3.3, 3.3);
            SetCompensatorType(in.compensator, 17, 10000, 2.5);
            SetGain(in.modulator, 1.0);
            in.fc = 10000;
            in.phM = 60;
            return IDOK;
        };
        doc.OnPeakCurrentModeControl();
    };
    // A complete power-stage design from the starter component database, its parts of least loss.
    const auto complete = [](int topology, design_wizard::Values values) {
        return [=](CCtrolDoc& doc, FlowHost& host) {
            host.wizard = [=](DesignWizardRun& run) {
                run.values = values;
                run.topology = topology;
                run.optimize = true;
                return IDOK;
            };
            doc.CompleteDesign();
        };
    };
    return {
        {"examples/Buck (voltage mode).tro", single(SingleLoopAnswer{})},
        {"examples/Boost (voltage mode).tro", single(boost)},
        {"examples/Buck-boost (voltage mode).tro", single(buckBoost)},
        {"examples/Buck (sensed current).tro", single(sensedCurrent)},
        {"examples/Buck (PI digital).tro", single(digital)},
        {"examples/Double loop buck (average current).tro", doubleLoop},
        {"examples/Peak current mode buck.tro", peak},
        {"examples/PFC boost.tro", pfc},
        {"examples/Flyback (voltage mode).tro", single(voltageMode(12, 2000))},
        {"examples/Forward (voltage mode).tro", single(voltageMode(32, 5000))},
        {"examples/Full bridge.tro", single(voltageMode(301, 5000))},
        {"examples/Dual active bridge.tro", single(voltageMode(302, 5000))},
        {"examples/Equation plant (voltage mode).tro", single(equation)},
        {"examples/Complete design buck.tro", complete(3, {40, 60, 24, 40, 60, 0.05})},
        {"examples/Complete design boost.tro", complete(5, {12, 24, 48, 40, 60, 0.02})},
        {"examples/Complete design buck-boost.tro", complete(9, {18, 36, 24, 20, 40, 0.02})},
        {"examples/Complete design flyback.tro", complete(12, {36, 72, 12, 40, 50, 0.02})},
        {"examples/Complete design forward.tro", complete(32, {36, 72, 12, 90, 100, 0.02})},
    };
}

// Makes the sample by its flow and writes it to `path`; an empty text when it was written, else
// what went wrong.
inline std::string WriteSampleDesign(const SampleDesign& sample, const std::string& path)
{
    ScriptedMessageBoxes boxes;
    MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    FlowHost& host = RecordHost<FlowHost>(doc);
    sample.run(doc, host);
    if (doc.m_designType == CCtrolDoc::kDesignNone) return "no design";
    for (CDocDat* record : {&doc.m_outerRecord, &doc.m_innerRecord}) {
        if (record == &doc.m_innerRecord && doc.m_designType != CCtrolDoc::kDesignDoubleLoop &&
            doc.m_designType != CCtrolDoc::kDesignPfc)
            break;
        // A designed record keeps the frequencies of its design, or (digital compensators, and
        // loops whose transients were computed) says it was calculated.
        const auto& saved = record->m_values.savedManualFreqs;
        const bool designed = record->m_values.calculated == 1 ||
                              std::any_of(saved.begin(), saved.end(), [](double f) { return f != 0; });
        if (!designed || record->m_values.noSolution != 0)
            return std::string("the ") + (record == &doc.m_outerRecord ? "outer" : "inner") + " loop has no design";
    }
    if (!boxes.log.empty()) return "a message: " + std::string(boxes.log.front().text);
    // A complete design names parts of the database only: the stand-in part offered when nothing
    // fits is no part anyone can buy.
    if (doc.m_completeDesignDone == 1) {
        const CSeleAlgor& parts = doc.m_completeDesign.m_Selector;
        const CompleteDesignResults& r = doc.m_completeDesignResults;
        if (parts.m_MosfetLst.GetIndex(&r.mosfetName) < 0) return "a MOSFET not in the database: " + r.mosfetName.str();
        if (parts.m_DiodeLst.GetIndex(&r.diodeName) < 0) return "a diode not in the database: " + r.diodeName.str();
        if (parts.m_CapacitorLst.GetIndex(&r.thirdPartName) < 0)
            return "a capacitor not in the database: " + r.thirdPartName.str();
        for (const SeleDiode& d : parts.m_Diode)
            if (!d.Name.IsEmpty() && parts.m_DiodeLst.GetIndex(&d.Name) < 0) return "a diode not in the database: " + d.Name.str();
    }
    if (!doc.OnSaveDocument(path.c_str())) return "not written";
    return std::string();
}

} // namespace dv::testing
