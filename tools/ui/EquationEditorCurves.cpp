// The equation editor's external curves (tables read for comparison, kept behind the compiled
// curves through every rebuild), the curve formats and the text export of the compiled curves.
#include "tools/ui/EquationEditorDlg.h"

#include "core/GraphPresets.h"
#include "core/ReadTabla.h"
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "tools/CurveTexts.h"
#include "tools/ui/FormatOfGraphs.h"

#include "platform/base/Services.h"

namespace {

constexpr const char* kTxtFilter = "Txt files (*.txt)|*.txt||";
constexpr const char* kNoGraphs = "No graphs are found.\nCompile your code and try again";
constexpr const char* kCannotExport = "Graph selected cannot be exported";

} // namespace

// Steps through seven colours and wraps: a counter of 6 returns the last one and leaves 0 for the
// next call.
COLORREF CEquationEditorDlg::NextExternalColor()
{
    const COLORREF colour = kExternalColors[static_cast<size_t>(m_externalColorCounter) % 7];
    m_externalColorCounter = (m_externalColorCounter + 1) % 7;
    return colour;
}

// A file that can't be read returns false before the set or the count is changed. Once read, the
// curve stays and the result is true even when the code doesn't compile.
bool CEquationEditorDlg::AddExternalFile(const CString& path, COLORREF color)
{
    CReadTabla table;
    if (!table.ReadCurveFile(path)) return false;
    // The count goes up before the rebuild, since BuildFunctions takes the last m_numExternal
    // curves of each graph as the external ones and would drop one of them with the old count.
    ++m_numExternal;
    const int c = AddFunctionEquation(GetFileTitleOfPath(path.c_str()), color, kExternalStyle, 0, m_set);
    table.GetFreqMagnitude(*m_set.getXptr(0, c), *m_set.getYptr(0, c));
    table.GetFreqPhase(*m_set.getXptr(1, c), *m_set.getYptr(1, c));
    for (int g = 0; g < 2; ++g) m_set.setAttribute(g, m_numExternal);
    // Compile again so that the compiled curves stand in front, as every build keeps them.
    ZoomOff();
    CString error;
    // CheckCode can fail before it reaches BuildFunctions and leave the former compiled curves in
    // the set, so the build with 0 clears them and keeps the external ones.
    if (!CheckCode(error)) {
        AfxMessageBox(error, MB_OK);
        CString ignored;
        BuildFunctions(0, ignored);
    }
    UpdateGraphics();
    return true;
}

void CEquationEditorDlg::OnAddExternalFunction()
{
    UpdateData(TRUE);
    // The colour is taken before the choice, so a cancelled choice uses one up too.
    const COLORREF colour = NextExternalColor();
    CString path;
    if (!SelectFileToOpen("txt", kTxtFilter, "Adding external function...", path)) return;
    AddExternalFile(path, colour);
}

void CEquationEditorDlg::SetCompiledFunctionFormats(const std::vector<COLORREF>& colors, const std::vector<int>& styles)
{
    for (int i = 0; i < m_numFunctions; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The loop stops at the first curve that either list or m_funcColors doesn't cover.
        // m_funcStyles needs no test of its own, as BuildFunctions resizes both members together.
        if (k >= colors.size() || k >= styles.size() || k >= m_funcColors.size()) break;
        // Kept in the members as well as in the set, because a build empties the set but only
        // resizes these vectors.
        m_funcColors[k] = colors[k];
        m_funcStyles[k] = styles[k];
        for (int g = 0; g < 2; ++g) {
            if (i >= m_set.getNumFunctions(g)) continue;
            m_set.setColor(g, i, colors[k]);
            m_set.setTipoGraf(g, i, styles[k]);
        }
    }
}

void CEquationEditorDlg::SetExternalFunctionFormats(const std::vector<COLORREF>& colors, const std::vector<int>& styles)
{
    for (int i = 0; i < m_numExternal; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (k >= colors.size() || k >= styles.size()) break;
        // External curves follow the compiled ones: with 2 compiled curves, external 0 is curve 2.
        // Their formats have no member vectors, so they last through a build only in the curve
        // data that BuildFunctions carries over.
        const int c = m_numFunctions + i;
        for (int g = 0; g < 2; ++g) {
            if (c >= m_set.getNumFunctions(g)) continue;
            m_set.setColor(g, c, colors[k]);
            m_set.setTipoGraf(g, c, styles[k]);
        }
    }
}

// The index counts external curves only: with 2 compiled curves, index 1 removes curve 3 from both
// graphs. The compiled curves are untouched, so no build is needed.
void CEquationEditorDlg::RemoveExternalFunction(int index)
{
    if (m_numExternal == 0 || index < 0 || index >= m_numExternal) return;
    --m_numExternal;
    const int c = m_numFunctions + index;
    for (int g = 0; g < 2; ++g) {
        if (c < m_set.getNumFunctions(g)) m_set.RemoveFunction(g, c);
        m_set.setAttribute(g, m_numExternal);
    }
    UpdateGraphics();
}

