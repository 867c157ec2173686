#pragma once
// The first design a new user makes: File > Initial dialog > single loop, then in the single-loop
// dialog the buck (voltage mode), a voltage divider and a Type 3, each element's dialog confirmed
// with what it proposes, and 20 kHz with 60° on the solution map. data/Default.tro is this design
// as the program saves it (scripts/make-samples.sh writes it through these very dialogs).
#include "document/CtrolDoc.h"
#include "inputdlg/DataInpu.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/Planta.h"
#include "plants/ui/PlantDlg.h"
#include "shell/app/DesignHost.h"

#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <functional>
#include <memory>
#include <string>

namespace dv::testing {

// Designs through the real dialogs, scripted, into a document that has its host (a design
// window's document, as File > New makes it); `mapSet` sees the large solution map once 20 kHz and
// 60° are set in it, before its OK; `designed` sees the single-loop dialog once the design is set,
// before its OK. An empty text when every dialog ran as a person would see it, with no message;
// else what went wrong.
inline std::string DesignBuckThroughDialogs(CCtrolDoc& doc, const std::function<void(CDialog&)>& designed = {},
                                            const std::function<void(CDialog&)>& mapSet = {})
{
    using dv::test::Choose;
    using dv::test::Click;
    using dv::test::SetText;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    std::string problem;
    const auto choose = [&problem](CDialog& dlg, int id, const char* text) {
        if (!Choose(dlg, id, CString(text)) && problem.empty()) problem = std::string("no choice \"") + text + "\"";
    };
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        scripts.Expect(CPlantDlg::IDD, [](CDialog& plant) { Click(plant, IDOK); });
        choose(dlg, CDataInpu::IDC_PLANT_COMBO, "Buck (voltage mode controlled)");
        scripts.Expect(CPlanta::IDD, [](CDialog& sensor) { Click(sensor, IDOK); });
        choose(dlg, CDataInpu::IDC_SENSOR_COMBO, "Voltage divider");
        scripts.Expect(CPlanta::IDD, [](CDialog& compensator) { Click(compensator, IDOK); });
        choose(dlg, CDataInpu::IDC_COMPENSATOR_COMBO, "Type 3");
        scripts.Expect(CFrecPhas::IDD, [&mapSet](CDialog& map) {
            SetText(map, CFrecPhas::IDC_FC, "20k");
            SetText(map, CFrecPhas::IDC_PHM, "60");
            Click(map, CFrecPhas::IDC_UPDATE);
            if (mapSet) mapSet(map);
            Click(map, IDOK);
        });
        Click(dlg, CDataInpu::IDC_SET);
        if (designed) designed(dlg);
        Click(dlg, IDOK);
    });
    doc.OnSingleLoop();
    if (!problem.empty()) return problem;
    if (!scripts.Problems().empty()) return scripts.Problems().front();
    if (scripts.Remaining() != 0) return "a dialog did not open";
    if (!boxes.log.empty()) return "a message: " + std::string(boxes.log.front().text);
    return std::string();
}

// The same into a new document of its own, with the program's host but no window.
inline std::string DesignNewBuck(CCtrolDoc& doc, const std::function<void(CDialog&)>& designed = {},
                                 const std::function<void(CDialog&)>& mapSet = {})
{
    doc.SetHost(std::make_unique<CDesignHost>(doc));
    if (!doc.OnNewDocument()) return "no new document";
    return DesignBuckThroughDialogs(doc, designed, mapSet);
}

} // namespace dv::testing
