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
#include "document/CtrolDocWindows.h"
#include "document/tables/TcDL.h"
#include "document/tables/TcPFC.h"
#include "document/tables/TcPeak.h"
#include "document/tables/TcSL.h"
#include "loopdesign/DocDat.h"
#include "loopdesign/LoopDesignContext.h"
#include "loopdesign/TransientSettings.h"
#include "powerstage/GenDatWiz.h"

#include "platform/base/Document.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <array>
#include <memory>
#include <cstdint>
#include <vector>

class CGrafi;
class CGraphicInterface;
class CMatrix;
class CPlant;
struct SingleLoopInput;
struct DoubleLoopInput;
struct PeakInput;
struct PfcInput;
struct DigitalControlInput;
enum class InputChange;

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
        kDesignSingleLoop = LoopDesignContext::kSingleLoop,
        kDesignDoubleLoop = LoopDesignContext::kDoubleLoop,
        kDesignPfc = 3,
        kDesignThreePhasePfc = 105,
        kDesignPeakCurrentMode = 5218,
    };
    // Document identifier written at the head of every design file; the four dots are literal.
    static constexpr const char* kIdentifier = "QVL...._IDENTIF_0839292484_50";
    static constexpr int kPhaseTranslationCount = 19;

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
    // A window that holds no design has nothing to lose: it is never modified, and closing it asks
    // nothing.
    BOOL IsModified() override { return m_designType != kDesignNone && CDocument::IsModified(); }
    // The main menu the application keeps; null when there is none (headless).
    HMENU__* GetDefaultMenu() override;
    virtual CString GetOutputReport();
    virtual CString GetInputReport();
    // Rebuild and store the results report and the input-data report of the records
    // (CtrolDocReports.cpp).
    virtual void MakeOutputReport();
    virtual void MakeInputReport();
    // ---- Report texts (ReportHelpers.cpp, CtrolDocReports.cpp) ----
    // Lines end with CR LF; the texts are meant for a fixed-pitch font.
    // "        Kgain<suffix> = <value>" for a Type 3 (4) or Type 2 (17) record, the value
    // R2·C2/((C2 + C3)·R11) of its components in engineering notation without blanks; empty for
    // other compensators or when (C2 + C3)·R11 is 0.
    CString GetKgainLine(const CDocDat& record, const char* suffix) const;
    // Each non-empty piece of `text` between CR and LF characters as prefix + piece + CR LF.
    static CString PrefixLines(const CString& text, const char* prefix);
    // The "Steady-state dc operating point" block of the input-data report of a loop (0 outer, 1
    // inner): the dc levels of the compensator's capacitors. Empty for design types other than 1
    // and 2, and when the plant it needs is missing.
    CString GetSteadyStateText(int loop);
    // Writes the full report into "Report.txt" of the per-user data folder (created when
    // missing), replacing the file safely; TRUE with its path, FALSE when it cannot be written.
    BOOL WriteReportFile(CString& path);
    // The record's plant's operating-value label and controlled-magnitude name; empty without plant.
    void GetOperatingValueLabel(const CDocDat& record, CString& text) const;
    void GetControlledMagnitudeName(const CDocDat& record, CString& text) const;
    // The input-data report of loop 0 (outer or only) or 1 (inner); empty when there is nothing
    // to report.
    CString BuildInputReport(int loop);
    // Builds the results report of the record and stores it in the record; null does nothing.
    void BuildResultsReport(CDocDat* record);
    // The continuous coefficients of the record's compensator, b2..b0 over a3..a0.
    CString GetCompensatorCoefficientsText(const CDocDat& record) const;
    // The reports of every loop joined for the report file; the active loop is left as found.
    void GetFullReportText(CString& text);
    // ---- end of the report texts ----
    // ---- Text exports (CtrolDocExport.cpp) ----
    // Every text is built in memory with CR LF after each line, numbers as "%g" in the C locale,
    // and written in one piece through the safe write. The tables keep these bytes, for the
    // programs (and this one) that read them back; the report, written for a person, is not one
    // of them (WriteReadableText).
    // Column separator of an index: 1 a blank, 2 a comma, anything else a tab.
    static const char* ExportSeparator(int separator);
    // Bode table of curve `id` of `source` over n points from f1 to f2 (spacing 1 linear, any
    // other value logarithmic); loop ids get both design records. The header alone when n is
    // below 2, on a logarithmic grid with f1 or f2 not above 0, or without a source.
    bool MakeBodeTable(int id, double f1, double f2, int n, int spacing, int separator,
                       CGraphicInterface* source, CString& text);
    // Bode table of "Digital compensator", "Digital control to output" or "Digital reference to
    // output" of the record; 0 (and the header alone) for any other name.
    int GetDigitalFunctionTable(const CString& name, double f1, double f2, int n, int spacing, int separator,
                                const CDocDat& record, CString& text);
    static CString MakeTwoColumnText(const CString& title1, const CString& title2, int n,
                                     const std::vector<double>& times, const std::vector<double>& values,
                                     int separator);
    // Every step-th row of a (time, value) table, times shifted; false with the header alone for a
    // table without rows or with fewer than two columns, or a step below 1.
    bool GetTransientTable(const CMatrix& table, double shift, int step, int kind, CString& text);
    // Writes an export text; on failure shows "File\n<path>\ncouldn't be exported" and leaves any
    // existing file as it was.
    static bool WriteExportText(const CString& path, const CString& text);
    // The bytes of a text written for a person to read in any editor: UTF-8 with LF line ends,
    // from the Windows-1252 text with CR LF that the program builds ("\xBA" becomes C2 BA).
    static std::vector<std::uint8_t> ReadableTextBytes(const CString& text);
    // WriteExportText of ReadableTextBytes.
    static bool WriteReadableText(const CString& path, const CString& text);

    // What the export dialogs answer on OK.
    struct BodeExportChoice {
        double fmin = 1.0;
        double fmax = 999000.0;
        int points = 100;
        int spacing = 0;
        int separator = 0;
        int functionId = 0;
    };
    struct WaveformExportChoice {
        int points = 100;
        int separator = 0;
        double timeShift = 0.0;
        int functionId = 0;
        CString title1;
        CString title2;
    };
    // Transfer-function export after OK: stores the settings, asks for the file, writes the table
    // of the first source offering the function. False when nothing was written.
    bool SaveTransferFunctionsChosen(const std::vector<CGraphicInterface*>& sources, const BodeExportChoice& choice);
    // The sources of the transfer-function export of the active record; copies are owned by `owned`.
    // The curves the transfer-function export offers (a three-phase design: its blocks), and the one
    // the waveform export reads.
    virtual std::vector<CGraphicInterface*> GetTransferFunctionSources(std::vector<std::unique_ptr<CGraphicInterface>>& owned);
    virtual CGraphicInterface* GetWaveformExportSource();
    bool ExportDigitalFunctionChosen(const CString& name, const CDocDat& record, const BodeExportChoice& choice);
    // Waveform export after OK of the source's waveform `choice.functionId`.
    bool SaveWaveformsChosen(CGraphicInterface* source, const WaveformExportChoice& choice);
    // The (time, value) table of a transient kind (0..7); false for other kinds and for the line
    // current while no line frequency is known.
    bool GetTransientSource(int kind, CMatrix& table);
    // Transient export after OK with the typed time shift and print step.
    bool ExportTransientChosen(int kind, const CString& offsetText, const CString& scaleText);
    // The report: to a chosen text file, or to "Report.txt" opened in the desktop's viewer.
    bool OnReportToTextFile();
    bool OnReportToNotepad();
    // What the FPGA link dialog is given: the outer compensator type, eight coefficients
    // b0..b3, a0..a3, the sampling frequency and the output voltage. False for types without
    // coefficients.
    struct FpgaCoefficients {
        int type = 0;
        std::array<double, 8> coefficients{};
        double samplingFrequency = 0.0;
        double outputVoltage = 0.0;
    };
    bool GetFpgaCoefficients(FpgaCoefficients& out);
    // The FPGA link's commands: the export dialog filled from the design (its port kept unless it
    // was cancelled), and the step dialog (port and amplitude kept whatever its end).
    void OnExportFpga();
    void OnFpgaStep();
    // ---- end of the text exports ----
    virtual bool CanExportToSimba();
    virtual bool ExportToSimba();
    // ---- Circuit-simulator export (CtrolDocZelt*.cpp) ----
    // The steps of the export that the three-phase design reuses. SelectSchematicFile asks for
    // the schematic and derives the parameter, transfer and C-code paths next to it (false, the
    // parameter path cleared, when cancelled). AskExportOptions runs the exporting options and
    // stores the keyword and the three flags (false when cancelled). SaveParamFile and
    // SaveTransferFile write a text at the stored path after the optional preview and the
    // overwrite question (false, the parameter path cleared, when refused or not written).
    virtual bool SelectSchematicFile(CString& schematicPath);
    virtual bool AskExportOptions();
    virtual bool SaveParamFile(const CString& text);
    virtual bool SaveTransferFile(const CString& text);
    // The comment header of a generated parameter file; replaces `text`.
    void AddFileHeader(CString& text);
    // The transfer file's header (comment block, title line, schematic and parameter paths);
    // replaces `text`. AddConverterType and AddGetOptions append their lines.
    void AddTransferFileHeader(CString& text, const CString& schematicPath, const CString& paramPath);
    void AddConverterType(CString& text);
    // Get mode 0 the regulator and the parameters, 1 the parameters only.
    void AddGetOptions(CString& text, int getMode);
    // Hands a file to the circuit simulator: posts it to a running one or starts one.
    virtual void RunZelt(const CString& path);
    // The exporting way ("components", "sdomain", "zdomain" or "c_code") and the flags the
    // exporting options store; the paths the schematic choice derived.
    const CString& GetExportKeyword() const { return m_simKeyword; }
    void SetExportKeyword(const CString& keyword) { m_simKeyword = keyword; }
    int GetSimGetPowerStage() const { return m_simGetPowerStage; }
    void SetSimGetPowerStage(int value) { m_simGetPowerStage = value; }
    int GetSimGetInitialConditions() const { return m_simGetInitialConditions; }
    void SetSimGetInitialConditions(int value) { m_simGetInitialConditions = value; }
    int GetSimShowFiles() const { return m_simShowFiles; }
    void SetSimShowFiles(int value) { m_simShowFiles = value; }
    const CString& GetParamFilePath() const { return m_simParamPath; }
    const CString& GetTransferFilePath() const { return m_simTransferPath; }
    const CString& GetCCodeFilePath() const { return m_simCCodePath; }
    // 0 nothing written, 1 refused by the ramp rule, 2 exported and handed over; kZeltExportCancelled
    // nothing written and nothing more to tell: a dialog cancelled, an overwrite declined, or a file
    // its writer could not write (it said so). The three-phase override answers its own codes
    // (100, 102).
    static constexpr int kZeltExportCancelled = -1;
    virtual int ExportToZelt();
    // Mode 0 exports the schematic (the simulator takes regulator and parameters), 1 the
    // parameters only.
    int ExportZeltFiles(int mode);
    // The four export commands.
    void RunZeltSchematicExport();
    void RunZeltParamFileExport();
    void UpdateZeltParamFile();
    void RunSimbaExport();
    // The modulator ramp against the switching period of the loop the ramp belongs to; false
    // (after its message or question) when the export must stop.
    bool CheckRampRiseTime();
    // Shows an export text in the text board before it is written.
    virtual void ShowExportFile(const CString& title, const CString& text);
    // The loop roles of the parameter file's blocks.
    enum { kRoleSingle = 4571, kRoleOuter = 4581, kRoleInner = 4582, kRolePeak = 5219 };
    // The whole parameter text; false (text untouched) when the first loop's components are not
    // computed.
    bool BuildParamFileText(CString& text);
    // The lines of one loop (replaces text); false, text emptied, while its components are pending.
    bool AddLoopParameters(CString& text, const CDocDat& record, const CString& suffix, int role);
    // The plant's own parameter lines for the loop.
    CString AddPlantExportParameters(const CDocDat& record, int role);
    // The whole block of a single loop with a digital PI, PID or equation compensator.
    bool AddDigitalLoopParameters(CString& text, const CDocDat& record, const CString& suffix, int role);
    // The z-domain lines of a digitally implemented loop (empty for an analog one) and the
    // modulator delay its delay line subtracts.
    CString DigitalLoopLines(const CDocDat& record, const CString& suffix, int role);
    double ModulatorDelay(const CDocDat& record) const;
    // The transfer text: header, converter type, options and the elements' names.
    bool BuildTransferFileText(const CString& schematicPath, const CString& paramPath, CString& text, int getMode);
    // The simulator's executable from the settings store: 0 found; -1 no usable version entry;
    // -2 version below 9; -3 version 9.0 to 9.2; -4 no usable folder entry; -5 no executable in
    // that folder. Hive 0 the user's settings, 1 the machine's.
    int FindZeltExecutable(int hive, CString& executable);
    // Posts the path to a running simulator, or starts one and posts it once it listens; the id
    // of a process it started, else 0.
    long SendFileToZelt(const CString& path, const CString& executable);
    // ---- end of the circuit-simulator export ----
    virtual void StartThreePhasePfcDesign();

    // ---- Graphs ----
    // Rebuilds the nine graphs of the records and the Waveforms graph set after every change of
    // the design (CtrolDocGraphs.cpp).
    void RefreshGraphs();
    // ---- Graph panels (CtrolDocGraphs.cpp, PanelBode.cpp, PanelNyquist.cpp, PanelTransient.cpp,
    // PanelWaveforms.cpp) ----
    // Graph 3 alone, by the transient builder of the design type.
    void BuildTransientGraph();
    // Empties the Waveforms window's graph set and fills it from the document's plant.
    void RefillWaveformsSet();
    // Whether the design can go to the simulator as a parameters file; CanExportToZelt is the
    // same rule for every design type.
    bool IsSimulatorExportEnabled();
    virtual bool CanExportToZelt();
    // The Bode graphs of the active loop with a scratch graph set; 0 without an active record, with
    // n below 2 or with nothing to show.
    int BuildBodeGraphs(int n);
    // Graphs 0 and 1 of the active record from n points; 1 when built, 0 when no curve is shown.
    int FillBodePanels(int n, CGraphicsSetData* set);
    // Graph 2 of the active record; 0 (graph empty) with n below 2 or without compensator.
    int BuildNyquistPanel(int n);
    // Graph 3 from the transient matrices, or for the PFC design from the plant's design data.
    int BuildTransientPanel();
    int BuildPfcTransientPanel();
    // Graphs 4, 5, 6 (waveforms) and 7, 8 (design waveforms, analog or digital) of the outer record.
    int BuildWaveformPanelA();
    int BuildWaveformPanelB();
    int BuildWaveformPanelC();
    int BuildDesignPanelA();
    int BuildDesignPanelB();
    int BuildDigitalPanelA();
    int BuildDigitalPanelB();
    // ---- end of the graph panels ----

    // ---- The windows around the document ----
    // The host of the document's floating windows; the null host until the program gives the
    // document its own.
    CtrolDocHost& Host() { return m_host ? *m_host : s_nullHost; }
    // Takes the host and has it make the document's method panel (none headless).
    void SetHost(std::unique_ptr<CtrolDocHost> host);
    // The method panel the host made; null headless.
    CMethodPanel* GetMethodPanel() const { return m_methodPanel.get(); }

    // ---- Accessors and lookups ----
    // The record of the active loop: for double loops (types 2 and 3) the outer record for loop 0,
    // the inner record for loop 1 and null for any other value; the outer record otherwise.
    CDocDat* GetActiveDocDat();
    // Refuses a file being read whose design has a loop with no finite value somewhere (a corrupt
    // record): the reason is said and CReportedLoadError thrown before anything analyses it.
    void RefuseNonFiniteLoops();
    // What the loop calculations of this design's records read of it.
    LoopDesignContext GetLoopDesignContext();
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
    // Whether two identifiers name the same file format: characters 7 to 25 equal (the first seven
    // may differ between files of one format); false when either is shorter than 26 characters.
    static bool SameIdentifier(const CString& a, const CString& b);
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
    CDocumentView* GetMagnitudeView();
    CDocumentView* GetPhaseView();
    CDocumentView* GetNyquistView();
    CDocumentView* GetTransientsView();
    CDocumentView* GetWaveformView();
    CDocumentView* GetWaveformExtraView();
    // Fills fc, PhM, GM and Att of the status bar from the active loop's record (see the .cpp).
    // A three-phase design tells its own loops' figures.
    virtual void UpdateStatusBar(BOOL show);

    // ---- Members, in construction order ----
    DocNameTable m_sensorTable;
    DocNameTable m_compensatorTable;
    DocNameTable m_multiplierTable;
    bool m_waveformsShown = false;
    CGraphicsSetData m_waveformGraphs;
    bool m_transferFunctionsShown = false;
    CGraphicsSetData m_transferFunctionGraphs;
    int m_methodBoxWasShown = 0;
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
    // Which elements may be put together, per design type; filled once by the constructor.
    CTcSL m_tcSL;
    CTcDL m_tcDL;
    CTcPeak m_tcPeak;
    CTcPFC m_tcPFC;
    CString m_identifier;
    int m_paramSweepActive = 0;
    int m_regulatorSweepActive = 0;
    int m_regulatorSweepLoop = 0; // the loop the compensator-component sweep works on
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
    CString m_simCCodePath;
    CString m_simKeyword;
    // Kept in the design file: the simulator takes the power stage and sensors, the initial
    // conditions.
    int m_simGetPowerStage = 1;
    int m_simGetInitialConditions = 1;
    // Each exported file is shown before it is written; not kept.
    int m_simShowFiles = 0;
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
    // The power-stage design of the complete-design flow; not stored in the design file.
    CGenDatWiz m_completeDesign;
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
    // record (see plants/PfcLineModel.h for the order). 1 on success; 0 with nothing stored.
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
    // With applyRangeToRecords false the range goes only to the document's defaults for new
    // designs, and the open design's loop records keep theirs.
    void ReadSettings(bool applyRangeToRecords = true);
    // Writes the settings file, creating its folder when needed; a message when it cannot.
    void SaveSettings();
    // Sets the two window-organisation options that the settings file carries.
    void SetOrganizeOptions(int afterLoading, int afterModifications);
    // The Settings sheet: the pages show the settings file's values (another design window may
    // have changed it) and apply themselves on OK; the open design keeps its range.
    void OnSettings();
    // ---- end of the settings file ----

    // The EMI spectrum window, run modally by the host (CtrolDocEmiSpectrum.cpp).
    void OnEMIFilterSpectrum();
    // The component database dialog, run modally by the host (CtrolDocZurorezor.cpp).
    void OnZurorezor();
    void OnEquationEditor();

    // ---- Recalculation chain (CtrolDocChain.cpp) ----
    // Every change of a design runs: input data into the records (SetInputData...), the design of
    // the compensators (CalcSingleLoop, CalcDoubleLoop), then the refresh tail: graphs, input-data
    // report, results report, window arrangement when the user wants it, modified flag, every view
    // and window. A failed design stops the chain at once.
    //
    // The five input-data operations answer 1 on success and 0 when the user declines the reset
    // question or a calculation fails. The question is asked when the record tested already holds
    // a design (a saved manual frequency other than 0, NaN included); No changes nothing.
    int SetInputDataSL(const CPlant& plant, const CMetaFunci& sensor, const CMetaFunci& compensator,
                       const CMetaFunci& modulator, double fc, double fmax, double fmin, double phM,
                       double phMmin, int digitalChoice);
    int SetInputDataPeak(const CPlant& plant, const CPlant& secondPlant, const CMetaFunci& currentSensor,
                         const CMetaFunci& pcmcModulator, const CTrafunci0& pcmcSet,
                         const std::array<double, 9>& operatingValues, const CMetaFunci& sensor,
                         const CMetaFunci& compensator, const CMetaFunci& modulator, double fc,
                         double fmax, double fmin, double phM, double phMmin);
    // Inner-loop data; designs the inner compensator and answers its result.
    int SetInputDataInner(const CPlant& plant, const CMetaFunci& sensor, const CMetaFunci& modulator,
                          const CMetaFunci& compensator, double fc, double fmax, double fmin, double phM,
                          double phMmin, BOOL ask);
    int SetInputDataDL(const CPlant& plant, const CMetaFunci& innerSensor, const CMetaFunci& innerModulator,
                       const CMetaFunci& innerCompensator, const CMetaFunci& outerSensor,
                       const CMetaFunci& outerModulator, const CMetaFunci& outerCompensator, double innerFc,
                       double innerPhM, double outerFc, double outerPhM, double fmax, double fmin,
                       double phMmin, BOOL ask, BOOL designOuter);
    int SetInputDataPFC(const CPlant& plant, const CMetaFunci& innerSensor, const CMetaFunci& innerModulator,
                        const CMetaFunci& innerCompensator, const CMetaFunci& outerSensor,
                        const CMetaFunci& outerModulator, const CMetaFunci& outerCompensator,
                        const CMetaFunci& multiplier, double innerFc, double innerPhM, double outerFc,
                        double outerPhM, double fmax, double fmin, double phMmin, BOOL ask,
                        BOOL designOuter);
    // Designs the outer (only) loop with the two design flags; 1 and the refresh tail on success.
    int CalcSingleLoop(int mode, int showMessages);
    // Designs the inner loop first when `innerFirst` is 1, then the outer loop with the inner
    // record as context; a PFC design also needs its line model. 1 and the refresh tail on success.
    int CalcDoubleLoop(int outerMode, int innerMode, int showMessages, int innerFirst);
    // The outer record's source-code variable set is kept in the document across a record reset.
    void SaveVariables();
    void RestoreVariables();
    void SelectOuterLoop();
    void SelectInnerLoop();
    void ToggleReferenceStep();
    // The question asked before input data replace a design.
    static constexpr const char* kResetQuestion =
        "You are about to set input data, so previous calculations, will be reseted.\nDo you wish to continue anyway?";

    // ---- Windows of the document (CtrolDocWindows.cpp; the host in CtrolDocWindows.h) ----
    void UpdateAllWindows(CDocumentView* sender = nullptr, long hint = 0, CObject* hintObject = nullptr);
    void UpdateWaveformsWnd();
    void UpdateTransferFunctionsWnd();
    // What the input-data and results windows show: the active record's reports; the no-solution
    // text in the results window while the active loop has no solution; nothing at all on the
    // outer loop of a double loop whose inner loop has no solution.
    struct ReportWindowTexts {
        CString input;
        CString output;
    };
    ReportWindowTexts GetReportWindowTexts();
    void UpdateReportWindows();
    void RedrawPhaseView();
    void RedrawNyquistView();
    void InvalidateTransientsView();
    void UpdatePaneWindows();
    // Puts the main window, the method box and its solution map where they belong. A map the
    // person moved or sized stays where it was put.
    void OrganizeAll();
    // "&Organize all" asked for by the person: as OrganizeAll, the map put back beside the box
    // wherever it was moved, and the design window covering the main window's room (a maximised
    // one restored) with its panes organised (an enlarged pane given back its place).
    void OnOrganizeAll();
    // The floating windows follow the activation of the design window: shown without being
    // activated, or hidden, each only when it is open (the method box: while its flag is set;
    // the sweeps: while active; the reports: while they exist; Waveforms: while its shown flag
    // is set).
    virtual void ShowMethodBoxWnd(BOOL show);
    virtual void ShowParamSweepWnd(BOOL show);
    virtual void ShowRegulatorSweepWnd(BOOL show);
    virtual void ShowInDataWnd(BOOL show);
    virtual void ShowOutDataWnd(BOOL show);
    virtual void ShowWaveformsWnd(BOOL show);
    static constexpr const char* kNoSolutionReport =
        "Results \r\n\r\nUsing data just introduced, \r\na correct solution cannot \r\nbe generated!";

    // ---- A design file used as the plant (CtrolDocPlantFile.cpp) ----
    // Loads the .tro file named by `path` into the nested records: its outer record, its inner
    // record for the double loops, then the records it had nested itself. 1 when loaded; 0 after
    // the reason was shown (nothing is shown for a path marked as modified), the nested records as
    // they were.
    int LoadDesignAsPlant(const CString& path);
    // The same from the file's bytes (the path names the file in messages).
    int LoadDesignAsPlantFromBytes(const std::vector<std::uint8_t>& bytes, const CString& path);
    // 1 when the outer plant stands for a closed inner loop and the inner plant is loaded.
    int HasInnerLoop();
    static constexpr const char* kModifiedMarker = " (was subsequently modified)";
    // Commands posted to the main window after a design file was read or written.
    static constexpr int kCommandMaximizeActiveWindow = 32858; // "&Maximize active window"
    static constexpr int kCommandOrganizePanels = 32853;       // "Organize &panels"
    // ---- end of the recalculation chain ----

    // ---- Commands of the design window ----
    // Every menu item, pane menu item, button and key of a design window that the main window
    // does not take reaches the document through its map (CtrolDocCommands.cpp). An update rule
    // decides from the document's state alone whether its item is enabled and ticked; a command
    // whose work is not built yet waits: greyed whatever its rule, doing nothing.
    struct CommandState {
        bool enabled = true;
        int check = -1; // 0 or 1 for a command its rule ticks; -1 for one it never ticks
        // Why a greyed command is greyed, shown as its item's tip; empty where its rule says nothing.
        CString why;
    };
    // The rule of a command as written, waiting or not; false for a command without a rule. The
    // rule of "Re&ference step transient" switches the reference step off on a plant without it.
    bool GetCommandRule(UINT id, CommandState& state);
    // What the item shows: the rule, greyed while the command waits (the simulator drop-down
    // while none of its four exports can run); false for a command without a rule that does not
    // wait either.
    bool GetCommandState(UINT id, CommandState& state);
    // What a waiting command waits for (its status-bar prompt says so); null for the others.
    static const char* GetWaitingReason(UINT id);
    // The command ids of the map, in map order, and those with an update entry.
    static std::vector<UINT> GetMappedCommands();
    static std::vector<UINT> GetRuledCommands();
    void OnUpdateCommand(dv::CommandItem* item);

    // Display toggles of the active record's curves (CtrolDocDisplay.cpp): refused with a message
    // while the element the curve needs is missing; otherwise the flag flips (anything but 0
    // becomes 0) and the graphs and windows follow. None marks the document modified.
    void ToggleShowG();
    void ToggleShowK();
    void ToggleShowR();
    void ToggleShowKR();
    void ToggleShowA();
    void ToggleShowT();
    void ToggleShowCL();
    void ToggleShowDigitalR();
    void ToggleShowDigitalT();
    void ToggleShowDigitalCL();
    void ToggleShowImported();
    void ToggleShowZi();
    void ToggleShowZiOl();
    // The additional plant functions; those a plant may not offer are refused on such a plant.
    void ToggleShowGvv();
    void ToggleShowGvi();
    void ToggleShowGiLvi();
    void ToggleShowGiLio();
    void ToggleShowGiDvi();
    void ToggleShowGi2viOl();
    void ToggleShowGtvvi();
    void ToggleShowGtvio();
    void ToggleShowGtivi();
    void ToggleShowGtiio();
    void ToggleShowGi2viCl();
    // Whether the active loop's plant offers a transfer function of the catalogue; never on the
    // inner loop of a double loop.
    bool IsPlantFunctionOffered(int functionId);
    // The outer record's input-voltage and output-current step switches.
    void ToggleInputVoltageStep();
    void ToggleOutputCurrentStep();
    // At least one of the outer record's three step switches is on.
    BOOL HasTransients();

    // Pane commands (CtrolDocPaneCommands.cpp).
    void CopyMagnitudePicture();
    void CopyPhasePicture();
    void CopyNyquistPicture();
    void CopyTransientsPicture();
    void CopyWaveformPicture();
    void CopyWaveformExtraPicture();
    void PrintMagnitude();
    void PrintPhase();
    void PrintNyquist();
    void PrintTransients();
    void PreviewMagnitude();
    void PreviewPhase();
    void PreviewNyquist();
    void PreviewTransients();
    void OnHelpContents();
    void OnPfcCompensatorPaneHelp();
    void OnPfcWaveformPaneHelp();
    void OnPfcMagnitudePaneHelp();
    void OnWaveformHelp();
    void OnComments();
    void OnPhaseTranslations();
    // The floating graph windows tell the document they were closed: the shown flag goes, and
    // the window too when there is one.
    void CloseTransferFunctionsWnd();
    void CloseWaveformsWnd();
    // The Waveforms window: made (its graph set filled first when empty) unless it exists; the
    // toggles open a window that is not shown and close one that is.
    void OpenWaveformsWnd();
    void ToggleWaveformsWnd();
    void ToggleTransferFunctionsWnd();

    // File commands (CtrolDocFileCommands.cpp).
    // The comparison curves of the active loop in the merge dialog; SendMergeKeys (the Bode panes'
    // "Merge (pasting...)") opens it with the add-function dialog up, for the user's Paste.
    void OnImportMerge();
    void SendMergeKeys();
    void OnOpenTxtFiles();
    // The toolbar's export button: the File menu's export popup at the button.
    void OnExportMenuKeys();
    // The toolbar's simulator export button: its drop-down at the button.
    void OnExportToSimulators();
    // A transient (kinds 0..5: reference, output-current and input-voltage step of the outer,
    // then of the inner loop), the PFC line current (6) or the internal compensator output (7):
    // the export dialog on its table, then the file with the shift and step typed there.
    void ExportTransient(int kind);
    // The transient parameters dialog on the single-or-outer record (CtrolDocCurves.cpp); a
    // cancelled dialog puts back the settings the record had when it opened.
    void OnTransientParameters();
    // Writes transient settings to the single-or-outer record, recomputes its transfer functions
    // and step responses and redraws the transient pane; answers the record's settings after.
    transient_settings::Settings ApplyTransientSettings(const transient_settings::Settings& settings);
    // The spectrum window of one line period of the PFC line current (1024 samples).
    void OnLineCurrentFft();
    // The text exports through their dialogs (CtrolDocExportRuns.cpp): the active loop's analog
    // transfer functions, one digital function by name, the outer plant's waveforms.
    void OnExportTransferFunctions();
    void ExportDigitalFunction(const CString& name);
    void OnExportWaveforms();
    // The global export of the outer loop's design (its dialog writes the files).
    void OnExportGlobal();
    // ---- end of the commands ----
    // ---- Design commands and input flows (CtrolDocFlows.cpp, CtrolDocPfcFlow.cpp) ----
    // Each flow fills the input of its data-input dialog from the records, has the host run the
    // dialog, and applies the answer. The fill and apply halves are public so that a flow can be
    // driven without its dialog.
    // The new-design commands.
    void OnSingleLoop();
    void OnGenericControlSystem();
    void OnPeakCurrentModeControl();
    void OnAverageCurrentControl();
    void OnPfcBoostConverter();
    void OnThreePhasePfc();
    // The single-loop flow with a plant-kind code (1 predefined converters, 12 and 13 s-domain
    // models, 16 generic control system, 202 and 203 frequency-response files) and the flag handed
    // to the plant's element dialog.
    void DesignSingleLoop(int code, int equationFlag);
    // The preset plant kind the single-loop dialog starts from for a code; -1 for an unknown code.
    static int SingleLoopPresetKind(int code);
    void FillSingleLoopInput(SingleLoopInput& input, int code, int equationFlag);
    void ApplySingleLoopInput(const SingleLoopInput& input);
    void DesignDoubleLoop();
    void FillDoubleLoopInput(DoubleLoopInput& input);
    // Cancel puts back what the flow saved before the dialog ran; OK stores and designs.
    void ApplyDoubleLoopInput(int result, const DoubleLoopInput& input);
    void DesignPeakCurrentMode();
    void FillPeakInput(PeakInput& input);
    void ApplyPeakInput(const PeakInput& input);
    void DesignPfc();
    void FillPfcInput(PfcInput& input);
    void ApplyPfcInput(int result, const PfcInput& input);
    // "Modify data": reopens the flow of the current design.
    void ModifyData();
    // "Digital control": the digital settings of the compensators.
    void OnDigitalControl();
    // False after the "not available" message: the command ends with nothing changed.
    bool FillDigitalControlInput(DigitalControlInput& input);
    void ApplyDigitalControlInput(const DigitalControlInput& input);
    // The switching frequency the digital control's sampling frequencies are whole ratios of: the
    // plant's for a single loop, the inner plant's (the converter's) for both loops of a double
    // loop; 0 for other designs.
    double DigitalControlSwitchingFrequency() const;
    // The method box's status line tells whether the loop as it runs digitally is unstable, as it
    // tells an unstable analog loop: a line of its own, put in, changed or taken out as the digital
    // settings of the record change; the rest of the status is kept.
    void TellDigitalLoopStability(CDocDat& record);
    // "Reset all": both records back to empty, the design type kept; nothing is asked.
    void ResetAll();
    // What a flow saves before its dialog may store data, and puts back (and shows) on Cancel.
    void SaveRecordsForCancel();
    void RestoreRecordsAfterCancel();
    // A loop record copied whole: the plants first take the source's class, and the design
    // point's gain margin, attenuation and loop gain at twice the line frequency come along
    // (assignment keeps those of the target).
    static void CopyLoopRecord(CDocDat& target, const CDocDat& source);
    // The end of every finished flow: modified, method box re-created, the design window
    // maximised and its panels organised once the flow has returned.
    void FinishDesignFlow();
    // The double loops' end: graphs, reports and windows first, whatever the design gave.
    void RefreshAndFinishDesignFlow();
    static constexpr const char* kCompleteDesignQuestion =
        "If you enter to this modifying data dialog box, you will not to be able to get again into the DC-DC "
        "complete design.\nDo you wish to continue anyway?";
    static constexpr const char* kMultiplierNotAvailable = "This option is not available for UC3854 multiplier";
    static constexpr const char* kSingleLoopTitle = "Single loop DC-DC converter";
    static constexpr const char* kDoubleLoopTitle = "Double loop DC-DC converter (Average Current Mode Control)";
    // ---- The complete power-stage design (CtrolDocCompleteDesign.cpp) ----
    // "&Complete design...": the wizard (skipped while "using these values" is set), the power-stage
    // design, its installation as the single-loop design, the losses (with "Optimize efficiency"
    // the MOSFET and main diode of least loss), then Modify Data, which may ask for the whole run
    // again.
    void CompleteDesign();
    // "Mod&ify data (1)...": Modify Data on the complete design; a new design when it asks.
    void OnModifyCompleteDesign();
    // Fills the loss inputs from the document and the design and runs the outer record's loss
    // calculation; its result (1, or 0 when nothing could be computed).
    int CalculateCompleteDesignLosses();
    // Mode 1 ("using these values") of the power-stage design from the complete-design record:
    // the requirements, the control point, L, C, fsw, the part names and capacitor count.
    void TakeCompleteDesignRecord();
    // ---- end of the design flows ----

    // ---- Method box (CtrolDocMethodBox.cpp) ----
    // The method box's window shown (made when missing) for the outer record's status, or
    // destroyed; the method-box flag of the outer record follows it.
    // A box made here opens its solution map with it, unless `withMap` is false.
    void ShowMethodBox(BOOL show, bool withMap = true);
    // Stores the design method; a shown method box is rebuilt around a change.
    void SetDesignMethod(int method);
    // A point picked on a solution map, for the method box; false when the box refuses it (or
    // there is none).
    bool SetDesignPoint(double fc, double phM);
    // "Launch method box" and "Launch inner method box".
    void ToggleOuterMethodBox();
    void ToggleInnerMethodBox();
    // Destroys and re-creates the method box's window with the current design's values.
    void ReopenMethodBox();
    // A manual-method frequency picked on the Bode magnitude pane (0 fz1, 1 fz2, 2 fp1, 3 fp2,
    // 4 fi; Hz).
    void SetManualFrequency(int index, double frequency);
    // Makes the shown method box's values effective; 1 when it is shown.
    int ApplyMethodBox();
    // The solution-map window closed; 1 when the method panel was told.
    int OnSolutionMapClosed();
    // The solution-map window minimised (or brought back): the method panel's Map button brings it
    // back while it is minimised.
    void OnSolutionMapMinimised(bool minimised);
    // The phase-margin limits of the method box's solution map over `count` log-spaced frequencies
    // of the method-box record's range: `lower` and `upper` always, `extra` (the conditional-
    // stability limit) for the digital compensators 56, 57 and 87 only. 1 on success; 0 after a
    // message (or, for a count below 2, silently) with the arrays untouched.
    int CalcRegulatorResponse(int count, double* frequencies, double* lower, double* upper, double* extra,
                              int compensatorType);
    static constexpr const char* kFminNotPositive = "Minimum frequency should be greater than zero";
    static constexpr const char* kFmaxNotPositive = "Maximum frequency should be greater than zero";
    static constexpr const char* kFmaxNotAboveFmin = "Maximum frequency should be greater than Minimum one";
    // ---- end of the method box ----

    // ---- Sweeps (CtrolDocSweeps.cpp) ----
    // The sweep windows end: result 1 keeps the swept design, 2 puts back the one saved at the
    // start. A method box open at the start comes back.
    void EndParamSweep(int result);
    void EndRegulatorSweep(int result);
    // "Digital factors": the digital-factors sweep of the active record's compensator.
    void OnSweepDigitalFactors();
    // "Input parameters": the complete-design question, then StartParamSweep.
    void OnSweepInputParameters();
    // Opens the input-parameter sweep (or brings the open one forward): records saved, method
    // box closed, the window made by the host.
    void StartParamSweep();
    // "Compensator components": the same for the compensator-component sweep.
    void OnSweepCompensator();
    // "Source code variables": the source-code sweep, modal, on the remembered source's text.
    void OnSweepSourceCode();
    // ---- end of the sweeps ----

    // ---- Report windows and closing (CtrolDocWindows.cpp) ----
    // "&Input data": opens the window, filled, or closes it when it is open.
    void OnViewInputData();
    // The input window closed itself.
    void ClearInDataWnd();
    // "&Output data": opens the window, or closes it when it is open.
    void OnViewOutputData();
    // The output window closed itself.
    void ClearOutDataWnd();
    // Closes every floating window (a sweep without its end-of-sweep restore) before the
    // document goes.
    void OnCloseDocument() override;

