// The equation editor's model files (.tromod: the text and the external curves) and the curve
// style file that keeps the compiled curves' formats between models and runs.
#include "tools/ui/EquationEditorDlg.h"

#include "core/GraphPresets.h"
#include "libs/common/PathHelpers.h"
#include "libs/orvand/LoadFunciVectors.h"
#include "tools/EquationModelFile.h"

#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

namespace {

constexpr const char* kFilter = "Tromod files (*.tromod)|*.tromod||";

// False comes back only after the user has seen the reason, so callers can simply pass the result
// on without a message of their own.
bool WriteOrSay(const CString& path, const std::vector<std::uint8_t>& bytes)
{
    CString reason;
    if (dv::WriteFileSafely(path, bytes, &reason)) return true;
    CString message;
    message.Format("File\n%s\ncouldn't be saved: %s", path.c_str(), reason.c_str());
    AfxMessageBox(message, MB_OK);
    return false;
}

} // namespace

bool CEquationEditorDlg::ReadCurveStyles()
{
    std::vector<std::uint8_t> bytes;
    // A file that cannot be read returns here, before the colour and style vectors are handed to
    // the parser, so they keep what they hold.
    if (!tromod::ReadFileBytes(tromod::CurveStylePath(), bytes, 1u << 20)) return false;
    return tromod::ReadCurveStyles(bytes, m_funcColors, m_funcStyles);
}

bool CEquationEditorDlg::WriteCurveStyles()
{
    const CString path = tromod::CurveStylePath();
    // The folder has to exist before the write. Its creation isn't tested here; it is the write
    // below that reports a failure.
    dv::MakeFolders(dv::FolderOf(path));
    return WriteOrSay(path, tromod::WriteCurveStyles(m_funcColors, m_funcStyles));
}

bool CEquationEditorDlg::SaveModelFile(const CString& path)
{
    // External curve i is curve n + i of both graphs; its phase series takes the magnitude
    // graph's frequencies, as both graphs share them.
    std::vector<CFunci> magnitude, phase;
    for (int i = 0; i < m_numExternal; ++i) {
        const int c = m_numFunctions + i;
        // The body reads curve c from both graphs, so both counts are tested. With 2 compiled and
        // 3 external curves, c runs over 2, 3 and 4.
        if (c >= m_set.getNumFunctions(0) || c >= m_set.getNumFunctions(1)) break;
        for (int g = 0; g < 2; ++g) {
            CFunci series;
            series.setName(m_set.getName(0, c));
            series.setColor(m_set.getColor(0, c));
            series.setTipoGraf(m_set.getTipoGraf(0, c));
            LoadFunciVectors(&series, *m_set.getXptr(0, c), *m_set.getYptr(g, c));
            (g == 0 ? magnitude : phase).push_back(std::move(series));
        }
    }
    return WriteOrSay(path, tromod::WriteModelFile(m_code, magnitude, phase));
}

bool CEquationEditorDlg::OpenModelFile(const CString& path)
{
    std::vector<std::uint8_t> bytes;
    tromod::EquationModel model;
    // Both steps fill locals only, so a refused file leaves the text, curves and path of the
    // editor as they were.
    if (!tromod::ReadFileBytes(path, bytes) || !tromod::ReadModelFile(bytes, model)) {
        CString message;
        message.Format("File \n%s \n format isn't correct", path.c_str());
        AfxMessageBox(message, MB_OK);
        return false;
    }
    m_fileTag = model.tag;
    m_fileVersion = model.version;
    m_code = model.text;
    if (model.version > 1) {
        // The file's curves replace every curve; the compile below puts the compiled ones
        // back in front of them.
        m_set.RemoveAllFunctions();
        // With every curve removed, the external ones start at index 0 until the compile.
        // SaveModelFile finds them from these two counts, so the counts must follow the set.
        m_numFunctions = 0;
        m_numExternal = static_cast<int>(model.magnitude.size());
        for (size_t i = 0; i < model.magnitude.size(); ++i) {
            const CFunci& mag = model.magnitude[i];
            // Phase and magnitude are paired by index, so the loop relies on the model holding as
            // many phase series as magnitude series.
            const CFunci& ph = model.phase[i];
            const int c = AddFunctionEquation(mag.m_name, mag.m_color, mag.m_tipoGraf, 0, m_set);
            *m_set.getXptr(0, c) = mag.m_x;
            *m_set.getYptr(0, c) = mag.m_y;
            *m_set.getXptr(1, c) = ph.m_x;
            *m_set.getYptr(1, c) = ph.m_y;
        }
        for (int g = 0; g < 2; ++g) m_set.setAttribute(g, m_numExternal);
    }
    m_filePath = path;
    // UpdateData writes the code box, and its change notice must not count as typing. A counter,
    // unlike a flag, stays raised when such writes nest.
    m_settingCode++;
    UpdateData(FALSE);
    m_settingCode--;
    ZoomOff();
    // Only a text that evaluates reaches the working element. The file counts as opened either
    // way, as false is kept for a file that was refused.
    if (Evaluate()) ApplyToElement();
    UpdateGraphics();
    return true;
}

void CEquationEditorDlg::OnOpen()
{
    UpdateData(TRUE);
    CString path;
    if (!SelectFileToOpen("tromod", kFilter, "Opening module...", path)) return;
    OpenModelFile(path);
}

void CEquationEditorDlg::OnSave()
{
    UpdateData(TRUE);
    if (m_code.IsEmpty()) {
        AfxMessageBox("Nothing to save", MB_OK);
        return;
    }
    if (m_filePath.IsEmpty()) return OnSaveAs();
    if (SaveModelFile(m_filePath)) AfxMessageBox("Functions were successfully saved", MB_OK | MB_ICONINFORMATION);
}

void CEquationEditorDlg::OnSaveAs()
{
    UpdateData(TRUE);
    if (m_code.IsEmpty()) {
        AfxMessageBox("Nothing to save", MB_OK);
        return;
    }
    CString path;
    if (!SelectFileToSave("tromod", kFilter, "Saving module...", path)) return;
    // The path is taken over only after a successful write, so after a failure Save still goes to
    // the earlier file.
    if (!SaveModelFile(path)) return;
    m_filePath = path;
    UpdateData(FALSE);
}
