/*
 * Lets the user set the band, point count, spacing and separator of a frequency export.
 * CFrequencyExportDlg does all the work, and CEXtfs only supplies its own template id.
 * OnInitDialog shows m_band in the controls, and ReadBand checks the entries on OK. m_band changes
 * only when they are accepted.
 */
#include "tools/ui/EXtfs.h"

#include "libs/common/HelpTopics.h"
#include "libs/nimbrel/Nimbrel.h"
#include "tools/ui/ExportDialogLayout.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"

namespace {

const dv::DialogTemplate kTemplate = export_layout::FrequencyTemplate(CEXtfs::IDD, false);
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CFrequencyExportDlg, CDialog)
IMPLEMENT_DYNAMIC(CEXtfs, CFrequencyExportDlg)

BEGIN_MESSAGE_MAP(CFrequencyExportDlg, CDialog)
    ON_BN_CLICKED(IDC_DEFAULTS, &CFrequencyExportDlg::OnDefaults)
    ON_BN_CLICKED(IDC_HELP_BUTTON, &CFrequencyExportDlg::OnHelpButton)
END_MESSAGE_MAP()

CFrequencyExportDlg::CFrequencyExportDlg(UINT templateId, export_checks::FrequencyBand& band, CWnd* parent)
    : CDialog(templateId, parent), m_band(band)
{
}

CEXtfs::CEXtfs(export_checks::FrequencyBand& band, CWnd* parent) : CFrequencyExportDlg(IDD, band, parent) {}

BOOL CFrequencyExportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The opener's caption names the function; without one the template's title stays, so that
    // the window manager never falls back to the program's file name.
    if (!m_band.caption.IsEmpty()) SetWindowText(m_band.caption);
    SetDlgItemText(IDC_TITLE1, "Freq(Hz)");
    SetDlgItemText(IDC_TITLE2, "Abs(dB)");
    SetDlgItemText(IDC_TITLE3, "Phase(\xBA)");
    SetDlgItemText(IDC_LOWER_LABEL, m_band.LowerLabel());
    SetDlgItemText(IDC_UPPER_LABEL, m_band.UpperLabel());
    SetDlgItemText(IDC_MINIMUM, m_band.minimumText);
    SetDlgItemText(IDC_MAXIMUM, m_band.maximumText);
    SetDlgItemInt(IDC_POINTS, static_cast<UINT>(m_band.points));
    // CheckRadioButton clears every id between the two limits, so the pair must keep adjoining
    // ids. Any spacing other than 1 counts as logarithmic.
    CheckRadioButton(IDC_LOGARITHMIC, IDC_NORMAL, m_band.spacing == 1 ? IDC_NORMAL : IDC_LOGARITHMIC);
    auto* separator = static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR));
    for (const char* s : {"tabs", "spaces", "commas"}) separator->AddString(s);
    // A separator outside 0 to 2 selects the first entry; a stored 7, for example, becomes 0.
    separator->SetCurSel(m_band.separator >= 0 && m_band.separator <= 2 ? m_band.separator : 0);
    return TRUE;
}

bool CFrequencyExportDlg::ReadBand()
{
    // Works on a copy, so refused entries leave m_band as it was.
    export_checks::FrequencyBand read = m_band;
    // A count that is no whole number is refused by the points check.
    BOOL whole = FALSE;
    const int points = static_cast<int>(GetDlgItemInt(IDC_POINTS, &whole, TRUE));
    // An empty box leaves whole at FALSE and gives 0 points. A negative count is read as signed
    // and reaches the check unchanged.
    read.points = whole ? points : 0;
    GetDlgItemText(IDC_MINIMUM, read.minimumText);
    GetDlgItemText(IDC_MAXIMUM, read.maximumText);
    read.spacing = IsDlgButtonChecked(IDC_NORMAL) == BST_CHECKED ? 1 : 0;
    const export_checks::Refusal refusal = export_checks::CheckFrequencyBand(read);
    if (!refusal.Accepted()) {
        AfxMessageBox(refusal.message, MB_OK);
        if (CWnd* focus = GetDlgItem(refusal.focus)) focus->SetFocus();
        return false;
    }
    // Read only after the check has passed; no selection (-1) becomes 0.
    read.separator = static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR))->GetCurSel();
    if (read.separator < 0) read.separator = 0;
    m_band = read;
    return true;
}

void CFrequencyExportDlg::OnOK()
{
    // The base OnOK closes the dialog, so after a refusal it stays open with the focus on the
    // control the refusal named.
    if (ReadBand()) CDialog::OnOK();
}

// Resets the controls only. m_band keeps its values until OK, so Cancel still drops the defaults.
// The limits come from the numeric lower and upper, not from the texts entered last.
void CFrequencyExportDlg::OnDefaults()
{
    SetDlgItemText(IDC_MINIMUM, NumbToElect(m_band.lower));
    SetDlgItemText(IDC_MAXIMUM, NumbToElect(m_band.upper));
    SetDlgItemInt(IDC_POINTS, 100);
    CheckRadioButton(IDC_LOGARITHMIC, IDC_NORMAL, IDC_LOGARITHMIC);
    static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR))->SetCurSel(0);
}

void CFrequencyExportDlg::OnHelpButton() { OpenHelpTopic(94); }
