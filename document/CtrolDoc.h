#pragma once
// CCtrolDoc: the design document of every design window. It holds the whole design: the design
// type, the two loop records (the outer or only loop, and the inner loop of the double-loop
// designs) with their saved copies, the records of a design used as the plant, the settings the
// document file and the settings file carry, the name tables through which the input dialogs show
// sensor, compensator and multiplier types, and the values shown in the status bar. Plants reach
// it through their owner-document pointer.
//
// Its code is spread by concern: CtrolDoc.cpp (construction, name tables, record reset) and
// CtrolDocAccess.cpp (lookups, accessors, status bar).
#include "core/GraphicsSetData.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Document.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <array>
#include <vector>

class CGrafi;
class CPlant;
class CWaveformsDlg;
class CTransferFunctionsDlg;
class CInData;
class COutData;
class CAdjusPar;
class CModiRegPar;
class CMethod;

// A table of type ids and the names the input dialogs show for them, in display order.
struct DocNameTable {
    bool operator==(const DocNameTable&) const = default;
    int count = 0;
    std::vector<CString> names;
    std::vector<int> ids;
};

// The plain results of the complete power-stage design kept for the "Modify Data" dialog.
struct CompleteDesignResults {
    bool operator==(const CompleteDesignResults&) const = default;
    std::array<double, 10> values{};
    CString mosfetName;
    CString diodeName;
    CString thirdPartName;
    std::array<double, 3> moreValues{};
    std::array<int, 3> options{0, 1, 0};
};

class CCtrolDoc : public CDocument {
    DECLARE_DYNCREATE(CCtrolDoc)
public:
    // Design types.
    enum {
        kDesignNone = 0,
        kDesignSingleLoop = 1,
        kDesignDoubleLoop = 2,
        kDesignPfc = 3,
        kDesignThreePhasePfc = 105,
        kDesignPeakCurrentMode = 5218,
    };
    // Document identifier written at the head of every design file; the four dots are literal.
    static constexpr const char* kIdentifier = "QVL...._IDENTIF_0839292484_50";
    static constexpr int kPhaseTranslationCount = 19;
    // Bottom edge of the report windows when the desktop's work area cannot be read.
    static constexpr int kDefaultWorkAreaBottom = 768;

    CCtrolDoc();
    CCtrolDoc(const CCtrolDoc&) = delete;
    CCtrolDoc& operator=(const CCtrolDoc&) = delete;
    ~CCtrolDoc() override;

    // ---- Construction helpers ----
    // Puts a loop record back to the defaults of a new design (see CtrolDoc.cpp for the list).
    void ResetLoopRecord(CDocDat& record);
    void FillNameTables();

    // ---- The design file ----
    void Serialize(CArchive& ar) override;
    // The document's fields around the loop records; the identifier decides the format version.
    // A file of another format shows "Format file isn't correct" and fails the load.
    void SerializeDoc(CArchive& ar);
    // Gives the outer plant and the plants of all nested records but the last the document as owner.
    void RelinkNestedRecords();

    // ---- Document's own operations ----
    BOOL OnNewDocument() override;
    BOOL OnSaveDocument(const char* path) override;
    // The main menu the application keeps; null when there is none (headless).
    HMENU__* GetDefaultMenu() override;
    virtual CString GetOutputReport();
    virtual CString GetInputReport();
    // Rebuild and store the results report and the input-data report of the records
    // (CtrolDocReports.cpp).
    virtual void MakeOutputReport();
    virtual void MakeInputReport();
    virtual bool CanExportToSimba();
    virtual bool ExportToSimba();
    virtual void StartThreePhasePfcDesign();

    // ---- Graphs ----
    // Rebuilds the nine graphs of the records and the Waveforms graph set after every change of
    // the design (CtrolDocGraphs.cpp).
    void RefreshGraphs();