void CEquationEditorDlg::OnEditExternalFunctions()
{
    if (m_numExternal == 0) {
        AfxMessageBox("No external functions are found.", MB_OK);
        return;
    }
    std::vector<CString> names;
    std::vector<int> codes;
    std::vector<COLORREF> colours;
    for (int i = 0; i < m_numExternal; ++i) {
        const int c = m_numFunctions + i;
        names.push_back(m_set.getName(0, c));
        codes.push_back(m_set.getTipoGraf(0, c));
        colours.push_back(m_set.getColor(0, c));
    }
    CFormatOfGraphs dialog(this);
    dialog.m_external = true;
    // The vectors are declared before the dialog, so the pointers stay valid through DoModal.
    // Graph 0 is enough as the source, as SetExternalFunctionFormats gives both graphs the same
    // format.
    dialog.SetFunctions(m_numExternal, names.data(), codes.data(), colours.data());
    if (dialog.DoModal() == IDOK) UpdateGraphics();
}

void CEquationEditorDlg::OnEditCompiledFunctions()
{
    if (m_numFunctions == 0) {
        AfxMessageBox(kNoGraphs, MB_OK);
        return;
    }
    CFormatOfGraphs dialog(this);
    dialog.SetFunctions(m_numFunctions, m_funcNames.data(), m_funcStyles.data(), m_funcColors.data());
    if (dialog.DoModal() != IDOK) return;
    // BuildFunctions calls ReadCurveStyles each time it makes curves, so accepted formats are
    // written out before any later build.
    WriteCurveStyles();
    UpdateGraphics();
}

bool CEquationEditorDlg::GetFunctionText(int index, CString& text)
{
    if (m_points <= 0 || index < 0 || index >= m_numFunctions || index >= m_set.getNumFunctions(1)) return false;
    // BuildFunctions gives both graphs of a curve the same frequencies, so the X values of graph 0
    // serve the phase too.
    text = curvetext::FunctionText(
        {m_funcNames[static_cast<size_t>(index)], m_set.getXptr(0, index), m_set.getYptr(0, index), m_set.getYptr(1, index)});
    return true;
}

// Every curve takes the X values of curve 0, because one build samples all compiled curves at the
// same frequencies. With no compiled curve the list is empty.
void CEquationEditorDlg::GetAllFunctionsText(CString& text)
{
    std::vector<curvetext::BodeCurve> curves;
    for (int i = 0; i < m_numFunctions && i < m_set.getNumFunctions(1); ++i)
        curves.push_back({m_funcNames[static_cast<size_t>(i)], m_set.getXptr(0, 0), m_set.getYptr(0, i), m_set.getYptr(1, i)});
    text = curvetext::AllFunctionsText(curves);
}

// Returns false for a cancelled choice as well as for a failed write, so callers report success
// only on true.
bool CEquationEditorDlg::SaveText(const CString& text)
{
    CString path;
    if (!SelectFileToSave("txt", kTxtFilter, "Saving transfer function...", path)) return false;
    return CCtrolDoc::WriteExportText(path, text);
}

void CEquationEditorDlg::ExportFunction(int index)
{
    CString text;
    if (!GetFunctionText(index, text)) {
        AfxMessageBox(kCannotExport, MB_OK);
        return;
    }
    if (SaveText(text)) AfxMessageBox("Transfer function was successfully exported!", MB_OK | MB_ICONINFORMATION);
}

// Gives -1 on Cancel, which the range test in ExportFunctions answers with the cannot-export
// message.
int CEquationEditorDlg::PickExportFunction()
{
    CFormatOfGraphs dialog(this);
    dialog.m_selectionOnly = true;
    dialog.SetFunctions(m_numFunctions, m_funcNames.data(), m_funcStyles.data(), m_funcColors.data());
    return dialog.DoModal() == IDOK ? dialog.m_selected : -1;
}

void CEquationEditorDlg::ExportFunctions()
{
    if (m_numFunctions == 0) {
        AfxMessageBox(kNoGraphs, MB_OK);
        return;
    }
    if (m_numFunctions == 1) return ExportFunction(0);
    const int answer = AfxMessageBox("Do you wish to export all of the transfer functions, or only one of them?\nPress "
                                     "Yes to export all or Not to export only one.",
                                     MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
        CString text;
        GetAllFunctionsText(text);
        if (SaveText(text)) AfxMessageBox("Transfer functions were successfully exported!", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int picked = PickExportFunction();
    if (picked < 0 || picked >= m_numFunctions) {
        AfxMessageBox(kCannotExport, MB_OK);
        return;
    }
    ExportFunction(picked);
}

// Only an editor that allows several returns goes on to the choice of curves. External curves
// don't count: after a failed compilation m_numFunctions is 0 and the last message appears.
void CEquationEditorDlg::OnExport()
{
    if (m_multipleReturns) return ExportFunctions();
    if (m_points > 0 && m_numFunctions != 0) {
        CString text;
        GetFunctionText(0, text);
        if (SaveText(text)) AfxMessageBox("Transfer function was successfully exported!", MB_OK | MB_ICONINFORMATION);
        return;
    }
    AfxMessageBox("Nothing to export.\nCompile (generate transference function (Bode plot)) and try again.", MB_OK);
}
