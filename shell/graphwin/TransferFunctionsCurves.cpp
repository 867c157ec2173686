// The transfer-functions window's external curves (imported frequency responses) and its record.
#include "shell/graphwin/TransferFunctionsDlg.h"

#include "core/GraphPresets.h"
#include "core/ReadTabla.h"
#include "libs/common/PathHelpers.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Services.h"

#include <cstdint>

namespace {
// A COLORREF holds blue, green and red from the high byte down, so this is 128, 0, 128: purple.
constexpr COLORREF kExternalColour = 0x800080;
constexpr int kExternalLineType = 21;
} // namespace

// External curves are taken to be the last ones of graph 0, so the index counts from where they
// begin: with 7 curves, 2 of them external, i = 0 gives 5 and i = 1 gives 6. An empty set or an i
// out of range gives -1, which the callers here turn into no change.
int CTransferFunctionsDlg::ExternalIndex(int i) const
{
    if (m_set.IsEmpty()) return -1;
    const int count = m_set.getNumFunctions24();
    if (i < 0 || i >= count) return -1;
    return m_set.getNumFunctions(0) - count + i;
}

void CTransferFunctionsDlg::SetExternalFunctionColor(int i, COLORREF colour)
{
    SetFunctionColor(ExternalIndex(i), colour);
}

void CTransferFunctionsDlg::SetExternalFunctionPen(int i, int lineType)
{
    SetFunctionPen(ExternalIndex(i), lineType);
}

void CTransferFunctionsDlg::DeleteExternalFunction(int i)
{
    // The index is worked out once, before the removals, because removing from graph 0 changes the
    // counts it comes from. Graph 1 must lose the curve at the same position.
    const int c = ExternalIndex(i);
    if (c < 0) return;
    m_set.RemoveFunction(0, c);
    if (!m_attenuationMode && m_set.getNumGraphics() > 1 && c < m_set.getNumFunctions(1)) m_set.RemoveFunction(1, c);
    UpdateGraphics();
}

void CTransferFunctionsDlg::SetFunctionColor(int i, COLORREF colour)
{
    if (m_set.IsEmpty() || i < 0 || i >= m_set.getNumFunctions(0)) return;
    m_set.setColor(0, i, colour);
    if (!m_attenuationMode && m_set.getNumGraphics() > 1 && i < m_set.getNumFunctions(1)) m_set.setColor(1, i, colour);
    UpdateGraphics();
}

void CTransferFunctionsDlg::SetFunctionPen(int i, int lineType)
{
    if (m_set.IsEmpty() || i < 0 || i >= m_set.getNumFunctions(0)) return;
    m_set.setTipoGraf(0, i, lineType);
    if (!m_attenuationMode && m_set.getNumGraphics() > 1 && i < m_set.getNumFunctions(1))
        m_set.setTipoGraf(1, i, lineType);
    UpdateGraphics();
}

void CTransferFunctionsDlg::ImportExternalFunction()
{
    CString path;
    if (!SelectFileToOpen("txt", "Txt files (*.txt)|*.txt||", "Adding external function...", path)) return;
    ImportExternalFile(path);
}

// Returns false before touching the set when the file cannot be read or the set is empty. Nothing
// is repainted here, so the caller must refresh the graphs.
bool CTransferFunctionsDlg::ImportExternalFile(const CString& path)
{
    CReadTabla table;
    if (!table.ReadCurveFile(path) || m_set.IsEmpty()) return false;
    const int i = AddFunctionExternal(GetFileTitleOfPath(path.c_str()), kExternalColour, kExternalLineType, 0, m_set);
    table.GetFreqMagnitude(*m_set.getXptr(0, i), *m_set.getYptr(0, i));
    if (!m_attenuationMode && m_set.getNumGraphics() > 1) table.GetFreqPhase(*m_set.getXptr(1, i), *m_set.getYptr(1, i));
    return true;
}

// After the base class's part comes one 9-byte record for each curve of graph 0: 1 byte for the
// button, 4 for the colour, 4 for the line type. No count is stored, so on loading the set must
// already hold the same curves in the same order as on saving.
void CTransferFunctionsDlg::Serialize(CArchive& ar)
{
    CConverterGraphicsDlg::Serialize(ar);
    if (m_set.IsEmpty()) return;
    const int curves = m_set.getNumFunctions(0);
    if (ar.IsStoring()) {
        for (int j = 0; j < curves; ++j) {
            const UINT command = CommandOfCurve(m_set.getFunctionId(0, j));
            const std::uint8_t checked = command && IsChecked(command) ? 1 : 0;
            const std::int32_t colour = static_cast<std::int32_t>(m_set.getColor(0, j));
            const std::int32_t lineType = m_set.getTipoGraf(0, j);
            ar.Write(&checked, 1);
            ar.Write(&colour, 4);
            ar.Write(&lineType, 4);
        }
        return;
    }
    // Loading may come before OnInitDialog has filled the map, and CommandOfCurve finds nothing in
    // an empty one.
    if (m_commands.empty()) FillCommandMap();
    for (int j = 0; j < curves; ++j) {
        std::uint8_t checked = 0;
        std::int32_t colour = 0, lineType = 0;
        ar.ReadExact(&checked, 1);
        ar.ReadExact(&colour, 4);
        ar.ReadExact(&lineType, 4);
        const UINT command = CommandOfCurve(m_set.getFunctionId(0, j));
        // A zero unchecks too, so that a window whose first curve the first refresh showed comes
        // back as it was saved.
        if (command && HasButton(command))
            m_toolBar.GetToolBarCtrl().CheckButton(static_cast<int>(command), checked != 0);
        m_set.setColor(0, j, static_cast<COLORREF>(colour));
        m_set.setTipoGraf(0, j, lineType);
        if (!m_attenuationMode && m_set.getNumGraphics() > 1 && j < m_set.getNumFunctions(1)) {
            m_set.setColor(1, j, static_cast<COLORREF>(colour));
            m_set.setTipoGraf(1, j, lineType);
        }
    }
    // Colours and line types are in the set by now, window or not. With a window, the rebuild
    // turns the restored button checks into curve visibility, which must happen before the graphs
    // are refreshed.
    if (!GetSafeHwnd()) return;
    RebuildToolBar();
    CConverterGraphicsDlg::RefreshGraphs();
}
