// The command table of the design window: which command runs what, the rule that enables and
// ticks each item, and the commands that wait for work not built yet.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "document/LoopOnView.h"

#include "core/CompensatorKinds.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/base/StringTable.h"

#include <algorithm>
#include <array>
#include <iterator>

using namespace doc_cmd;

namespace {

using Run = void (*)(CCtrolDoc&);

// Ctrl+P and the framework's print preview: a design window prints through its panes' commands.
void Swallowed(CCtrolDoc&) {}

// One row serves two purposes: GetThisMessageMap builds the document's map entries from it, and
// RunCommand looks it up again by id when the command arrives. The run functions are captureless
// lambdas, which convert to plain function pointers, so they can reach the document only through
// their argument.
struct CommandRow {
    UINT id;
    Run run; // null: the update rule alone is the document's (the command is the main window's)
};

// In map order.
const CommandRow kCommands[] = {
    {kCmdShowG, [](CCtrolDoc& d) { d.ToggleShowG(); }},
    {kCmdShowK, [](CCtrolDoc& d) { d.ToggleShowK(); }},
    {kCmdShowR, [](CCtrolDoc& d) { d.ToggleShowR(); }},
    {kCmdFilePrintPreview, Swallowed},
    {kCmdFilePrint, Swallowed},
    {kCmdResetAll, [](CCtrolDoc& d) { d.ResetAll(); }},
    {kCmdShowA, [](CCtrolDoc& d) { d.ToggleShowA(); }},
    {kCmdShowT, [](CCtrolDoc& d) { d.ToggleShowT(); }},
    {kCmdShowCL, [](CCtrolDoc& d) { d.ToggleShowCL(); }},
    {kCmdOuterMethodBox, [](CCtrolDoc& d) { d.ToggleOuterMethodBox(); }},
    {kCmdInnerMethodBox, [](CCtrolDoc& d) { d.ToggleInnerMethodBox(); }},
    {kCmdInputVoltageStep, [](CCtrolDoc& d) { d.ToggleInputVoltageStep(); }},
    {kCmdOutputCurrentStep, [](CCtrolDoc& d) { d.ToggleOutputCurrentStep(); }},
    {kCmdReferenceStep, [](CCtrolDoc& d) { d.ToggleReferenceStep(); }},
    {kCmdOrganizeAll, [](CCtrolDoc& d) { d.OnOrganizeAll(); }},
    {kCmdNewWindow, nullptr},
    {kCmdImportMerge, [](CCtrolDoc& d) { d.OnImportMerge(); }},
    {kCmdSweepInputParameters, [](CCtrolDoc& d) { d.OnSweepInputParameters(); }},
    {kCmdOuterLoop, [](CCtrolDoc& d) { loop_view::ViewLoop(d, 0); }},
    {kCmdInnerLoop, [](CCtrolDoc& d) { loop_view::ViewLoop(d, 1); }},
    {kCmdShowKR, [](CCtrolDoc& d) { d.ToggleShowKR(); }},
    {kCmdSweepCompensator, [](CCtrolDoc& d) { d.OnSweepCompensator(); }},
    {kCmdHelpContents, [](CCtrolDoc& d) { d.OnHelpContents(); }},
    {kCmdPreviewMagnitude, [](CCtrolDoc& d) { d.PreviewMagnitude(); }},
    {kCmdPreviewPhase, [](CCtrolDoc& d) { d.PreviewPhase(); }},
    {kCmdPreviewNyquist, [](CCtrolDoc& d) { d.PreviewNyquist(); }},
    {kCmdPreviewTransients, [](CCtrolDoc& d) { d.PreviewTransients(); }},
    {kCmdPrintMagnitude, [](CCtrolDoc& d) { d.PrintMagnitude(); }},
    {kCmdPrintPhase, [](CCtrolDoc& d) { d.PrintPhase(); }},
    {kCmdPrintNyquist, [](CCtrolDoc& d) { d.PrintNyquist(); }},
    {kCmdPrintTransients, [](CCtrolDoc& d) { d.PrintTransients(); }},
    {kCmdCopyMagnitude, [](CCtrolDoc& d) { d.CopyMagnitudePicture(); }},
    {kCmdCopyPhase, [](CCtrolDoc& d) { d.CopyPhasePicture(); }},
    {kCmdCopyNyquist, [](CCtrolDoc& d) { d.CopyNyquistPicture(); }},
    {kCmdCopyTransients, [](CCtrolDoc& d) { d.CopyTransientsPicture(); }},
    {kCmdTransientParameters, [](CCtrolDoc& d) { d.OnTransientParameters(); }},
    {kCmdModifyData, [](CCtrolDoc& d) { d.ModifyData(); }},
    {kCmdExportMenu, [](CCtrolDoc& d) { d.OnExportMenuKeys(); }},
    {kCmdZeltSchematic, [](CCtrolDoc& d) { d.RunZeltSchematicExport(); }},
    {kCmdZeltParamFile, [](CCtrolDoc& d) { d.RunZeltParamFileExport(); }},
    {kCmdZeltUpdateParamFile, [](CCtrolDoc& d) { d.UpdateZeltParamFile(); }},
    {kCmdSimbaExport, [](CCtrolDoc& d) { d.RunSimbaExport(); }},
    {kCmdSimulatorExports, [](CCtrolDoc& d) { d.OnExportToSimulators(); }},
    {kCmdShowDigitalR, [](CCtrolDoc& d) { d.ToggleShowDigitalR(); }},
    {kCmdShowDigitalT, [](CCtrolDoc& d) { d.ToggleShowDigitalT(); }},
    {kCmdShowDigitalCL, [](CCtrolDoc& d) { d.ToggleShowDigitalCL(); }},
    {kCmdDigitalControl, [](CCtrolDoc& d) { d.OnDigitalControl(); }},
    {kCmdSweepDigitalFactors, [](CCtrolDoc& d) { d.OnSweepDigitalFactors(); }},
    {kCmdExportDigitalR, [](CCtrolDoc& d) { d.ExportDigitalFunction("Digital compensator"); }},
    {kCmdExportDigitalCL, [](CCtrolDoc& d) { d.ExportDigitalFunction("Digital reference to output"); }},
    {kCmdExportDigitalT, [](CCtrolDoc& d) { d.ExportDigitalFunction("Digital control to output"); }},
    {kCmdReportToNotepad, [](CCtrolDoc& d) { d.OnReportToNotepad(); }},
    {kCmdReportToTextFile, [](CCtrolDoc& d) { d.OnReportToTextFile(); }},
    {kCmdOpenTxtFiles, [](CCtrolDoc& d) { d.OnOpenTxtFiles(); }},
    {kCmdComments, [](CCtrolDoc& d) { d.OnComments(); }},
    {kCmdExportReferenceStep, [](CCtrolDoc& d) { d.ExportTransient(0); }},
    {kCmdExportOutputCurrentStep, [](CCtrolDoc& d) { d.ExportTransient(1); }},
    {kCmdExportInputVoltageStep, [](CCtrolDoc& d) { d.ExportTransient(2); }},
    {kCmdExportInnerReferenceStep, [](CCtrolDoc& d) { d.ExportTransient(3); }},
    {kCmdExportInnerOutputCurrentStep, [](CCtrolDoc& d) { d.ExportTransient(4); }},
    {kCmdExportInnerInputVoltageStep, [](CCtrolDoc& d) { d.ExportTransient(5); }},
    {kCmdViewInputData, [](CCtrolDoc& d) { d.OnViewInputData(); }},
    {kCmdViewOutputData, [](CCtrolDoc& d) { d.OnViewOutputData(); }},
    {kCmdCopyPfcTransients, [](CCtrolDoc& d) { d.CopyTransientsPicture(); }},
    {kCmdCopyPfcWaveformTop, [](CCtrolDoc& d) { d.CopyWaveformPicture(); }},
    {kCmdCopyPfcWaveformBottom, [](CCtrolDoc& d) { d.CopyWaveformExtraPicture(); }},
    {kCmdLineCurrentFft, [](CCtrolDoc& d) { d.OnLineCurrentFft(); }},
    {kCmdHelpPfcCompensatorPane, [](CCtrolDoc& d) { d.OnPfcCompensatorPaneHelp(); }},
    {kCmdHelpPfcMagnitudePane, [](CCtrolDoc& d) { d.OnPfcMagnitudePaneHelp(); }},
    {kCmdHelpPfcWaveformPane, [](CCtrolDoc& d) { d.OnPfcWaveformPaneHelp(); }},
    {kCmdExportLineCurrent, [](CCtrolDoc& d) { d.ExportTransient(6); }},
    {kCmdExportCompensatorOutput, [](CCtrolDoc& d) { d.ExportTransient(7); }},
    {kCmdQuickHelpTransients, [](CCtrolDoc& d) { d.Host().ShowQuickHelp(22); }},
    {kCmdQuickHelpPhase, [](CCtrolDoc& d) { d.Host().ShowQuickHelp(21); }},
    {kCmdQuickHelpMagnitude, [](CCtrolDoc& d) { d.Host().ShowQuickHelp(11); }},
    {kCmdQuickHelpNyquist, [](CCtrolDoc& d) { d.Host().ShowQuickHelp(12); }},
    {kCmdExportGlobal, [](CCtrolDoc& d) { d.OnExportGlobal(); }},
    {kCmdShowGvv, [](CCtrolDoc& d) { d.ToggleShowGvv(); }},
    {kCmdShowGvi, [](CCtrolDoc& d) { d.ToggleShowGvi(); }},
    {kCmdShowGiLvi, [](CCtrolDoc& d) { d.ToggleShowGiLvi(); }},
    {kCmdShowGiLio, [](CCtrolDoc& d) { d.ToggleShowGiLio(); }},
    {kCmdShowGiDvi, [](CCtrolDoc& d) { d.ToggleShowGiDvi(); }},
    {kCmdShowGtvvi, [](CCtrolDoc& d) { d.ToggleShowGtvvi(); }},
    {kCmdShowGtvio, [](CCtrolDoc& d) { d.ToggleShowGtvio(); }},
    {kCmdShowGtivi, [](CCtrolDoc& d) { d.ToggleShowGtivi(); }},
    {kCmdShowGtiio, [](CCtrolDoc& d) { d.ToggleShowGtiio(); }},
    {kCmdShowZiOl, [](CCtrolDoc& d) { d.ToggleShowZiOl(); }},
    {kCmdShowZi, [](CCtrolDoc& d) { d.ToggleShowZi(); }},
    {kCmdShowGi2viOl, [](CCtrolDoc& d) { d.ToggleShowGi2viOl(); }},
    {kCmdShowGi2viCl, [](CCtrolDoc& d) { d.ToggleShowGi2viCl(); }},
    {kCmdCompleteDesign, [](CCtrolDoc& d) { d.CompleteDesign(); }},
    {kCmdSingleLoop, [](CCtrolDoc& d) { d.OnSingleLoop(); }},
    {kCmdPeakCurrentMode, [](CCtrolDoc& d) { d.OnPeakCurrentModeControl(); }},
    {kCmdAverageCurrent, [](CCtrolDoc& d) { d.OnAverageCurrentControl(); }},
    {kCmdPfcBoost, [](CCtrolDoc& d) { d.OnPfcBoostConverter(); }},
    {kCmdThreePhasePfc, [](CCtrolDoc& d) { d.OnThreePhasePfc(); }},
    {kCmdGenericControlSystem, [](CCtrolDoc& d) { d.OnGenericControlSystem(); }},
    {kCmdExportWaveforms, [](CCtrolDoc& d) { d.OnExportWaveforms(); }},
    {kCmdExportTransferFunctions, [](CCtrolDoc& d) { d.OnExportTransferFunctions(); }},
    {kCmdCopyWaveformTop, [](CCtrolDoc& d) { d.CopyWaveformPicture(); }},
    {kCmdCopyWaveformBottom, [](CCtrolDoc& d) { d.CopyWaveformExtraPicture(); }},
    {kCmdHelpWaveformTop, [](CCtrolDoc& d) { d.OnWaveformHelp(); }},
    {kCmdHelpWaveformBottom, [](CCtrolDoc& d) { d.OnWaveformHelp(); }},
    {kCmdEquationEditor, [](CCtrolDoc& d) { d.OnEquationEditor(); }},
    {kCmdEmiFilter, [](CCtrolDoc& d) { d.OnEMIFilterSpectrum(); }},
    {kCmdShowImported, [](CCtrolDoc& d) { d.ToggleShowImported(); }},
    {kCmdPhaseTranslations, [](CCtrolDoc& d) { d.OnPhaseTranslations(); }},
    {kCmdModifyCompleteDesign, [](CCtrolDoc& d) { d.OnModifyCompleteDesign(); }},
    {kCmdMergeMagnitude, [](CCtrolDoc& d) { d.SendMergeKeys(); }},
    {kCmdMergePhase, [](CCtrolDoc& d) { d.SendMergeKeys(); }},
    {kCmdExportFpga, [](CCtrolDoc& d) { d.OnExportFpga(); }},
    {kCmdFpgaStep, [](CCtrolDoc& d) { d.OnFpgaStep(); }},
    {kCmdSweepSourceCode, [](CCtrolDoc& d) { d.OnSweepSourceCode(); }},
    {kCmdWaveformsWindow, [](CCtrolDoc& d) { d.ToggleWaveformsWnd(); }},
    {kCmdZurorezor, [](CCtrolDoc& d) { d.OnZurorezor(); }},
};

// The commands with an update rule (the rules are in CCtrolDoc::GetCommandRule).
constexpr UINT kRuled[] = {
    kCmdShowG, kCmdShowK, kCmdShowR, kCmdResetAll, kCmdShowA, kCmdShowT, kCmdShowCL, kCmdOuterMethodBox,
    kCmdInnerMethodBox, kCmdInputVoltageStep, kCmdOutputCurrentStep, kCmdReferenceStep, kCmdOrganizeAll,
    kCmdNewWindow, kCmdImportMerge, kCmdSweepInputParameters, kCmdOuterLoop, kCmdInnerLoop, kCmdShowKR,
    kCmdSweepCompensator, kCmdPreviewMagnitude, kCmdPreviewPhase, kCmdPreviewNyquist, kCmdPreviewTransients,
    kCmdPrintMagnitude, kCmdPrintPhase, kCmdPrintNyquist, kCmdPrintTransients, kCmdCopyMagnitude, kCmdCopyPhase,
    kCmdModifyData, kCmdExportMenu, kCmdZeltSchematic, kCmdZeltParamFile, kCmdZeltUpdateParamFile,
    kCmdSimbaExport, kCmdSimulatorExports, kCmdShowDigitalR, kCmdShowDigitalT, kCmdShowDigitalCL,
    kCmdDigitalControl, kCmdSweepDigitalFactors, kCmdExportDigitalR, kCmdExportDigitalCL, kCmdExportDigitalT,
    kCmdReportToNotepad, kCmdReportToTextFile, kCmdComments, kCmdExportReferenceStep,
    kCmdExportOutputCurrentStep, kCmdExportInputVoltageStep, kCmdExportInnerReferenceStep,
    kCmdExportInnerOutputCurrentStep, kCmdExportInnerInputVoltageStep, kCmdViewInputData, kCmdViewOutputData,
    kCmdExportLineCurrent, kCmdExportCompensatorOutput, kCmdExportGlobal, kCmdShowGvv, kCmdShowGvi,
    kCmdShowGiLvi, kCmdShowGiLio, kCmdShowGiDvi, kCmdShowGtvvi, kCmdShowGtvio, kCmdShowGtivi, kCmdShowGtiio,
    kCmdShowZiOl, kCmdShowZi, kCmdShowGi2viOl, kCmdShowGi2viCl, kCmdCompleteDesign, kCmdSingleLoop,
    kCmdPeakCurrentMode, kCmdAverageCurrent, kCmdPfcBoost, kCmdThreePhasePfc, kCmdGenericControlSystem,
    kCmdExportWaveforms, kCmdExportTransferFunctions, kCmdCopyWaveformTop, kCmdCopyWaveformBottom,
    kCmdShowImported, kCmdModifyCompleteDesign, kCmdExportFpga, kCmdSweepSourceCode, kCmdWaveformsWindow,
};

// The waiting table: each command whose work is not built yet, with what it waits for (its
// status-bar prompt) and the tool tip of its toolbar button. A row goes when the work lands.
struct WaitingRow {
    // The id must also have a row in kCommands: the message map is built from that table alone, so
    // a waiting row without one would get no update entry and would not be greyed.
    UINT id;
    // Must not be null. GetWaitingReason returns this pointer, and its callers read null as "not
    // waiting", so a row without a text would leave the command running.
    const char* needs;
    // May be null: the prompt then has no second line.
    const char* tip;
};
// Every command is built: the table is empty until a command waits again.
constexpr std::array<WaitingRow, 0> kWaiting{};

// The status-bar prompts of the waiting commands ("Not available yet: needs ..." and the tool
// tip). Registered with the model, before the program's own strings, so they win over them.
struct WaitingPrompts {
    // Owns the characters that the entries point at. Members are destroyed in reverse order of
    // declaration, so the registration goes first and the texts last; keep this order, or the
    // registration could outlive the strings it was given.
    std::vector<CString> texts;
    std::vector<dv::StringResource> entries;
    std::unique_ptr<dv::StringTableRegistration> registration;
    // Builds the prompts in two passes: first the texts, then the entries that point into them,
    // and registers the result. With an empty kWaiting both loops do nothing and a registration of
    // zero entries is made.
    WaitingPrompts()
    {
        texts.reserve(std::size(kWaiting));
        for (const WaitingRow& row : kWaiting) {
            // Needs "X" with tip "Y" gives "Not available yet: needs X", a line break, then "Y":
            // the status-bar prompt comes before the break and the tool tip after it.
            CString text = CString("Not available yet: needs ") + row.needs;
            if (row.tip) text += CString("\n") + row.tip;
            texts.push_back(text);
        }
        // The pointers are taken only once the texts are complete. Adding a string after this
        // could move the others in memory and leave c_str() pointers stale. The index i matches in
        // both containers because the first loop adds exactly one text for each row.
        for (size_t i = 0; i < texts.size(); ++i) entries.push_back({kWaiting[i].id, texts[i].c_str()});
        registration = std::make_unique<dv::StringTableRegistration>(entries.data(), entries.size());
    }
};
// Built during the program's static initialization. That is possible because kWaiting is constexpr
// and so has its value before any constructor runs.
const WaitingPrompts kWaitingPrompts;

// A linear search that stops at the first match, so an id listed twice would run only its first
// row. Null means the document has no row for the id.
const CommandRow* FindCommand(UINT id)
{
    for (const CommandRow& row : kCommands)
        if (row.id == id) return &row;
    return nullptr;
}

// Decides only whether GetThisMessageMap makes an update entry. kRuled and GetCommandRule have to
// agree: a rule whose id is not in kRuled is not reached from the menu, and an id in kRuled
// without a rule falls to the default case and is routed on.
bool IsRuled(UINT id) { return std::find(std::begin(kRuled), std::end(kRuled), id) != std::end(kRuled); }

// ---- Terms of the rules ----
const char* const kNeedsDesign = "Needs a design: a plant and a compensator";
const char* const kSweepOpen = "Not while a parametric sweep is open: close it first";
const char* const kNeedsInnerLoop = "Only for a design with an inner loop";
const char* const kDesignMade = "This window holds a design already: File > New opens another";
bool Loaded(const CMetaFunci& f) { return !f.IsEmpty(); }
// The null test comes first, since a record may have no plant object at all; a plant object that
// is empty counts as not loaded too.
bool PlantLoaded(const CDocDat& r) { return r.GetPlant() && !r.GetPlant()->IsEmpty(); }
// The compensator runs as its digital version: a digital flag left on a compensator that became an
// equation (or a digital PI) stands for nothing, and no digital command offers it.
bool Digital(const CMetaFunci& f) { return RunsAsDigitalVersion(f); }
// A step response counts as computed when its matrix has at least one row; the switch that asks
// for the step is not looked at here.
bool HasPoints(const CMatrix& m) { return m.GetRowCount() > 0; }
bool OneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}
// Turns a flag into exactly 0 or 1, so a flag stored as some other nonzero number does not reach
// SetCheck as it is. A negative check is kept free for "no tick mark", which OnUpdateCommand tests
// for.
int Tick(int flag) { return flag ? 1 : 0; }