    // ---- Accessors and lookups ----
    // The record of the active loop: for double loops (types 2 and 3) the outer record for loop 0,
    // the inner record for loop 1 and null for any other value; the outer record otherwise.
    CDocDat* GetActiveDocDat();
    CPlant* GetPlant();
    int GetUserPlantKind();
    // Panels 0 Bode magnitude, 1 Bode phase, 2 Nyquist, 4 the PFC waveform (type 3 only).
    CGrafi* GetGrafi(int panel);
    int GetCursorCurve();
    CString GetSensorComboName(int id) const;
    CString GetRegulatorComboName(int id) const;
    CString GetMultiplierComboName(int id) const;
    int GetSensorComboId(const CString& name) const;
    static CString GetDesignTypeTitle(int type, int loop);
    // 1 for the 26-character identifier of the first files, the number in the last two
    // characters of a 29-character one, -1 otherwise.
    static int ParseFileVersion(const CString& identifier);
    static bool IsTableOrEquationPlant(const CDocDat& record);
    bool IsCompleteDesignCase();
    bool IsPfcSinglePole();
    double GetReferenceVoltage();
    // Counts the active record's imported functions by kind 0..9; answers their sum.
    int CountImportedFunctions(std::array<int, 10>& counters);
    static int CountImportedKind10(const CDocDat& record);
    void SetShowGOuter(int value) { m_outerRecord.m_values.showG = value; }
    void SetShowGInner(int value) { m_innerRecord.m_values.showG = value; }
    void SetShowAOuter(int value) { m_outerRecord.m_values.showLoop[DocDatValues::kShowA] = value; }
    void SetShowAInner(int value) { m_innerRecord.m_values.showLoop[DocDatValues::kShowA] = value; }
    void SetShowTOuter(int value) { m_outerRecord.m_values.showLoop[DocDatValues::kShowT] = value; }
    void SetShowTInner(int value) { m_innerRecord.m_values.showLoop[DocDatValues::kShowT] = value; }
    void SetShowCLInner(int value) { m_innerRecord.m_values.showLoop[DocDatValues::kShowCL] = value; }
    void SetNyquistViewMode(int mode) { m_nyquistViewMode = mode; }
    int GetNyquistViewMode() const { return m_nyquistViewMode; }
    // Panes by position and name in the view list; null when the view there has another name.
    CDocumentView* GetNyquistView();
    CDocumentView* GetWaveformView();
    CDocumentView* GetWaveformExtraView();
    // Fills fc, PhM, GM and Att of the status bar from the active design point (see the .cpp).
    void UpdateStatusBar(BOOL show);

    // ---- Members, in construction order ----
    DocNameTable m_sensorTable;
    DocNameTable m_compensatorTable;
    DocNameTable m_multiplierTable;
    bool m_waveformsShown = false;
    CGraphicsSetData m_waveformGraphs;
    CWaveformsDlg* m_waveformsWnd = nullptr;
    bool m_transferFunctionsShown = false;
    CGraphicsSetData m_transferFunctionGraphs;
    CTransferFunctionsDlg* m_transferFunctionsWnd = nullptr;
    int m_methodBoxWasShown = 0;
    CInData* m_inputReportWnd = nullptr;
    COutData* m_outputReportWnd = nullptr;
    CAdjusPar* m_paramSweepWnd = nullptr;
    CModiRegPar* m_regulatorSweepWnd = nullptr;
    CMethod* m_methodBox = nullptr; // the method box arrives with the method panel
    CString m_comments;
    CDocDat m_outerRecord; // the outer loop, or the only loop
    CDocDat m_innerRecord; // the inner loop of the double-loop designs (types 2 and 3)
    CDocDat m_savedOuterRecord;
    CDocDat m_savedInnerRecord;
    int m_activeLoop = 0;
    int m_methodBoxLoop = 0;
    int m_designType = kDesignNone;
    CDdLst m_nestedRecords;
    CDocDat m_scratchRecord1;
    CDocDat m_scratchRecord2;
    RECT m_methodBoxRect{0, 0, 0, 0};
    CString m_identifier;
    int m_paramSweepActive = 0;
    int m_regulatorSweepActive = 0;
    double m_exportFmin = 1.0;
    double m_exportFmax = 999000.0;
    int m_exportPoints = 100;
    int m_exportSpacing = 0;
    int m_exportSeparator = 0;
    double m_exportTimeShift = 0.0;
    int m_cursorCurve = -1;
    RECT m_solutionMapRect{0, 0, 400, 400};
    RECT m_spareRect{100, 100, 500, 400}; // carried by the file, used by nothing
    RECT m_waveformsRect{0, 0, 0, 0};
    RECT m_transferFunctionsRect{0, 0, 0, 0};
    CString m_simSchematicPath;
    CString m_simParamPath;
    CString m_simTransferPath;
    CString m_simKeyword;
    int m_simGetRegulator = 1;
    int m_simGetPowerStage = 1;
    int m_extraPoints = 50;
    CString m_transientOffsetText;
    CString m_transientScaleText;
    int m_curveOption = 1;
    SourceCodeVariables m_savedVariables;
    int m_settingA = 800;
    double m_settingB = 4.0;
    int m_settingC = 2;
    int m_settingD = 0;
    int m_settingE = 0;
    int m_settingF = 0;
    double m_defaultFmin = 1.0;
    double m_defaultFmax = 999000.0;
    std::array<double, kPhaseTranslationCount> m_phaseTranslation{};
    // The design came from the complete-design flow, and it has not been modified since.
    int m_completeDesignDone = 0;
    int m_completeDesignFresh = 1;
    int m_completeDesignRepeat = 0;
    CompleteDesignResults m_completeDesignResults;
    CString m_fpgaPort;
    int m_fpgaStep = 1;
    int m_sourceSweepMode = 0;
    double m_wizardStartValue = 1.5;
    bool m_phaseReadoutSet = false;
    double m_phaseReadout = -360.0;
    double m_phaseReadout2 = 0.0;
    int m_simExportFlag = 0;
    int m_inputReportShown = 0;
    RECT m_inputReportRect{10, 105, 360, 0};
    int m_outputReportShown = 0;
    RECT m_outputReportRect{360, 105, 710, 0};

