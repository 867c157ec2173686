// CCtlDoc: the three-phase design's simulator files. The parameter file carries the blocks'
// C-code blocks, the transfer file names the simulator templates of the configuration, and the C
// file is the controller assembled from the C templates installed with the program.
#include "threephase/CtlDoc.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "export/CCodeExporter.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// The C templates' folder inside the installed data; template names use "\" between folders.
constexpr const char* kCTemplateFolder = "ZELT/C_CODE_DVL_PFC";

// The three control families of the simulator's templates: the LCL filter without damping is
// controlled as the passively damped one.
enum class FilterGroup { L, LCL, LCLActive };

FilterGroup FilterGroupOf(CConverter& c)
{
    if (c.IsFilterL()) return FilterGroup::L;
    if (c.IsFilterLCLActive()) return FilterGroup::LCLActive;
    return FilterGroup::LCL;
}

bool ReadWholeFile(const CString& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(static_cast<const char*>(path), std::ios::binary);
    if (!in) return false;
    // Read in chunks of 1 KiB, as the file may be larger than any one read should be.
    char chunk[1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    return !in.bad();
}

// The blocks of the parameter file: the power stage and its sensors (only when the simulator is
// to take them from the design), then the control chain.
constexpr int kPowerStageBlocks[] = {1, 2, 3, 5, 4};
constexpr int kControlBlocks[] = {8, 6, 10, 12, 9};

} // namespace

int CCtlDoc::ExportToZelt()
{
    if (!IsThreePhase() || !m_model) return CCtrolDoc::ExportToZelt();
    CString schematicPath;
    if (!SelectSchematicFile(schematicPath)) return kZeltExportCancelled;
    if (!AskExportOptions()) return kZeltExportCancelled;
    // A file not written: the user declined to overwrite it or its writer said why.
    if (!SaveParamFile(BuildParamText())) return kZeltExportCancelled;
    if (!SaveTransferFile(BuildTransferText(GetParamFilePath(), schematicPath))) return kZeltExportCancelled;
    const bool cCode = GetExportKeyword() == "c_code";
    if (cCode) {
        std::vector<CString> templateNames;
        CCCodeExporter(m_model.get()).GetTemplateFiles(templateNames);
        // Without its controller the schematic cannot run: the simulator is not started.
        if (!BuildCCodeFile(GetCCodeFilePath(), templateNames)) return 100;
    }
    RunZelt(GetTransferFilePath());
    return cCode ? 102 : 2;
}

CString CCtlDoc::BuildParamText()
{
    CString text;
    AddFileHeader(text);
    if (GetSimGetPowerStage())
        for (int type : kPowerStageBlocks)
            if (CEntity* block = m_model->GetEntity(type)) text += block->GetCCodeBlock();
    text += "\r\n";
    for (int type : kControlBlocks)
        if (CEntity* block = m_model->GetEntity(type)) text += block->GetCCodeBlock();
    return text;
}

CString CCtlDoc::BuildTransferText(const CString& paramPath, const CString& schematicPath)
{
    CString text;
    AddTransferFileHeader(text, schematicPath, paramPath);
    AddConverterType(text);
    // A schematic export: the simulator takes the regulator and the parameters.
    AddGetOptions(text, 0);
    const CString& keyword = GetExportKeyword();
    text += "Loop type = Frame_Three_phase_PFC\r\n";
    text += "Power stage = " + GetPowerStageTemplate() + "\r\n";
    text += "Modulator = " + GetModulatorTemplate(keyword) + "\r\n";
    text += "Outer loop sensor = " + GetSensorOptionsTemplate() + "\r\n";
    text += "Outer loop regulator = " + GetControlTemplate(keyword) + "\r\n";
    return text;
}

CString CCtlDoc::GetPowerStageTemplate()
{
    CConverter& c = *m_model;
    // The power stage of active damping is the plain LCL one: the damping lives in the control.
    CString name = c.IsFilterL() ? "L_filter" : c.IsFilterLCLPassive() ? "LCL_filter_passive" : "LCL_filter";
    if (c.IsEMIStructure1()) name += "_EMI_1";
    else if (c.IsEMIStructure2()) name += "_EMI_2";
    else if (c.IsEMIStructure3()) name += "_EMI_3";
    else if (c.IsEMIStructure4()) name += "_EMI_4";
    return name;
}

CString CCtlDoc::GetModulatorTemplate(const CString& keyword)
{
    // The C code carries its own modulator, so the simulator gets the one that reads its signals.
    if (keyword == "c_code") return "PWMModulator_c_code";
    CConverter& c = *m_model;
    if (c.IsModulatorPWM()) return "Three_phase_PWM";
    if (c.IsModulatorSVPWM()) return "Three_phase_SVPWM";
    if (c.IsModulatorDPWM1()) return "Three_phase_DPWM1";
    if (c.IsModulatorDPWMMax()) return "Three_phase_DPWMMax";
    if (c.IsModulatorDPWMMin()) return "Three_phase_DPWMMin";
    return CString();
}