// The rule's pieces of every additional plant function: the catalogue ids, either of which
// offers it, and the record's display flag.
struct AdditionalRule {
    UINT id;
    int functionA;
    // 0 when the function has no second catalogue id; the rule tests for 0 before asking the
    // plant.
    int functionB;
    // An index into the record's additionalShow array, not the flag's value.
    int flag;
};
// For example, kCmdShowGvv is offered if the plant has function 2 or function 19, while
// kCmdShowGiLvi depends on function 4 alone. GetCommandRule goes through this table before its
// switch, so a new function of this kind needs a row here, its id in kRuled and its row in
// kCommands, but no case.
const AdditionalRule kAdditional[] = {
    {kCmdShowGvv, 2, 19, DocDatValues::kShowGvv},        {kCmdShowGvi, 3, 20, DocDatValues::kShowGvi},
    {kCmdShowGiLvi, 4, 0, DocDatValues::kShowGiLvi},     {kCmdShowGiLio, 5, 0, DocDatValues::kShowGiLio},
    {kCmdShowGiDvi, 6, 0, DocDatValues::kShowGiDvi},     {kCmdShowGi2viOl, 7, 0, DocDatValues::kShowGi2viOl},
    {kCmdShowZiOl, 8, 0, DocDatValues::kShowZiOl},       {kCmdShowGtvvi, 42, 51, DocDatValues::kShowGtvvi},
    {kCmdShowGtvio, 43, 52, DocDatValues::kShowGtvio},   {kCmdShowGtivi, 44, 0, DocDatValues::kShowGtivi},
    {kCmdShowGtiio, 45, 0, DocDatValues::kShowGtiio},    {kCmdShowGi2viCl, 46, 0, DocDatValues::kShowGi2viCl},
    {kCmdShowZi, 47, 53, DocDatValues::kShowZi},
};