    // ---- PFC line-cycle model (design type 3) ----
    // Computes the line values of the design from the inner plant, the multiplier, the inner
    // current sensor and the outer loop at twice the line frequency, and stores them in the outer
    // record (see PfcLineModel.h for the order). 1 on success; 0 with nothing stored.
    int CalcPfcLineModel();
    // The line angle (degrees) picked on the PFC waveform pane becomes the inner plant's
    // operating point; other design types are left alone.
    void SetPfcOperatingPoint(double angle);
    // One line period of the stored line current in kLineCurrentSamples steps, for its spectrum;
    // false while the line model has not been computed (no line frequency stored).
    static constexpr int kLineCurrentSamples = 1024;
    bool SampleLineCurrentPeriod(std::vector<double>& samples, double& dt) const;
    // ---- end of the PFC line-cycle model ----
    // ---- Settings file (CtrolDocSettings.cpp) ----
    // The settings file: a few user settings kept between runs, in the per-user configuration
    // folder. The identifier's last five characters give its version (a 25-character one is
    // version 0); the writer always writes version 2.
    static constexpr const char* kSettingsIdentifier = "dvlsettings_qvlqvl_121216_00002";
    static constexpr const char* kSettingsFileName = "DVLSettings.dvlset";
    static CString SettingsFilePath();
    // Reads the settings file into the document; silent when there is none. A wrong identifier or
    // a file that ends early shows the corrupted-file message; what was read before stays.
    void ReadSettings();
    // Writes the settings file, creating its folder when needed; a message when it cannot.
    void SaveSettings();
    // Sets the two window-organisation options that the settings file carries.
    void SetOrganizeOptions(int afterLoading, int afterModifications);
    // ---- end of the settings file ----

private:
    // Files of the first format version: the reference of a current sensor is derived.
    void FixOldCurrentSensorReference();

    int m_nyquistViewMode = 0;
};

// The design document of the active design window, or null when there is no main window or its
// active child is not a design window. The main window installs the lookup; without one (tests,
// benchmarks, command-line runs) the answer is null.
CCtrolDoc* GetActiveCtrolDoc();
using ActiveCtrolDocLookup = CCtrolDoc* (*)();
void SetActiveCtrolDocLookup(ActiveCtrolDocLookup lookup);

// What a loop calculation reads of its design document: the design type, the complete-design
// state and the outer and inner records that serve as context of the plant's loop functions.
struct LoopDesignContext {
    int designType = CCtrolDoc::kDesignSingleLoop;
    // The output power of a complete power-stage design applies; 0 until complete designs carry
    // their data into the document.
    int completeDesign = 0;
    double completeDesignPower = 0;
    CDocDat* outer = nullptr;
    CDocDat* inner = nullptr;
};

// The active design document when there is one; else the record's own document (its plant's
// owner); else a single-loop design with the record as outer context and `inner` as inner.
LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner);
