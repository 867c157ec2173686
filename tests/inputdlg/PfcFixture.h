#pragma once
// The PFC design the dialog's tests and benchmarks share, with the values of the reference sweep
// in tests/data/inputdlg/pfc_inner_map.py.
#include "document/CtrolDoc.h"
#include "inputdlg/Pfc.h"
#include "inputdlg/PfcElements.h"
#include "plants/Plant.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <functional>
#include <memory>

namespace dv::inputdlgtest {

// The power stage of tests/data/inputdlg/pfc_inner_map.py: a 230 V line at its crest, 400 V and
// 1 kW out into 160 ohm, L 1 mH (50 mOhm), C 470 uF (0.1 Ohm).
inline std::unique_ptr<CPlant> ReferencePlant()
{
    std::unique_ptr<CPlant> plant = DefaultPlant(52);
    plant->m_Vin = 230, plant->m_lineAngle = 90, plant->m_Vo = 400, plant->m_Po = 1000, plant->m_R = 160;
    plant->m_L = 1e-3, plant->m_RL = 0.05, plant->m_C = 470e-6, plant->m_Rc = 0.1;
    plant->m_mode = 0;
    plant->BuildModels(0);
    return plant;
}

// The chain of the reference: multiplier 61, Hall sensor 0.1 V/A with its pole at 200 kHz,
// modulator 0.4 /V, inner Type 2; outer isolated sensor 2.5 V / 400 V, unity modulator, outer
// Type 2; range 10 Hz to 1 MHz.
inline void FillReferenceChain(CPfc& d, CCtrolDoc& doc)
{
    d.m_pDoc = &doc;
    d.m_multiplier.m_type = 61;
    d.m_multiplier.m_KFF = 0.1, d.m_multiplier.m_KB = 1, d.m_multiplier.m_Km = 1, d.m_multiplier.m_V = 0.1;
    const double hall[2] = {0.1, 200e3};
    d.m_innerSensor.SetParameters(21, 0, 2, hall);
    d.m_innerSensor.m_type = 21;
    d.SetPlant(*ReferencePlant());
    dv::pfc::SetLoopModulator(d.m_innerModulator, 0.4);
    d.m_innerCompensator.m_type = 17;
    d.m_innerCompensator.m_R11 = 10e3, d.m_innerCompensator.m_aux = 1;
    d.m_innerCompensator.m_K1 = 3, d.m_innerCompensator.m_K2 = 0.5, d.m_innerCompensator.m_K3 = 1e-6;
    const double isolated[3] = {2.5 / 400, 2.5, 1e3};
    d.m_outerSensor.SetParameters(50, 0, 3, isolated);
    d.m_outerSensor.m_type = 50;
    dv::pfc::SetLoopModulator(d.m_outerModulator, 1);
    d.m_outerCompensator.m_type = 17;
    d.m_outerCompensator.m_R11 = 100e3, d.m_outerCompensator.m_aux = 2.5;
    d.m_fminText = "10";
    d.m_fmaxText = "1M";
    d.m_innerFcText = d.m_innerPhMText = d.m_outerFcText = d.m_outerPhMText = "0";
    d.m_PhMmin = 30;
}

// The reference's outer elements back in an open dialog: the opening clears them while the inner
// design point is missing (their level waits for it).
inline void PutOuterChainBack(CPfc& d, CCtrolDoc& doc)
{
    CPfc chain;
    FillReferenceChain(chain, doc);
    d.m_outerSensor = chain.m_outerSensor;
    d.m_outerModulator = chain.m_outerModulator;
    d.m_outerCompensator = chain.m_outerCompensator;
}

// Runs the dialog under the scripts: the script works it, and Cancel ends it when the script left
// it open.
inline int RunPfcDialog(CPfc& dialog, dv::ModalScripts& scripts, const std::function<void(CPfc&)>& script)
{
    EnsureGui();
    scripts.Expect(CPfc::IDD, [&](CDialog& d) {
        script(static_cast<CPfc&>(d));
        if (!d.IsEnded()) dv::test::Click(d, IDCANCEL);
    });
    return static_cast<int>(dialog.DoModal());
}

} // namespace dv::inputdlgtest
