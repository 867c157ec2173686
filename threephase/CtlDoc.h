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

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CConverter;
class CGraphicInterface;
class CObserver;

class CCtlDoc : public CCtrolDoc {
    DECLARE_DYNCREATE(CCtlDoc)
public:
    CCtlDoc();
    ~CCtlDoc() override;

    // ---- The model ----
    // The block model; null until a three-phase design is started or loaded.
    CConverter* GetModel() const { return m_model.get(); }
    bool IsThreePhase() const { return m_designType == kDesignThreePhasePfc; }

    // ---- Start, reports, exports (CtlDoc.cpp) ----
    // Type 105 with its fourteen blocks at their defaults, the windows made hidden, the block
    // toolbar shown, then the single-line diagram.
    void StartThreePhasePfcDesign() override;
    // Type 105: "INPUT" with the configuration's heading and every block's report in type order;
    // "RESULTS" with every block's report details. Other types: the base reports.
    void MakeInputReport() override;
    void MakeOutputReport() override;
    CString GetInputReport() override;
    CString GetOutputReport() override;
    // Type 105: analog control, resistive load and SRF or no synchronisation; other types: the
    // base rule (the script export none).
    bool CanExportToZelt() override;
    bool CanExportToSimba() override;
    bool ExportToSimba() override;
    // The curve sources of the transfer-function export: every block in type order; and the one of
    // the waveform export: the phase-locked loop, null without it.
    std::vector<CGraphicInterface*> GetBlockCurveSources();
    CGraphicInterface* GetWaveformCurveSource();
    // The exports' curves: a three-phase design's blocks and its PLL, else the base's.
    std::vector<CGraphicInterface*> GetTransferFunctionSources(std::vector<std::unique_ptr<CGraphicInterface>>& owned) override;
    CGraphicInterface* GetWaveformExportSource() override;
    // The design window was activated (true) or deactivated: the design's windows follow.
    void ShowConverterWindows(bool activate);
    // The model's change of values ended (event 87): modified, reports rebuilt, report windows
    // refreshed.
    void OnModelValuesChanged();
    // Type 105: the figures of the loop the user worked on last (the phase-locked loop or a
    // compensator whose window was opened), the voltage loop until then; no ripple gain. Other
    // types: the base's.
    void UpdateStatusBar(BOOL show) override;

    // ---- The design file (CtlDocFile.cpp) ----
    // Type 105: identifier, active loop, method-box loop, type, the blocks' records, the windows'
    // states. Any other type read or written is the base document's file.
    void Serialize(CArchive& ar) override;
    // The window-state record of a design without windows: what the file held (or, for a design
    // started without windows, every window closed at its default place).
    const std::vector<std::uint8_t>& GetKeptWindowStates() const { return m_keptWindowStates; }
    // The window ids in the order of the window-state record, and which of them are graph windows.
    static const std::vector<int>& WindowStateIds();
    static bool IsGraphWindowId(int id) { return id >= 14 && id <= 21; }

    // ---- The block toolbar's commands (CtlDocCommands.cpp) ----
    // The window a command shows; -1 for a command that shows no single window.
    static int WindowOfCommand(UINT id);
    // The twenty-one commands, in toolbar order.
    static const std::vector<UINT>& GetBlockCommands();
    // Enabled while the design is a three-phase one (some only while the block's dialog is
    // active); ticked while the window is shown. False for a command of no block window.
    bool GetBlockCommandState(UINT id, CommandState& state);
    void RunBlockCommand(UINT id);

    // ---- The simulator files (CtlDocZelt.cpp) ----
    // The three-phase export: schematic choice, options, parameter file, transfer file, the C file
    // for the "c_code" keyword, then the simulator. 2 exported, 102 exported with C code, 100 the C
    // code failed (no simulator), 0 cancelled or refused. Other design types: the base export.
    int ExportToZelt() override;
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
    static const dv::MessageMap* GetThisMessageMap();
    const dv::MessageMap* GetMessageMap() const override;

    // Model, windows, reports, in this order after a type-105 start or load; the reader reads the
    // blocks' records between the model and the windows.
    void CreateModel();
    void CreateWindowsAndReports();
    // The window-state record read or written without windows.
    void SerializeKeptWindowStates(CArchive& ar);

    // Tells the document the model's values changed; attached to the model before the windows,
    // and outlives the model.
    std::unique_ptr<CObserver> m_modelWatcher;
    std::unique_ptr<CConverter> m_model;
    CString m_inputReport;
    CString m_outputReport;
    std::vector<std::uint8_t> m_keptWindowStates;
};