// ---- The map's thunks ----
bool RunCommand(CCmdTarget* target, UINT, WPARAM wParam, LPARAM, LRESULT*)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF); // the command id travels in the low word
    const CommandRow* row = FindCommand(id);
    // Returning false leaves the command unhandled, so that routing can go on to another target. A
    // row without a run function belongs to the main window and gets no command entry in the map,
    // so this test only backs that up.
    if (!row || !row->run) return false;
    // A waiting command does nothing, even from a key that no greyed item stopped.
    if (!CCtrolDoc::GetWaitingReason(id)) row->run(*static_cast<CCtrolDoc*>(target));
    // True for a waiting command as well: it counts as handled although nothing ran, so it is not
    // offered to the next target.
    return true;
}

// Adapts the update message to OnUpdateCommand. The item to be greyed or ticked arrives as a
// pointer in lParam, and the answer is whether the document settled the item's state.
bool UpdateCommand(CCmdTarget* target, UINT, WPARAM, LPARAM lParam, LRESULT*)
{
    auto* item = reinterpret_cast<dv::CommandItem*>(lParam);
    if (!item) return false;
    // Cleared before the call, so that afterwards the flag tells whether OnUpdateCommand asked for
    // the routing to continue. A value left by an earlier target would otherwise be taken for this
    // document's answer.
    item->m_bContinueRouting = FALSE;
    static_cast<CCtrolDoc*>(target)->OnUpdateCommand(item);
    return !item->m_bContinueRouting;
}

} // namespace

