/*
 * Adds the choice of a transfer function to the frequency-band export, leaving the band to the
 * base class. OnInitDialog gathers the curves of all source elements into one popup menu, and
 * OnSelect keeps the id picked there, which the opener reads through GetFunctionId.
 */
#include "tools/ui/ExportTransferFunctions.h"

#include "core/FunctionCatalog.h"
#include "core/GraphicInterface.h"
#include "tools/ui/ExportDialogLayout.h"

namespace {

// The shared template numbers the function row itself (1793 and 2061), so IDC_FUNCTION and
// IDC_SELECT must keep those values.
const dv::DialogTemplate kTemplate = export_layout::FrequencyTemplate(CExportTransferFunctions::IDD, true);
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CExportTransferFunctions, CFrequencyExportDlg)

BEGIN_MESSAGE_MAP(CExportTransferFunctions, CFrequencyExportDlg)
    ON_BN_CLICKED(IDC_SELECT, &CExportTransferFunctions::OnSelect)
END_MESSAGE_MAP()

CExportTransferFunctions::CExportTransferFunctions(export_checks::FrequencyBand& band,
                                                   std::vector<CGraphicInterface*> sources, CWnd* parent)
    : CFrequencyExportDlg(IDD, band, parent), m_sources(std::move(sources))
{
}

BOOL CExportTransferFunctions::OnInitDialog()
{
    // Each element's curves, then after a separator its loop curves; a separator between
    // elements that offer curves. A curve the element cannot give is shown but not taken.
    m_menu.CreatePopupMenu();
    bool first = true;
    for (CGraphicInterface* source : m_sources) {
        // Null entries in the source list are allowed and skipped.
        if (!source) continue;
        const std::vector<int> curves = source->GetCurveIds();
        const std::vector<int> loop = source->GetLoopCurveIds();
        if (curves.empty() && loop.empty()) continue;
        if (!first) m_menu.AppendMenu(MF_SEPARATOR);
        first = false;
        auto add = [&](int id) {
            const CString text = GetFunctionSymbol(id) + "  -  " + GetFunctionCaption(id);
            m_menu.AppendMenu(MF_STRING | (source->HasCurves(id) ? 0u : static_cast<UINT>(MF_DISABLED)),
                              static_cast<UINT_PTR>(id), text);
        };
        for (int id : curves) add(id);
        if (!loop.empty() && !curves.empty()) m_menu.AppendMenu(MF_SEPARATOR);
        for (int id : loop) add(id);
    }
    CFrequencyExportDlg::OnInitDialog();
    // Set after the base initialisation so that this state stands; m_functionId has no setter, so
    // a new dialog starts without a function.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void CExportTransferFunctions::OnSelect()
{
    const int chosen = export_layout::TrackFunctionMenu(*this, m_menu, m_functionId, kNoFunction);
    // A dismissed menu keeps the earlier function and its text.
    if (chosen == 0) return;
    m_functionId = chosen;
    SetDlgItemText(IDC_FUNCTION, GetFunctionSymbol(m_functionId) + " - " + GetFunctionCaption(m_functionId));
}
