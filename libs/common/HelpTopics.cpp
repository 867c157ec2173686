#include "libs/common/HelpTopics.h"

#include "platform/base/HelpPages.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <initializer_list>
#include <utility>

namespace {

std::map<int, CString> buildHelpTopicMap()
{
    using TopicList = std::initializer_list<std::pair<const int, CString>>;
    return std::map<int, CString>(TopicList{
        {0, ""},
        {1, ""},
        {2, "initialdialog.htm"},
        {3, "Solutionsmap.htm"},
        {4, "ee.htm"},
        {5, "editorrichhelp.htm"},
        {6, "SettFreqRange.htm"},
        {7, "LayoutSettings.htm"},
        {8, "StepAmpToFPGA.htm"},
        {9, "DesignWizardDialog.htm"},
        {10, "single-loop.htm"},
        {11, "peak-current-mode-control.htm"},
        {12, "double-loop.htm"},
        {13, "pfc.htm"},
        {14, "pfc_oscramp_panel.htm"},
        {15, "pfc_linecurrent_panel.htm"},
        {16, "pfc_rectline_panel.htm"},
        {17, "multiplier.htm"},
        {18, "multiplier_uc3854a.htm"},
        {19, "designgenerictopology.htm"},
        {20, "import_frequency_response_data_from_txt_file.htm"},
        {21, "EEVo.htm"},
        {22, "EEIx.htm"},
        {23, "text-file.htm"},
        {24, "generic_topology.htm"},
        {25, "EEGCS_P.htm"},
        {26, "EEGCS_S.htm"},
        {27, "EEGCS_C.htm"},
        {28, "buck.htm"},
        {29, "boost.htm"},
        {30, "buck-boost.htm"},
        {31, "flyback.htm"},
        {32, "forward.htm"},
        {33, "Phase-Shifted-Full-Bridge.htm"},
        {34, "PS-DAB-VMCRL-V1ToV2.htm"},
        {35, "PS-DAB-VMCERL-V1ToV2.htm"},
        {36, "PS-DAB-CSERL-V1ToV2.htm"},
        {37, "single-line-diagram.htm"},
        {38, "control-structure.htm"},
        {39, "power-stage-l.htm"},
        {40, "lcl.htm"},
        {41, "power-stage-lcl-and-lcl-active.htm"},
        {42, "power-stage-lcl-passive-dampin.htm"},
        {43, "emi-filter-structure-1.htm"},
        {44, "emi-filter-structure-2.htm"},
        {45, "emi-filter-structure-3.htm"},
        {46, "emi-filter-structure-4.htm"},
        {47, "phase-locked-loop-srfpll.htm"},
        {48, "phase-locked-loop-qsg-srfpll.htm"},
        {49, "inductor-current-sensor.htm"},
        {50, "grid-voltage-sensor.htm"},
        {51, "output-voltage-sensor.htm"},
        {52, "modulator-analog.htm"},
        {53, "modulator-digital.htm"},
        {54, "inductor-current-compensator-pi.htm"},
        {55, "p-resonant.htm"},
        {56, "pi.htm"},
        {57, "resisitive-sensor.htm"},
        {58, "resistive-sensor-peak-current-mode-control.htm"},
        {59, "voltage-divider.htm"},
        {60, "isolated-voltage-sensor.htm"},
        {61, "reg.-embedded-voltage-divider.htm"},
        {62, "current-sensor.htm"},
        {63, "hall-effect-sensor.htm"},
        {64, "type-2-SL-DLI.htm"},
        {65, "type-2-unattenuated-SL-DLI.htm"},
        {66, "type-3-SL-DLI.htm"},
        {67, "type-3-unattenuated-SL-DLI.htm"},
        {68, "PI_SL-DLI.htm"},
        {69, "PI_SL_new4_2.htm"},
        {70, "pi-unattenuated-SL-DLI.htm"},
        {71, "i-regulator-SL-DLI.htm"},
        {72, "i-regulator-unattenuated-SL-DLI.htm"},
        {73, "type-2-outerloop.htm"},
        {74, "type-2-unattenuated_outerloop.htm"},
        {75, "type-3-outerloop.htm"},
        {76, "type-3-unattenuated_outerloop.htm"},
        {77, "PI_outerloop.htm"},
        {78, "PI_outerloop_new4_2.htm"},
        {79, "pi-unattenuated_outerloop.htm"},
        {80, "i-regulator.htm"},
        {81, "i-regulator-unattenuated.htm"},
        {82, "pi-digital.htm"},
        {83, "pid-digital.htm"},
        {84, "bode-plots.htm"},
        {85, "nyquist_panel.htm"},
        {86, "transient_panel.htm"},
        {87, "steady-state-wave-forms.htm"},
        {88, "modulator-peak-current-mode-control.htm"},
        {89, "PWM_Modulator.htm"},
        {90, "User_Modulator.htm"},
        {91, "Exportglobal.htm"},
        {92, "export-waveforms.htm"},
        {93, "TransientExport.htm"},
        {94, "Export_transfer_function.htm"},
        {95, "regulator_export_way.htm"},
        {96, "DigiCompToFPGA.htm"},
        {97, "import-(merge).htm"},
        {98, "add-function-to-merge.htm"},
        {99, "modify-function.htm"},
        {100, "k-method.htm"},
        {101, "kplus-method.htm"},
        {102, "manual.htm"},
        {103, "pi-tuning.htm"},
        {104, "i-tuning.htm"},
        {105, "Equation_Method.htm"},
        {106, "ParametricSweep.htm"},
        {107, "regulator-components-parametric-sweep.htm"},
        {108, "scode_paramsweep.htm"},
        {109, "digitalcompensatordata.htm"},
        {110, "DigitalSettings.htm"},
        {111, "parameter-sweep-in-digital-control.htm"},
        {112, "zurorezorhelp.htm"},
        {113, "zurorezor_components.htm"},
    });
}

} // namespace

std::map<int, CString>& HelpTopicMap()
{
    static std::map<int, CString> topics = buildHelpTopicMap();
    return topics;
}

CString GetHelpFolder() { return dv::JoinPath(dv::InstalledDataFolder(), "help"); }

namespace {

// Tells which page is missing, and the help folder it belongs in. A missing help folder is told
// the same way: the page asked for is missing with it.
void SayHelpPageMissing(const CString& helpFolder, const CString& page)
{
    CString message;
    message.Format("Help file\n%s\ndoesn't exist.\nPlease, save %s in the help folder %s and try again.",
                   dv::JoinPath(helpFolder, page).c_str(), page.c_str(), helpFolder.c_str());
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
}

} // namespace

void OpenHelpTopic(int topicId)
{
    const CString helpPath = GetHelpFolder();
    const CString page = HelpTopicMap()[topicId];
    const CString file = page.IsEmpty() ? CString(dv::kHelpDefaultPage) : page;
    if (!dv::FolderExists(helpPath) || !dv::FileExists(dv::JoinPath(helpPath, file))) {
        SayHelpPageMissing(helpPath, file);
        return;
    }
    dv::Help().ShowPage(helpPath, page);
}