const dv::MessageMap* CCtrolDoc::GetMessageMap() const { return GetThisMessageMap(); }

// Both statics are built on the first call and kept for the life of the program. The entries must
// come before the map, which stores their data pointer, and the vector must not change afterwards,
// because growth could move the elements and leave that pointer dangling.
const dv::MessageMap* CCtrolDoc::GetThisMessageMap()
{
    static const std::vector<dv::MessageMapEntry> entries = [] {
        std::vector<dv::MessageMapEntry> e;
        const UINT command = dv::detail::kMsgCommand;
        for (const CommandRow& row : kCommands) {
            // The same id is given as the first and last of the range, so each entry covers one
            // command. A row with a null run gets no entry here, which lets the command pass on to
            // the main window.
            if (row.run) e.push_back({command, static_cast<UINT>(CN_COMMAND), row.id, row.id, RunCommand, nullptr});
            // A waiting command has an update entry even without a rule: it is greyed.
            if (IsRuled(row.id) || GetWaitingReason(row.id))
                e.push_back({command, static_cast<UINT>(CN_UPDATE_COMMAND_UI), row.id, row.id, UpdateCommand, nullptr});
        }
        // The all-zero entry marks the end. The map holds only a pointer to the first entry and no
        // count, so without it a search would run past the vector.
        e.push_back({0, 0, 0, 0, nullptr, nullptr});
        return e;
    }();
    // The link to CDocument's map is how messages without an entry here still reach the base
    // class.
    static const dv::MessageMap map = {&CDocument::GetThisMessageMap, entries.data()};
    return &map;
}

// Lists rows with a null run as well, so an id in the result need not be one that the document
// runs itself.
std::vector<UINT> CCtrolDoc::GetMappedCommands()
{
    std::vector<UINT> ids;
    for (const CommandRow& row : kCommands) ids.push_back(row.id);
    return ids;
}

std::vector<UINT> CCtrolDoc::GetRuledCommands() { return {std::begin(kRuled), std::end(kRuled)}; }

// Null means the command is built, and the callers use that as their test: RunCommand to decide
// whether to run, GetThisMessageMap to add an update entry, and GetCommandState to grey the item.
const char* CCtrolDoc::GetWaitingReason(UINT id)
{
    for (const WaitingRow& row : kWaiting)
        if (row.id == id) return row.needs;
    return nullptr;
}

// Applies the state worked out by GetCommandState to one menu item or button. When there is
// neither a rule nor a waiting row the item is left untouched and offered to the next target,
// otherwise the document would decide for commands that are not its own.
void CCtrolDoc::OnUpdateCommand(dv::CommandItem* item)
{
    CommandState state;
    if (!GetCommandState(item->m_nID, state)) {
        item->ContinueRouting();
        return;
    }
    item->Enable(state.enabled ? TRUE : FALSE);
    // A negative check means the command has no tick mark, so the item's mark is left alone.
    if (state.check >= 0) item->SetCheck(state.check);
    // The reason is shown only while the item is greyed. Many rules fill in the reason whether or
    // not the command is enabled, so it has to be dropped here; the empty text also clears the tip
    // left from an earlier greyed state.
    item->SetTip(state.enabled ? "" : state.why.c_str());
}