CString CCtlDoc::GetSensorOptionsTemplate()
{
    CConverter& c = *m_model;
    const int i = 4 * c.HasCurrentSensorConditioning() + 2 * c.HasCurrentSensorLowPass() + c.HasCurrentSensorUnityGain();
    const int v = 4 * c.HasVoltageSensorConditioning() + 2 * c.HasVoltageSensorLowPass() + c.HasVoltageSensorUnityGain();
    // Options 1..8 have no voltage-sensor option; each current-sensor combination then takes seven
    // further options, one per non-empty voltage-sensor combination.
    const int option = v == 0 ? i + 1 : 9 + 7 * i + (v - 1);
    CString name;
    name.Format("Three_phase_PFC_%s_Option_%d", c.IsFilterL() ? "L" : "LCL", option);
    return name;
}

CString CCtlDoc::GetControlTemplate(const CString& keyword)
{
    CConverter& c = *m_model;
    const FilterGroup group = FilterGroupOf(c);
    const int g = static_cast<int>(group);
    if (keyword == "sdomain") {
        if (c.IsDqControl()) {
            static const char* const stems[3][2] = {
                {"Control_dq_align_d_L_filter_Option_", "Control_dq_align_q_L_filter_Option_"},
                {"Control_dq_align_d_LCL_filter_Option_", "Control_dq_align_q_LCL_filter_Option_"},
                {"Control_dq_align_d_LCL_filter_active_Option_", "Control_dq_align_q_LCL_filter_active_Option_"}};
            // The simulator's dq templates differ by the PLL's normalisation and transformation.
            const int option = !c.IsPLLNormalized() ? 2 : c.IsPLLPowerInvariant() ? 1 : 3;
            CString name;
            name.Format("%s%d", stems[g][c.IsPLLAlignD() ? 0 : 1], option);
            return name;
        }
        static const char* const alphaBeta[3][2] = {
            {"Control_Alpha_beta_L_filter_PI", "Control_Alpha_beta_L_filter_Presonant"},
            {"Control_Alpha_beta_LCL_filter_PI", "Control_Alpha_beta_LCL_filter_Presonant"},
            {"Control_Alpha_beta_LCL_filter_active_PI", "Control_Alpha_beta_LCL_filter_active_Presonant"}};
        return alphaBeta[g][c.IsAlphaBetaPI() ? 0 : 1];
    }
    // Columns: dq aligned d, dq aligned q, alpha-beta PI, alpha-beta P-resonant. The simulator's
    // file names are spelled as they are, letter case and word order included.
    static const char* const cCode[3][4] = {
        {"Control_dq_L_Filter_align_d_c_code", "Control_dq_L_Filter_align_q_c_code",
         "Control_alpha_beta_L_Filter_PI_c_code", "Control_alpha_beta_L_Filter_P_resonant_c_code"},
        {"Control_dq_LCL_Filter_Align_d_c_code", "Control_dq_LCL_Filter_Align_q_c_code",
         "Control_Alpha_beta_LCL_Filter_PI_c_code_passive", "Control_Alpha_beta_LCL_Filter_P_resonant_c_code_passive"},
        {"Control_dq_LCL_Filter_active_Align_d_c_code", "Control_dq_LCL_Filter_active_Align_q_c_code",
         "Control_alpha_beta_LCL_Filter_active_PI_c_code", "Control_alpha_beta_LCL_Filter_active_P_resonant_c_code"}};
    const int scheme = c.IsDqControl() ? (c.IsPLLAlignD() ? 0 : 1) : c.IsAlphaBetaPI() ? 2 : 3;
    return cCode[g][scheme];
}

bool CCtlDoc::BuildCCodeFile(const CString& cPath, const std::vector<CString>& templateNames)
{
    if (dv::FileExists(cPath)) {
        CString question;
        question.Format("File %s\nalready exists.\nDo you wish to overwrite it?", static_cast<const char*>(cPath));
        if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES) return false;
    }
    // The whole file is gathered before anything is written, so a missing template or a failed
    // write leaves an earlier C file as it was.
    const CString folder = dv::JoinPath(dv::InstalledDataFolder(), kCTemplateFolder);
    std::vector<std::uint8_t> bytes;
    for (const CString& name : templateNames) {
        if (name.IsEmpty()) continue;
        const CString file = dv::NormalizePath(name + ".txt");
        const CString path = dv::JoinPath(folder, file);
        if (!ReadWholeFile(path, bytes)) {
            // Which template and where it was looked for, so that the user can put it there.
            const CString missing = "The template '" + file + "' " +
                                    (dv::FileExists(path) ? "could not be read" : "was not found") +
                                    " in the folder\n'" + folder + "'.";
            AfxMessageBox("It wasn't possible to build '" + cPath + "' file.\n" + missing +
                              "\nCheck that all the necessary .txt templates are on the location "
                              "'ZELT/C_CODE_DVL_PFC'.\nFor more guidance consult the documentation or help for "
                              "this functionality",
                          MB_ICONINFORMATION);
            return false;
        }
    }
    if (!dv::WriteFileSafely(cPath, bytes)) {
        AfxMessageBox("It wasn't possible to create '" + cPath +
                          "' file.\nFor more guidance consult the documentation or help for this functionality",
                      MB_ICONINFORMATION);
        return false;
    }
    return true;
}
