/*
 * Runs the dialog that picks one time curve of an element and the settings for writing it out as
 * columns. OnInitDialog builds the popup menu from the element's curve groups and fills the
 * controls from the public members, so the opener has to set those before DoModal. OnSelect takes
 * a curve from that menu through the shared helper, which also enables OK. OnOK copies the fields
 * back only once the check accepts them, so a cancelled run leaves m_values and m_separator as
 * they were.
 */
#include "tools/ui/ExportTempoFuncs.h"

#include "core/FunctionCatalog.h"
#include "core/GraphicInterface.h"
#include "libs/common/HelpTopics.h"
#include "tools/ui/ExportDialogLayout.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"

#include <algorithm>

namespace {

using namespace dv::rc;
using T = CExportTempoFuncs;
// IDC_SELECT has to stay equal to export_layout::kSelectButton (2061), because TrackFunctionMenu
// finds the button by that number to place the menu.
const dv::DialogTemplate kTemplate = {
    T::IDD, "Export temporal functions", 0, 0, 262, 166,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
    {
        GROUPBOX("Waveform to export", IDC_STATIC, 7, 4, 248, 28),
        EDITTEXT(T::IDC_FUNCTION, 14, 14, 180, 14, ES_AUTOHSCROLL | ES_READONLY),
        PUSHBUTTON("Select", T::IDC_SELECT, 200, 14, 50, 14),
        GROUPBOX("File header", IDC_STATIC, 7, 36, 248, 40),
        LTEXT("First column", IDC_STATIC, 14, 46, 80, 8),
        LTEXT("Second column", IDC_STATIC, 134, 46, 80, 8),
        EDITTEXT(T::IDC_TITLE1, 14, 56, 110, 14, ES_AUTOHSCROLL | ES_READONLY),
        EDITTEXT(T::IDC_TITLE2, 134, 56, 114, 14, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Number of points", IDC_STATIC, 14, 84, 80, 8),
        EDITTEXT(T::IDC_POINTS, 134, 82, 60, 14, ES_AUTOHSCROLL),
        LTEXT("Time shift (sec)", IDC_STATIC, 14, 102, 80, 8),
        EDITTEXT(T::IDC_SHIFT, 134, 100, 60, 14, ES_AUTOHSCROLL),
        LTEXT("Data separated by", IDC_STATIC, 14, 120, 80, 8),
        COMBOBOX(T::IDC_SEPARATOR, 134, 118, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
        DEFPUSHBUTTON("OK", IDOK, 14, 144, 50, 14),
        PUSHBUTTON("Cancel", IDCANCEL, 74, 144, 50, 14),
        PUSHBUTTON("Set defaults", T::IDC_DEFAULTS, 134, 144, 60, 14),
        PUSHBUTTON("Help", T::IDC_HELP_BUTTON, 204, 144, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CExportTempoFuncs, CDialog)

BEGIN_MESSAGE_MAP(CExportTempoFuncs, CDialog)
    ON_BN_CLICKED(IDC_SELECT, &CExportTempoFuncs::OnSelect)
    ON_BN_CLICKED(IDC_DEFAULTS, &CExportTempoFuncs::OnDefaults)
    ON_BN_CLICKED(IDC_HELP_BUTTON, &CExportTempoFuncs::OnHelpButton)
END_MESSAGE_MAP()

CExportTempoFuncs::CExportTempoFuncs(CGraphicInterface* element, CWnd* parent) : CDialog(IDD, parent), m_element(element)
{
}

BOOL CExportTempoFuncs::OnInitDialog()
{
    // The element's three groups of time curves, separated where a group is not empty.
    m_menu.CreatePopupMenu();
    // Without an element the menu stays empty.
    if (m_element) {
        bool any = false;
        for (const CurveMap& group : {m_element->GetStageGraphs1(), m_element->GetStageGraphs2(),
                                        m_element->GetStageGraphs3()}) {
            const std::vector<int> ids = FlattenCurveMap(group);
            if (ids.empty()) continue;
            // Added before a group, and only after an earlier one had entries: groups of 3, 0 and
            // 2 curves give three entries, one separator, two entries.
            if (any) m_menu.AppendMenu(MF_SEPARATOR);
            any = true;
            // The curve id serves as the command id, so the menu's answer is the curve itself.
            for (int id : ids)
                m_menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(id),
                                  GetFunctionSymbol(id) + "  -  " + GetFunctionCaption(id));
        }
    }
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_TITLE1, m_title1);
    SetDlgItemText(IDC_TITLE2, m_title2);
    SetDlgItemText(IDC_POINTS, m_values.pointsText);
    SetDlgItemText(IDC_SHIFT, m_values.shiftText);
    // Greyed fields still show their text, and OnOK still reads and checks it.
    GetDlgItem(IDC_POINTS)->EnableWindow(!m_fixedPoints);
    GetDlgItem(IDC_SHIFT)->EnableWindow(!m_fixedPoints);
    auto* separator = static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR));
    for (const char* s : {"tabs", "spaces", "commas"}) separator->AddString(s);
    // An index outside 0..2 falls back to row 0, tabs; 5 would otherwise leave the list without a
    // selection.
    separator->SetCurSel(m_separator >= 0 && m_separator <= 2 ? m_separator : 0);
    GetDlgItem(IDOK)->EnableWindow(m_functionId != kNoFunction);
    return TRUE;
}

void CExportTempoFuncs::OnSelect()
{
    // The old id must still be in m_functionId here, since the helper unchecks that entry.
    const int chosen = export_layout::TrackFunctionMenu(*this, m_menu, m_functionId, kNoFunction);
    if (chosen == 0) return;
    m_functionId = chosen;
    SetDlgItemText(IDC_FUNCTION, GetFunctionCaption(m_functionId));
    m_title2 = GetFunctionSymbol(m_functionId);
    SetDlgItemText(IDC_TITLE2, m_title2);
}

void CExportTempoFuncs::OnDefaults()
{
    // Touches the controls only; the members follow when OnOK accepts the input.
    SetDlgItemText(IDC_POINTS, "100");
    SetDlgItemText(IDC_SHIFT, "0.0");
    static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR))->SetCurSel(0);
}

void CExportTempoFuncs::OnOK()
{
    // Read into a local, so that refused input never reaches m_values.
    export_checks::TimeExport read;
    GetDlgItemText(IDC_POINTS, read.pointsText);
    GetDlgItemText(IDC_SHIFT, read.shiftText);
    const export_checks::Refusal refusal = export_checks::CheckTimeExport(read);
    if (!refusal.Accepted()) {
        AfxMessageBox(refusal.message, MB_OK);
        // Leaving before the base call keeps the dialog open for a correction.
        return;
    }
    m_values = read;
    // GetCurSel answers -1 when nothing is selected; that becomes 0, tabs.
    m_separator = std::max(0, static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR))->GetCurSel());
    CDialog::OnOK();
}

void CExportTempoFuncs::OnHelpButton() { OpenHelpTopic(92); }