// The rule runs first and the two special cases then override parts of its answer. That way the
// tick mark set by the rule survives when the command is greyed for another cause.
bool CCtrolDoc::GetCommandState(UINT id, CommandState& state)
{
    const bool ruled = GetCommandRule(id, state);
    if (id == kCmdSimulatorExports) {
        // The drop-down offers what its four exports can do now.
        state.enabled = false;
        // Asks GetCommandState rather than GetCommandRule, so an export that is waiting counts as
        // unavailable. The recursion goes one level deep, as none of these four ids is
        // kCmdSimulatorExports itself. One enabled export is enough to enable the drop-down; the
        // reason text stays the one the rule gave.
        for (UINT e : {kCmdZeltSchematic, kCmdZeltParamFile, kCmdZeltUpdateParamFile, kCmdSimbaExport}) {
            CommandState s;
            if (GetCommandState(e, s) && s.enabled) state.enabled = true;
        }
        return true;
    }
    // Waiting wins over the rule: the item is greyed with what it needs as the reason, even if the
    // rule would enable it, and true is returned even if there is no rule.
    if (const char* needs = GetWaitingReason(id)) {
        state.enabled = false;
        state.why = needs;
        return true;
    }
    return ruled;
}

// Works out one command's state from the document as it is now, and returns false for an id
// without a rule. The terms below are recomputed on each call, so nothing has to be invalidated
// when a design changes. It is not purely a query: the reference-step rule may switch that step
// off.
bool CCtrolDoc::GetCommandRule(UINT id, CommandState& state)
{
    // Starts from a clean state, so that nothing from the caller's previous command, such as an
    // old reason or tick, can show through a rule that leaves a field unset.
    state = CommandState{};
    const int type = m_designType;
    // A three-phase PFC design does not count as designed here; rules that accept it test the type
    // themselves.
    const bool designed = type > kDesignNone && type != kDesignThreePhasePfc;
    const bool noSweep = m_paramSweepActive == 0 && m_regulatorSweepActive == 0;
    CDocDat& outer = m_outerRecord;
    CDocDat& inner = m_innerRecord;
    // The record of the loop on screen. It can be null: in a double-loop or PFC design
    // GetActiveDocDat answers null when the active loop is neither 0 nor 1. The rules for curves
    // use this record, while those for the design as a whole use the outer one.
    CDocDat* active = GetActiveDocDat();
    const bool outerPlant = PlantLoaded(outer);
    // May be null. Dereference it only behind outerPlant, or behind steppable, which includes
    // outerPlant.
    const CPlant* plant = outer.GetPlant();
    // The conditions shared by the input-voltage and output-current steps. noSteps below tests the
    // same conditions to find the reason, so a condition added here needs its text there;
    // otherwise the item is greyed with an empty reason.
    const bool steppable = OneOf(type, {kDesignSingleLoop, kDesignDoubleLoop, kDesignPeakCurrentMode}) &&
                           Loaded(outer.m_compensator) && noSweep && !IsTableOrEquationPlant(outer) && outerPlant;
    // The element rules of the active record's curves, and what the record lacks when greyed.
    auto activeRule = [&](bool (*need)(const CDocDat&), int flag, const CString& lacking) {
        // The tick shows the stored flag even when the item is greyed, so a curve that is switched
        // on but cannot be drawn at the moment keeps its mark. Without an active record there is
        // no flag to show, and the reason is the missing design whatever the caller passed.
        state.enabled = active && need(*active);
        state.check = active ? Tick(flag) : 0;
        if (!state.enabled) state.why = active ? lacking : CString(kNeedsDesign);
    };
    // Callers read the flags through this pointer before activeRule tests for a record, so each
    // read needs its own null case, which yields 0.
    const DocDatValues* av = active ? &active->m_values : nullptr;
    auto loop = [&](int curve) { return av ? av->showLoop[static_cast<size_t>(curve)] : 0; };
    auto withCompensator = [](const CDocDat& r) { return Loaded(r.m_compensator); };
    auto withDigital = [](const CDocDat& r) { return Loaded(r.m_compensator) && Digital(r.m_compensator); };
    // The digital compensator together with all other elements of the loop. The exports of the
    // digital loop functions need them all, whereas the export of the digital compensator needs
    // only the compensator.
    auto withAll = [](const CDocDat& r) {
        return Digital(r.m_compensator) && PlantLoaded(r) && Loaded(r.m_sensor) && Loaded(r.m_modulator) &&
               Loaded(r.m_compensator);
    };
    const int outerCompensator = outer.m_compensator.m_type;
    // Why a compensator offers no digital version to run.
    auto noDigitalVersion = [this](const CMetaFunci& c) -> CString {
        // Meant for a compensator already found to have no digital version; it only tells which of
        // the reasons applies. An empty compensator is answered first, because its type would name
        // nothing useful. For a type that is not in the compensator table the name reads
        // "Unknown".
        if (!Loaded(c)) return kNeedsDesign;
        const CString name = GetRegulatorComboName(c.m_type);
        if (IsEquationCompensator(c.m_type)) return "An equation compensator (" + name + ") has no digital version";
        return "The compensator (" + name +
               ") is digital itself: its sampling and word length are its own digital settings (Design > Modify "
               "data)";
    };

    // Why a digital curve or export of the record is not offered.
    auto noDigitalCurve = [&](const CDocDat* r) -> CString {
        // The first thing missing decides the text: the compensator, then the digital switch, then
        // the other elements, and last a compensator kind without a digital version. The rules
        // build this text even when the command is enabled; it then means nothing and is not
        // shown.
        if (!r || !Loaded(r->m_compensator)) return kNeedsDesign;
        if (HasDigitalVersionKind(r->m_compensator.m_type) && !Digital(r->m_compensator))
            return "Needs Design > Digital control on: the curve is that of the compensator's digital version";
        if (!PlantLoaded(*r) || !Loaded(r->m_sensor) || !Loaded(r->m_modulator)) return kNeedsDesign;
        return noDigitalVersion(r->m_compensator);
    };
    // Why the steps cannot be computed for this design.
    auto noSteps = [&]() -> CString {
        // The order sets which reason wins: with a sweep open on a table plant the text names the
        // sweep. An empty result means that all the shared conditions hold, so the obstacle can
        // only be the plant's own answer for the step in question.
        if (!OneOf(type, {kDesignSingleLoop, kDesignDoubleLoop, kDesignPeakCurrentMode}))
            return "Only for single-loop, double-loop and peak current mode designs";
        if (!outerPlant || !Loaded(outer.m_compensator)) return kNeedsDesign;
        if (!noSweep) return kSweepOpen;
        if (IsTableOrEquationPlant(outer)) return "Not for a plant given by a table or an equation: it has no step model";
        return "";
    };
    // Why the design cannot be written for the circuit simulator.
    auto noZelt = [&]() -> CString {
        // Does not test whether the export is possible. The last text is what remains when none of
        // the earlier causes fits, so the result has a meaning only when the caller has found the
        // export disabled.
        if (type == kDesignThreePhasePfc) return "Not for a three-phase PFC design: it has its own export";
        if (!outerPlant) return kNeedsDesign;
        if (outer.m_sensor.m_type == 85) return "Not with a sensor given by an equation: the simulator has no model of it";
        if (OneOf(outerCompensator, {86, 87}))
            return "Not with a compensator given by an equation: the simulator has no model of it";
        return "Not for a plant given by an equation, a table or a file: the simulator has no model of it";
    };
    // Why the waveforms of the plant are not offered.
    auto noWaveforms = [&](std::initializer_list<int> types, const char* only) -> CString {
        // Here the reason decides the state: an empty text means the waveforms are offered.
        // GetUserPlantKind answers -1 for every design type but the single loop, so only a
        // single-loop plant can be refused by the second test.
        if (!OneOf(type, types)) return only;
        if (GetUserPlantKind() != -1)
            return "Not for a plant given by an equation, a table or a file: it has no waveforms";
        return "";
    };

    // Runs before the switch because these ids have no case there; an id found in the table
    // returns from inside the loop.
    for (const AdditionalRule& rule : kAdditional) {
        if (rule.id != id) continue;
        // A second id of 0 must not reach IsPlantFunctionOffered, since it stands for "none" and
        // not for a catalogue function.
        state.enabled = IsPlantFunctionOffered(rule.functionA) || (rule.functionB && IsPlantFunctionOffered(rule.functionB));
        state.check = av ? Tick(av->additionalShow[static_cast<size_t>(rule.flag)]) : 0;
        // The missing plant is named first, then the inner loop being on screen, which the user
        // can cure by changing the view, and only then the plant's own lack of the function.
        if (!state.enabled)
            state.why = !outerPlant ? CString(kNeedsDesign)
                        : OneOf(type, {kDesignDoubleLoop, kDesignPfc}) && m_activeLoop == 1
                            ? CString("Not for the inner loop: the plant's own functions belong to the whole converter "
                                      "(View > Loop > Outer)")
                            : CString("The plant of this design does not offer this transfer function");
        return true;
    }

    switch (id) {
    case kCmdShowG: activeRule(PlantLoaded, av ? av->showG : 0, "Needs a plant in this loop"); return true;
    case kCmdShowK:
        activeRule([](const CDocDat& r) { return Loaded(r.m_sensor); }, av ? av->showK : 0, "Needs a sensor in this loop");
        return true;
    case kCmdShowR: activeRule(withCompensator, loop(DocDatValues::kShowR), kNeedsDesign); return true;
    case kCmdShowA: activeRule(withCompensator, loop(DocDatValues::kShowA), kNeedsDesign); return true;
    case kCmdShowT: activeRule(withCompensator, loop(DocDatValues::kShowT), kNeedsDesign); return true;
    case kCmdShowCL: activeRule(withCompensator, loop(DocDatValues::kShowCL), kNeedsDesign); return true;
    case kCmdShowKR:
        // The product curve needs both factors, so the sensor is tested as well as the
        // compensator.
        activeRule([](const CDocDat& r) { return Loaded(r.m_sensor) && Loaded(r.m_compensator); },
                   loop(DocDatValues::kShowKR), kNeedsDesign);
        return true;
    case kCmdShowDigitalR: activeRule(withDigital, loop(DocDatValues::kShowDigitalR), noDigitalCurve(active)); return true;
    case kCmdShowDigitalT: activeRule(withDigital, loop(DocDatValues::kShowDigitalT), noDigitalCurve(active)); return true;
    case kCmdShowDigitalCL: activeRule(withDigital, loop(DocDatValues::kShowDigitalCL), noDigitalCurve(active)); return true;
    case kCmdShowImported:
        activeRule([](const CDocDat& r) { return CountImportedKind10(r) > 0; },
                   av ? av->additionalShow[DocDatValues::kShowImported] : 0,
                   "Needs a transfer function imported into this loop (a generic transfer function in a .tro file)");
        return true;
    case kCmdResetAll:
        // Resetting during a sweep is refused because the sweep works on the design that would be
        // cleared.
        state.enabled = designed && noSweep;
        if (!designed) state.why = type == kDesignThreePhasePfc ? "Not for a three-phase PFC design" : "Nothing to reset: no design yet";
        else if (!noSweep) state.why = kSweepOpen;
        return true;
    case kCmdOuterMethodBox:
        state.enabled = outerPlant && Loaded(outer.m_sensor) && noSweep;
        // One flag in the outer record says that a method box is open, and m_methodBoxLoop says
        // for which loop. The two method-box items therefore cannot both be ticked.
        state.check = Tick(outer.m_values.methodBoxFlag && m_methodBoxLoop == 0);
        if (!outerPlant || !Loaded(outer.m_sensor)) state.why = "Needs a design: a plant and a sensor";
        else if (!noSweep) state.why = kSweepOpen;
        return true;
    case kCmdInnerMethodBox:
        state.enabled = HasInnerLoop() && PlantLoaded(inner) && Loaded(inner.m_sensor) && noSweep;
        state.check = Tick(outer.m_values.methodBoxFlag && m_methodBoxLoop == 1);
        // HasInnerLoop is asked first: without an inner loop the inner record's missing plant
        // would be a misleading reason.
        if (!HasInnerLoop()) state.why = kNeedsInnerLoop;
        else if (!PlantLoaded(inner) || !Loaded(inner.m_sensor)) state.why = "Needs the inner loop's plant and sensor";
        else if (!noSweep) state.why = kSweepOpen;
        return true;
    case kCmdInputVoltageStep:
        // The plant base's answer: the plant class may say otherwise for the output-current step.
        state.enabled = steppable && plant->CPlant::CanOutputCurrentStep();
        state.check = Tick(outer.m_values.vinStepEnable);
        // If the shared conditions hold, only the plant can have refused; otherwise noSteps names
        // the condition that failed.
        if (!state.enabled) state.why = steppable ? CString("This plant has no input voltage step") : noSteps();
        return true;
    case kCmdOutputCurrentStep:
        state.enabled = steppable && plant->CanOutputCurrentStep();
        state.check = Tick(outer.m_values.ioStepEnable);
        if (!state.enabled) state.why = steppable ? CString("This plant has no output current step") : noSteps();
        return true;
    case kCmdReferenceStep: {
        // A plant without the reference step never keeps its switch on.
        const bool available = outerPlant && plant->IsReferenceStepAvailable();
        // Writes to the document while only a menu item is being updated. The switch would
        // otherwise stay on after a change to a plant without this step, and the tick below is
        // read from it.
        if (!available) outer.m_values.refStepEnable = 0;
        // Unlike steppable, this does not exclude table and equation plants by type; the plant's
        // own answer in available decides.
        state.enabled = OneOf(type, {kDesignSingleLoop, kDesignDoubleLoop, kDesignPeakCurrentMode}) &&
                        Loaded(outer.m_compensator) && noSweep && available;
        state.check = Tick(outer.m_values.refStepEnable);
        if (!state.enabled) {
            const CString steps = noSteps();
            // For a table or equation plant the text of noSteps is set aside, as this rule does
            // not refuse that kind as such; the reason given is then the missing reference step.
            state.why = !steps.IsEmpty() && !IsTableOrEquationPlant(outer) ? steps : CString("This plant has no reference step");
        }
        return true;
    }
    case kCmdOrganizeAll:
        state.enabled = designed;
        if (!designed) state.why = kNeedsDesign;
        return true;
    case kCmdPreviewMagnitude:
    case kCmdPreviewPhase:
    case kCmdPreviewNyquist:
    case kCmdPreviewTransients:
    case kCmdPrintMagnitude:
    case kCmdPrintPhase:
    case kCmdPrintNyquist:
    case kCmdPrintTransients:
        state.enabled = designed;
        // The panes printed are those of a single-phase design's window.
        if (type == kDesignThreePhasePfc)
            state.why = "Prints the panes of a single-phase design: a three-phase design shows its diagram and "
                        "graphs in windows of their own";
        else if (!designed)
            state.why = kNeedsDesign;
        return true;
    case kCmdNewWindow:
        // Enabled even before any design is made. The row in the command table has no run
        // function, so this rule is all that the document contributes to the command.
        state.enabled = type != kDesignThreePhasePfc;
        if (!state.enabled) state.why = "Not for a three-phase PFC design: it has no panes";
        return true;
    case kCmdImportMerge:
        state.enabled = outerPlant && noSweep;
        // Filled in even when the command is enabled; OnUpdateCommand then shows an empty tip
        // instead. Other rules below rely on the same.
        state.why = !outerPlant ? kNeedsDesign : kSweepOpen;
        return true;
    case kCmdSweepInputParameters:
    case kCmdSweepCompensator:
        // The two sweeps differ in one compensator type: with type 39 the input parameters can be
        // swept but the compensator cannot. Types 56, 57 and 87 refuse both. The reasons below
        // follow the same conditions in the same order, so a change here has to be made there too.
        state.enabled = outerPlant && noSweep && outer.m_values.noSolution == 0 &&
                        !OneOf(outerCompensator, {56, 57, 87}) && (id != kCmdSweepCompensator || outerCompensator != 39);
        if (!outerPlant) state.why = kNeedsDesign;
        else if (!noSweep) state.why = "A parametric sweep is open: one sweep at a time";
        else if (outer.m_values.noSolution != 0) state.why = "The design has no solution to sweep";
        else if (OneOf(outerCompensator, {56, 57, 87}))
            state.why = "Not with a digital compensator (" + GetRegulatorComboName(outerCompensator) +
                        "): it is designed in z, from the design point";
        else if (id == kCmdSweepCompensator && outerCompensator == 39)
            state.why = "The compensator (" + GetRegulatorComboName(outerCompensator) + ") has no components to sweep";
        return true;
    case kCmdOuterLoop:
        state.enabled = HasInnerLoop() != 0;
        // The ticks of the two loop items come from the same m_activeLoop, so at most one of them
        // is set. A document without an inner loop can still show the outer item ticked, but
        // greyed.
        state.check = Tick(m_activeLoop == 0);
        state.why = kNeedsInnerLoop;
        return true;
    case kCmdInnerLoop:
        state.enabled = HasInnerLoop() != 0;
        state.check = Tick(m_activeLoop == 1);
        state.why = kNeedsInnerLoop;
        return true;
    case kCmdCopyMagnitude:
    case kCmdCopyPhase:
    case kCmdExportMenu:
    case kCmdExportGlobal:
        state.enabled = outerPlant;
        state.why = kNeedsDesign;
        return true;
    case kCmdModifyData:
        state.enabled = outerPlant && type > kDesignNone;
        state.why = "Needs a design to modify: start one from Design > Predefined topologies";
        return true;
    case kCmdZeltSchematic:
    case kCmdZeltParamFile:
        // The schematic and the parameters file have separate tests, so one can be enabled while
        // the other is greyed, yet both take their reason from noZelt.
        state.enabled = id == kCmdZeltSchematic ? CanExportToZelt() : IsSimulatorExportEnabled();
        state.why = noZelt();
        return true;
    case kCmdZeltUpdateParamFile:
        // A remembered path stands for "written before"; whether the file still exists is not
        // checked here.
        state.enabled = !m_simParamPath.IsEmpty() && type != kDesignThreePhasePfc;
        state.why = type == kDesignThreePhasePfc ? "Not for a three-phase PFC design: it has its own export"
                                                 : "Needs a parameters file written first (To Zelt > Parameters file)";
        return true;
    case kCmdSimbaExport:
        // CanExportToSimba answers false in every case, so this item stays greyed with the text
        // below.
        state.enabled = CanExportToSimba();
        state.why = "Not available in this version";
        return true;
    case kCmdSimulatorExports:
        // The same four conditions as in the rules of the exports themselves. GetCommandState
        // replaces this result with one that also takes waiting commands into account, but keeps
        // the reason set here; a direct caller of GetCommandRule gets this one.
        state.enabled = CanExportToZelt() || IsSimulatorExportEnabled() ||
                        (!m_simParamPath.IsEmpty() && type != kDesignThreePhasePfc) || CanExportToSimba();
        state.why = noZelt();
        return true;
    case kCmdDigitalControl:
        // An equation has no digital version: greyed, and not ticked for a flag left from before
        // the compensator became one.
        state.enabled = Loaded(outer.m_compensator) && !OneOf(outerCompensator, {86, 87});
        state.check = Tick(outer.m_compensator.m_digital != 0 && !IsEquationCompensator(outerCompensator));
        if (!state.enabled) state.why = noDigitalVersion(outer.m_compensator);
        return true;
    case kCmdSweepDigitalFactors:
        state.enabled = withDigital(outer);
        // If the compensator has a digital version it is merely switched off, and the user can
        // turn it on; otherwise the text explains why there is none.
        if (!state.enabled)
            state.why = Loaded(outer.m_compensator) && HasDigitalVersionKind(outerCompensator)
                            ? CString("Needs Design > Digital control on: the factors swept are those of the "
                                      "compensator's digital version")
                            : noDigitalVersion(outer.m_compensator);
        return true;
    case kCmdExportDigitalR:
        state.enabled = active && withDigital(*active);
        state.why = noDigitalCurve(active);
        return true;
    case kCmdExportDigitalT:
    case kCmdExportDigitalCL:
        // withAll dereferences the record, so the null test has to come first. The same holds for
        // the export of the digital compensator above.
        state.enabled = active && withAll(*active);
        state.why = noDigitalCurve(active);
        return true;
    case kCmdReportToNotepad:
    case kCmdReportToTextFile:
    case kCmdComments:
        // A three-phase design is accepted without looking at the outer record's plant.
        state.enabled = outerPlant || type == kDesignThreePhasePfc;
        state.why = kNeedsDesign;
        return true;
    case kCmdExportReferenceStep:
    case kCmdExportOutputCurrentStep:
    case kCmdExportInputVoltageStep:
    case kCmdExportInnerReferenceStep:
    case kCmdExportInnerOutputCurrentStep:
    case kCmdExportInnerInputVoltageStep: {
        // The ids are cast because OneOf compares signed integers.
        const bool innerStep = OneOf(static_cast<int>(id), {kCmdExportInnerReferenceStep, kCmdExportInnerOutputCurrentStep,
                                                            kCmdExportInnerInputVoltageStep});
        const CDocDat& r = innerStep ? inner : outer;
        // Picks one of three matrices in the chosen record by the kind of step. For
        // kCmdExportInnerOutputCurrentStep, innerStep is true, so r is the inner record and points
        // is its m_ioStep; an id that is neither a reference nor an output-current step takes
        // m_vinStep.
        const CMatrix& points = OneOf(static_cast<int>(id), {kCmdExportReferenceStep, kCmdExportInnerReferenceStep}) ? r.m_refStep
                                : OneOf(static_cast<int>(id), {kCmdExportOutputCurrentStep, kCmdExportInnerOutputCurrentStep})
                                    ? r.m_ioStep
                                    : r.m_vinStep;
        // What counts is that points exist, not that the step is switched on. A PFC design is
        // refused even if a matrix holds points.
        state.enabled = HasPoints(points) && type != kDesignPfc;
        state.why = type == kDesignPfc ? "Not for a PFC design: its steps are not computed"
                    : innerStep ? "Needs the inner loop's step computed: View > Loop > Inner, then its step under View > Transients"
                                : "Needs the step computed: switch it on under View > Transients";
        return true;
    }
    case kCmdViewInputData:
        state.enabled = type > kDesignNone;
        state.check = Tick(m_inputReportShown);
        state.why = "Needs a design";
        return true;
    case kCmdViewOutputData:
        state.enabled = type > kDesignNone;
        state.check = Tick(m_outputReportShown);
        state.why = "Needs a design";
        return true;
    case kCmdExportLineCurrent:
    case kCmdExportCompensatorOutput:
        state.enabled = type == kDesignPfc;
        state.why = "Only for a PFC design";
        return true;
    case kCmdCompleteDesign:
    case kCmdSingleLoop:
    case kCmdPeakCurrentMode:
    case kCmdAverageCurrent:
    case kCmdPfcBoost:
    case kCmdThreePhasePfc:
    case kCmdGenericControlSystem:
        // A window holds one design, so every command that starts one is greyed as soon as the
        // type is set.
        state.enabled = type == kDesignNone;
        state.why = kDesignMade;
        return true;
    case kCmdExportWaveforms:
        // The reason has to be worked out before the state, which is read from whether it is
        // empty. Three-phase designs are accepted for the export but not for the two picture
        // copies below.
        state.why = noWaveforms({kDesignSingleLoop, kDesignDoubleLoop, kDesignPeakCurrentMode, kDesignThreePhasePfc},
                                "Only for single-loop, double-loop, peak current mode and three-phase PFC designs");
        state.enabled = state.why.IsEmpty();
        return true;
    case kCmdExportTransferFunctions: state.enabled = true; return true;
    case kCmdCopyWaveformTop:
    case kCmdCopyWaveformBottom:
        state.why = noWaveforms({kDesignSingleLoop, kDesignDoubleLoop, kDesignPeakCurrentMode},
                                "Only for single-loop, double-loop and peak current mode designs");
        state.enabled = state.why.IsEmpty();
        return true;
    case kCmdModifyCompleteDesign:
        state.enabled = IsCompleteDesignCase();
        // Follows the tests of IsCompleteDesignCase from the most general to the most particular.
        // The last text covers what is left when the design is done and its data are still fresh:
        // a converter of another type, a sensor that is not type 18 or a compensator that is not
        // type 4.
        state.why = m_completeDesignDone != 1 ? "Only for a design made by Predefined topologies > Complete design..."
                    : m_completeDesignFresh == 0
                        ? "The complete design's data were left for Modify data or a sweep: Modify data (1) no longer applies"
                        : "Only while the complete design keeps its converter, voltage divider and Type 3 compensator";
        return true;
    case kCmdExportFpga:
        // Either route to a digital compensator will do: one running as its digital version, or
        // one of the types 56, 57 and 87, which need no switch.
        state.enabled = type == kDesignSingleLoop && Loaded(outer.m_compensator) &&
                        (Digital(outer.m_compensator) || OneOf(outerCompensator, {56, 57, 87}));
        state.why = type != kDesignSingleLoop ? "Only for a single-loop design"
                    : !Loaded(outer.m_compensator)
                        ? CString(kNeedsDesign)
                        : CString("Needs a digital compensator, or Design > Digital control on");
        return true;
    case kCmdSweepSourceCode:
        // The sweep edits an equation text: the equation plants' or the equation sensor's.
        state.enabled = type == kDesignSingleLoop && ((outerPlant && OneOf(plant->m_type, {16, 26, 27})) ||
                                                      (Loaded(outer.m_sensor) && outer.m_sensor.m_type == 85));
        state.why = type == kDesignSingleLoop ? "Needs a plant or a sensor given by an equation: its variables are swept"
                                              : "Only for a single-loop design whose plant or sensor is an equation";
        return true;
    case kCmdWaveformsWindow: {
        // Uses the plant of the loop on screen, unlike the waveform export and copy rules, which
        // go by the design type and the single-loop plant.
        const CPlant* p = active ? active->GetPlant() : nullptr;
        // Type 0 is treated as no plant; the other types are the ones IsTableOrEquationPlant
        // lists. The reason below separates the two cases in the same way.
        state.enabled = p && !OneOf(p->m_type, {0, 16, 26, 27, 2, 38});
        state.check = Tick(m_waveformsShown);
        state.why = !p || p->m_type == 0 ? CString(kNeedsDesign)
                                         : CString("Not for a plant given by an equation, a table or a file: it has no waveforms");
        return true;
    }
    // The state stays as it was reset at the top, and false tells GetCommandState that the
    // document has no rule, so that OnUpdateCommand passes the item on.
    default: return false;
    }
}