private:
    // The merge dialog on the active loop's record, its add-function dialog up at once when adding.
    void ImportMerge(bool adding);
    // One run of the complete design; true when Modify Data asked for another.
    bool RunCompleteDesignOnce();
    // Modify Data with the "using these values" flag, which it gives back; true when it asked for
    // a new design.
    bool RunCompleteDesignModifyData();
    // With "Optimize efficiency": the MOSFET, then the main diode, of least loss among the
    // design's candidates.
    void ChooseLeastLossParts();
    // The window title names the installed plant, sensor and compensator.
    void NameCompleteDesignElements();
    // The refresh tail shared by both calculations.
    void RefreshAfterDesign();
    // OrganizeAll; mapBack: the solution map too when the person moved it.
    void ArrangeWindows(bool mapBack);
    // Asks the reset question when the record holds a design; false when the user declines.
    bool ConfirmReset(const CDocDat& record);
    // OK of a data-input dialog with the data it opened with: the design stays as it is, and no
    // question is asked (a document without a design stores the data all the same).
    bool KeepsDesign(InputChange change) const;
    // Middle steps of the design file that run both ways, and the type-24 rebuild of old files.
    void RebuildOldClosedLoopPlant();
    void AfterRecordsTransferred(bool loading);

    // Files of the first format version: the reference of a current sensor is derived.
    void FixOldCurrentSensorReference();

    int m_nyquistViewMode = 0;
    std::unique_ptr<CtrolDocHost> m_host;

protected:
    static const dv::MessageMap* GetThisMessageMap();
    const dv::MessageMap* GetMessageMap() const override;
    // After the host: the panel (made by the host) goes first.
    std::unique_ptr<CMethodPanel> m_methodPanel;
    // What SaveRecordsForCancel remembers besides the two records.
    int m_savedDesignType = kDesignNone;
    int m_savedActiveLoop = 0;
    int m_savedMethodBoxLoop = 0;
    static inline CtrolDocHost s_nullHost;
};

// Which design document the active design window shows. The main window registers its lookup
// while it exists; the null lookup (tests, benchmarks, command-line runs) answers none.
class ActiveDesignLookup {
public:
    virtual ~ActiveDesignLookup() = default;
    virtual CCtrolDoc* ActiveDesign() { return nullptr; }
};
// Registers a lookup (null: the null one) and answers the previous one.
ActiveDesignLookup* SetActiveDesignLookup(ActiveDesignLookup* lookup);
// The design document of the active design window, or null when there is no main window or its
// active child is not a design window.
CCtrolDoc* GetActiveCtrolDoc();

