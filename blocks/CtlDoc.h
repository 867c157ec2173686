#pragma once
// CCtlDoc: the design document of every design window. It is the base document plus the
// three-phase PFC boost design (design type 105), whose model is a CConverter. Every operation it
// overrides tests the design type first: 105 does the three-phase work, any other type is the base
// document's. Its windows live with the host (the window manager of the program); headless, the
// null host has none and the design still starts, loads, computes, reports, saves and exports.
//
// Its code is spread by concern: CtlDoc.cpp (start, reports, windows), CtlDocFile.cpp (the design
// file), CtlDocCommands.cpp (the block toolbar's commands), CtlDocZelt.cpp (the simulator files and
// the C code).
#include "document/CtrolDoc.h"

#include <memory>
#include <vector>

class CConverter;
class CGraphicInterface;

class CCtlDoc : public CCtrolDoc {
    DECLARE_DYNCREATE(CCtlDoc)
public:
    CCtlDoc();
    ~CCtlDoc() override;

    // ---- The model ----
    // The block model; null until a three-phase design is started or loaded.
    CConverter* GetModel() const { return m_model.get(); }
    bool IsThreePhase() const { return m_designType == kDesignThreePhasePfc; }

    // ---- The simulator files (CtlDocZelt.cpp) ----
    // The three-phase export: schematic choice, options, parameter file, transfer file, the C file
    // for the "c_code" keyword, then the simulator. 2 exported, 102 exported with C code, 100 the C
    // code failed (no simulator), 0 cancelled or refused. Other design types: the base export.
    int ExportToZelt();
    // The parameter-file text: the file header, the power stage's and sensors' C-code blocks when
    // "Get power stage and sensors" is set, an empty line, then the control blocks.
    CString BuildParamText();
    // The transfer-file text for the parameter file and the schematic.
    CString BuildTransferText(const CString& paramPath, const CString& schematicPath);
    // The simulator template names of the configuration; the keyword is the export keyword
    // ("sdomain", "zdomain", "components" or "c_code").
    CString GetPowerStageTemplate();
    CString GetModulatorTemplate(const CString& keyword);
    CString GetSensorOptionsTemplate();
    CString GetControlTemplate(const CString& keyword);
    // Writes the C file at `cPath` from the listed C templates (empty names skipped); false after
    // the message when the file cannot be written or a template is missing.
    bool BuildCCodeFile(const CString& cPath, const std::vector<CString>& templateNames);

protected:
    std::unique_ptr<CConverter> m_model;
};
