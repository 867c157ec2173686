// The export of a classic design to the circuit simulator: the commands, the ramp check, the
// schematic choice that names the files, the exporting options and the file writers.
#include "document/CtrolDoc.h"
#include "document/CommandIds.h"
#include "document/ExportOptions.h"
#include "libs/common/PathHelpers.h"
#include "document/ReportValues.h"
#include "document/ZeltTexts.h"

#include "plants/Plant.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <cstdint>
#include <vector>

namespace {

bool WriteText(const CString& path, const CString& text)
{
    const std::string& bytes = text.str();
    return dv::WriteFileSafely(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

void CCtrolDoc::RunZeltSchematicExport()
{
    const int result = ExportToZelt();
    // A cancelled dialog or a file the user chose not to overwrite is the user's choice, not a
    // failure, and a file that could not be written has had its own message: nothing to tell.
    if (result == kZeltExportCancelled) return;
    if (result == 2 || result == 102) {
        // What was written where: the files are named after the schematic and stand beside it.
        CString text = result == 2 ? "OK" : "OK + C code";
        text += "\n\nWritten beside the schematic " + m_simSchematicPath + ":\n" + m_simParamPath + "\n" +
                m_simTransferPath;
        if (result == 102) text += "\n" + m_simCCodePath;
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    AfxMessageBox(result == 100 ? "Failed in C code" : "Failed", MB_OK | MB_ICONEXCLAMATION);
}

void CCtrolDoc::RunZeltParamFileExport()
{
    if (ExportZeltFiles(1) == 1) ModifyData();
}

void CCtrolDoc::RunSimbaExport()
{
    const bool done = ExportToSimba();
    AfxMessageBox(done ? "OK" : "Failed", MB_OK | (done ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

int CCtrolDoc::ExportToZelt()
{
    const int result = ExportZeltFiles(0);
    if (result == 1) ModifyData();
    return result;
}

int CCtrolDoc::ExportZeltFiles(int mode)
{
    // A key reaches the command whatever its rule says: a design that cannot be exported (none
    // yet, say) exports nothing.
    if (!CCtrolDoc::CanExportToZelt()) return 0;
    // Components the method panel holds but has not applied yet are computed first.
    if (m_outerRecord.m_ccc.m_noSolution != 0) {
        if (m_outerRecord.m_values.methodBoxFlag == 0) ShowMethodBox(TRUE);
        ApplyMethodBox();
    }
    if ((m_designType == kDesignDoubleLoop || m_designType == kDesignPfc) && m_innerRecord.m_ccc.m_noSolution != 0)
        CalcDoubleLoop(0, 0, 1, 1);
    if (!CheckRampRiseTime()) return 1;
    CString schematic;
    if (!SelectSchematicFile(schematic)) return kZeltExportCancelled;
    if (!AskExportOptions()) return kZeltExportCancelled;

    CString param;
    if (!BuildParamFileText(param)) {
        // Writing an empty file would make the simulator take an empty design.
        AfxMessageBox("The compensator components have not been calculated.\nNothing was exported.", MB_OK);
        m_simParamPath.Empty();
        return 0;
    }
    // A file not written: the user declined to overwrite it or its writer said why.
    if (!SaveParamFile(param)) return kZeltExportCancelled;
    CString transfer;
    BuildTransferFileText(schematic, m_simParamPath, transfer, mode);
    if (!SaveTransferFile(transfer)) return kZeltExportCancelled;
    RunZelt(m_simTransferPath);
    return 2;
}

void CCtrolDoc::UpdateZeltParamFile()
{
    if (m_simParamPath.IsEmpty() || m_designType == kDesignThreePhasePfc) return;
    CString param;
    if (!BuildParamFileText(param)) {
        AfxMessageBox("The compensator components have not been calculated.\nNothing was exported.", MB_OK);
        return;
    }
    if (m_simParamPath.IsEmpty() || !WriteText(m_simParamPath, param)) {
        AfxMessageBox("It wasn't possible to save param.txt file.", MB_ICONINFORMATION);
        return;
    }
    RunZelt(m_simTransferPath);
}

bool CCtrolDoc::CheckRampRiseTime()
{
    const CDocDat* record = nullptr;
    if (m_designType == kDesignSingleLoop || m_designType == kDesignPeakCurrentMode) record = &m_outerRecord;
    else if (m_designType == kDesignDoubleLoop || m_designType == kDesignPfc) record = &m_innerRecord;
    if (!record) return true;
    const CPlant* plant = record->GetPlant();
    const double fsw = plant ? plant->m_Fsw : 0.0;
    if (fsw == 0) {
        AfxMessageBox("Tsw value cannot be calculated", MB_OK);
        return false;
    }
    const double tsw = 1 / fsw;
    const double tr = report_values::CarrierRiseTime(record->m_compensator);
    if (tr > tsw) {
        AfxMessageBox("tr cannot be greater than Tsw", MB_OK);
        return false;
    }
    if (tr == tsw && !zelt_text::IsDualActiveBridge(*plant)) {
        const char* question =
            "If the rise time, tr, is equal to the switching period, Tsw, in the ramp definition (tr = Tsw), the duty "
            "cycle will not be limited.\r\n"
            "It could lead to circuit malfunction during startup transient. \r\n"
            "It is suggested to reduce the rise time value, tr, below the switching period value Tsw, in order to set "
            "a maximum duty cycle value.\r\n"
            "Do you wish to go back and fix this problem?\r\n";
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) return false;
    }
    return true;
}

bool CCtrolDoc::SelectSchematicFile(CString& schematicPath)
{
    // The export writes its files beside a schematic the simulator made; none comes with the
    // program, so a name that is not there is explained rather than refused as "not found".
    const char* missing =
        "The schematic\n%s\ndoes not exist.\n\n"
        "The export to Zelt writes the design's parameter and transfer files beside a schematic of the Zelt "
        "circuit simulator (*.zeltsch or *.sch) and names them after it. Choose a schematic that was made and "
        "saved in the simulator; Dravoline does not come with one.";
    CString chosen;
    if (!SelectExistingFileToOpen("zeltsch", "Schematic files (*.zeltsch, *.sch)|*.zeltsch;*.sch||",
                                  "Selecting schematic file...", missing, chosen)) {
        m_simParamPath.Empty();
        return false;
    }
    CString folder;
    if (!GetFolderOfPath(chosen, folder)) {
        m_simParamPath.Empty();
        return false;
    }
    const CString name = GetFileTitleOfPath(chosen);
    m_simSchematicPath = chosen;
    m_simParamPath = folder + "/" + name + "_param.txt";
    m_simTransferPath = folder + "/" + name + "_transfer.txt";
    m_simCCodePath = folder + "/" + name + "_control.c";
    schematicPath = chosen;
    return true;
}

bool CCtrolDoc::AskExportOptions()
{
    ExportOptions options;
    options.designType = m_designType;
    options.compensator = m_outerRecord.m_compensator.m_type;
    options.innerCompensator = m_innerRecord.m_compensator.m_type;
    options.multiplier = m_outerRecord.m_multiplier.m_type;
    options.plantType = m_outerRecord.GetPlant() ? m_outerRecord.GetPlant()->m_type : 0;
    options.digital = m_outerRecord.m_compensator.m_digital;
    options.sensor = m_outerRecord.m_sensor.m_type;
    options.userPlantKind = GetUserPlantKind();
    options.keyword = m_simKeyword;
    options.getPowerStage = m_simGetPowerStage;
    options.getInitialConditions = m_simGetInitialConditions;
    options.showFiles = m_simShowFiles;
    if (Host().RunExportOptions(options) != IDOK) return false;
    m_simShowFiles = options.showFiles;
    m_simKeyword = options.keyword;
    m_simGetPowerStage = options.getPowerStage;
    m_simGetInitialConditions = options.getInitialConditions;
    return true;
}

void CCtrolDoc::ShowExportFile(const CString& title, const CString& text) { Host().ShowExportText(title, text); }

namespace {

// The writers' common steps: preview, overwrite question, safe write. The failure message
// differs per file.
bool SaveExportText(CCtrolDoc& doc, const CString& path, const CString& text, const char* title,
                    const CString& failure, CString& paramPath)
{
    if (doc.GetSimShowFiles()) doc.ShowExportFile(title, text);
    if (FileExists(path)) {
        CString question;
        question.Format("File %s\nalready exists.\nDo you wish to overwrite it?", path.c_str());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            paramPath.Empty();
            return false;
        }
    }
    if (path.IsEmpty() || !WriteText(path, text)) {
        AfxMessageBox(failure, MB_ICONINFORMATION);
        paramPath.Empty();
        return false;
    }
    return true;
}

} // namespace

bool CCtrolDoc::SaveParamFile(const CString& text)
{
    const CString path = m_simParamPath;
    return SaveExportText(*this, path, text, "Parameter file",
                          CString("It wasn't possible to save parameters file:\r\n") + path, m_simParamPath);
}

bool CCtrolDoc::SaveTransferFile(const CString& text)
{
    return SaveExportText(*this, m_simTransferPath, text, "Transfer file",
                          "It wasn't possible to save transfer.txt file.", m_simParamPath);
}
