// The phase translations dialog: template 318, the three items of each combo and their reading.
#include "inputdlg/PhaseTranslations.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

// Three columns of label + drop-down list: G to CL at the left, Rz, Tz and CLz beside R, T and CL,
// Gvv to Gtiio at the right.
constexpr int kRowHeight = 18;
constexpr int kTop = 10;
constexpr int kLabelWidth = 38;
constexpr int kComboWidth = 44;
// Column of each function (0 left, 1 middle, 2 right) and its row.
constexpr int kColumn[CPhaseTranslations::kCount] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr int kRow[CPhaseTranslations::kCount] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 6, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kColumnX[3] = {7, 101, 195};

std::vector<dv::DialogControl> Controls()
{
    std::vector<dv::DialogControl> controls;
    for (int i = 0; i < CPhaseTranslations::kCount; ++i) {
        const int x = kColumnX[kColumn[i]];
        const int y = kTop + kRow[i] * kRowHeight;
        controls.push_back(LTEXT(CPhaseTranslations::kLabels[i], IDC_STATIC, x, y + 2, kLabelWidth, 8));
        controls.push_back(COMBOBOX(CPhaseTranslations::kComboIds[i], x + kLabelWidth + 2, y, kComboWidth, 60,
                                    CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    }
    controls.push_back(DEFPUSHBUTTON("OK", IDOK, 195, 180, 50, 14));
    controls.push_back(PUSHBUTTON("Cancel", IDCANCEL, 251, 180, 50, 14));
    return controls;
}

// The caption's degree sign is the single byte 0xBA of the program's 8-bit character set.
const dv::DialogTemplate kTemplate = {
    CPhaseTranslations::IDD,
    "+/- 360\xBA phase translations",
    0, 0, 308, 201,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    Controls(),
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

const char* const kItems[3] = {"-360", "0", "360"};

} // namespace

IMPLEMENT_DYNAMIC(CPhaseTranslations, CDialog)

BEGIN_MESSAGE_MAP(CPhaseTranslations, CDialog)
    ON_BN_CLICKED(IDOK, &CPhaseTranslations::OnOK)
END_MESSAGE_MAP()

CPhaseTranslations::CPhaseTranslations(CWnd* parent) : CDialog(IDD, parent) {}

double CPhaseTranslations::TranslationOfItem(int item)
{
    switch (item) {
    case 0: return -360;
    case 2: return 360;
    default: return 0;
    }
}

int CPhaseTranslations::ItemOfTranslation(double degrees)
{
    if (degrees == -360) return 0;
    if (degrees == 360) return 2;
    return 1;
}

void CPhaseTranslations::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kCount; ++i) DDX_Control(dx, kComboIds[i], m_combo[i]);
}

BOOL CPhaseTranslations::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kCount; ++i) {
        m_combo[i].ResetContent();
        for (const char* item : kItems) m_combo[i].AddString(item);
        m_combo[i].SetCurSel(ItemOfTranslation(m_translation[i]));
    }
    return TRUE;
}

void CPhaseTranslations::OnOK()
{
    for (int i = 0; i < kCount; ++i) m_translation[i] = TranslationOfItem(m_combo[i].GetCurSel());
    CDialog::OnOK();
}
