// CInputDialog: construction, the generated controls, values, checks and commands. The grid and
// the sizing hooks are in InputDialogLayout.cpp.
#include "shell/dialogkit/InputDialog.h"

#include "blocks/ShowInputError.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "shell/dialogkit/ConfigureInputDlg.h"
#include "shell/dialogkit/PictureControls.h"

#include <algorithm>

namespace {

using namespace dv::rc;

// The block dialogs' template, 549 x 288 units. The guides give every generated row its size: a
// label of 95 x 8 units at 10, 23 (so rows lie 23 units apart), its edit box of 52 x 14 at 110, 20
// (wide enough for a value of five digits, its unit prefix and sign with room to spare: at 40 units
// "192.13 u" filled the box to its edge), and option rows 140 units wide. The picture fills the space above the rows; Help, Cancel and OK
// sit at the bottom right, 7 units from the edges, with the block dialogs' Sweep button (hidden
// until they show it) just left of Help.
const dv::DialogTemplate kEntityTemplate = {
    CInputDialog::IDD_ENTITY,
    "Entity",
    0, 0, 549, 288,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Shell Dlg",
    8,
    {
        CONTROL("", CInputDialog::IDC_PICTURE, "Static", SS_OWNERDRAW, 10, 10, 200, 80),
        LTEXT("", CInputDialog::IDC_FIXED_TOP, 10, 10, 200, 8).Not(WS_VISIBLE),
        RTEXT("Label", CInputDialog::IDC_LABEL_GUIDE, 10, 23, 95, 8).Not(WS_VISIBLE),
        EDITTEXT(CInputDialog::IDC_EDIT_GUIDE, 110, 20, 52, 14, ES_AUTOHSCROLL).Not(WS_VISIBLE),
        COMBOBOX(CInputDialog::IDC_OPTION_GUIDE, 10, 35, 140, 60, CBS_DROPDOWNLIST | WS_VSCROLL).Not(WS_VISIBLE),
        PUSHBUTTON("&Sweep", CInputDialog::IDC_SWEEP, 340, 267, 40, 14).Not(WS_VISIBLE),
        PUSHBUTTON("&Help", IDHELP, 384, 267, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 438, 267, 50, 14),
        DEFPUSHBUTTON("&OK", IDOK, 492, 267, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kEntityTemplate)

// The arrangement menu. The first two captions are replaced by the counts when it is shown.
const dv::MenuTemplate kArrangementMenu = {
    CInputDialog::IDR_ARRANGEMENT_MENU,
    {
        POPUP("", {
                      MENUITEM("Fix &rows", CInputDialog::ID_FIX_ROWS),
                      MENUITEM("Fix &columns", CInputDialog::ID_FIX_COLUMNS),
                      MENUITEM("C&onfigure ...", CInputDialog::ID_CONFIGURE_INPUT),
                  }),
    },
};
const dv::MenuTemplateRegistrar kArrangementMenuRegistrar(kArrangementMenu);

} // namespace

IMPLEMENT_DYNAMIC(CInputDialog, CResizableDlg)

BEGIN_MESSAGE_MAP(CInputDialog, CResizableDlg)
    ON_WM_RBUTTONUP()
    ON_BN_CLICKED(IDHELP, &CInputDialog::OnHelpButton)
END_MESSAGE_MAP()

CInputDialog::CInputDialog(UINT templateId, CInputInterface* element)
    : CResizableDlg(templateId), m_element(element), m_bitmapPicture(std::make_unique<CBitmapPicture>()),
      m_metafilePicture(std::make_unique<CEMFPicture>())
{
}

// The generated controls and the pictures go with the dialog; a window still up goes first, so
// that no control object outlives its place in it.
CInputDialog::~CInputDialog()
{
    if (m_hWnd) DestroyWindow();
}

BOOL CInputDialog::OnInitDialog()
{
    CResizableDlg::OnInitDialog();
    CreateGeneratedControls();
    Refresh();
    m_menu.LoadMenu(IDR_ARRANGEMENT_MENU);
    return TRUE;
}

void CInputDialog::CreateGeneratedControls()
{
    m_labelGuide = GetDlgItem(IDC_LABEL_GUIDE);
    m_editGuide = GetDlgItem(IDC_EDIT_GUIDE);
    m_labelGuideRect = ItemRect(IDC_LABEL_GUIDE);
    m_editGuideRect = ItemRect(IDC_EDIT_GUIDE);
    CFont* font = m_labelGuide ? m_labelGuide->GetFont() : GetFont();
    const CRect labelRect = m_labelGuideRect, editRect = m_editGuideRect;
    auto give = [font](CWnd& control) {
        if (font) control.SetFont(font, FALSE);
    };

    const size_t n = m_element ? m_element->GetAllValuePtrs().size() : 0;
    int id = kFirstGeneratedId;
    for (size_t i = 0; i < n; ++i) {
        auto label = std::make_unique<CStatic>();
        label->CreateEx(0, "Static", "", WS_CHILD | SS_RIGHT, labelRect, this, id++);
        give(*label);
        auto edit = std::make_unique<CEdit>();
        edit->CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, editRect, this, id++);
        give(*edit);
        m_labels.push_back(std::move(label));
        m_edits.push_back(std::move(edit));
    }
    m_valueTexts.assign(n, CString());

    if (!m_element) return;
    const CRect optionRect = ItemRect(IDC_OPTION_GUIDE);
    for (const auto& [key, option] : m_element->GetComboOptions()) {
        auto label = std::make_unique<CStatic>();
        label->CreateEx(0, "Static", option.label, WS_CHILD | SS_LEFT, optionRect, this, id++);
        give(*label);
        auto list = std::make_unique<CComboBox>();
        CRect open = optionRect;
        open.bottom = open.top + 5 * optionRect.Height();
        list->CreateEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, open,
                       this, id++);
        give(*list);
        for (const CString& choice : option.choices) list->AddString(choice);
        m_optionLabels[key] = std::move(label);
        m_optionLists[key] = std::move(list);
    }
    for (const auto& [key, text] : m_element->GetCheckOptions()) {
        auto box = std::make_unique<CButton>();
        box->CreateEx(0, "Button", text, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, labelRect, this, id++);
        give(*box);
        m_checkBoxes[key] = std::move(box);
    }
}

CWnd* CInputDialog::CurrentPicture() const
{
    return m_metafileMode ? static_cast<CWnd*>(m_metafilePicture.get()) : static_cast<CWnd*>(m_bitmapPicture.get());
}

void CInputDialog::DoDataExchange(CDataExchange* dx)
{
    CResizableDlg::DoDataExchange(dx);
    if (GetDlgItem(IDC_PICTURE)) DDX_Control(dx, IDC_PICTURE, *CurrentPicture());
    for (size_t i = 0; i < m_edits.size() && i < m_valueTexts.size(); ++i)
        DDX_Text(dx, m_edits[i]->GetDlgCtrlID(), m_valueTexts[i]);
}

void CInputDialog::LoadValues()
{
    const ShowingValues showing(m_showingValues);
    m_values = m_element ? m_element->GetInputValues() : std::vector<double>();
    for (size_t i = 0; i < m_values.size() && i < m_valueTexts.size(); ++i)
        m_valueTexts[i] = NumbToElect(m_values[i], true);
    UpdateData(FALSE);
}

bool CInputDialog::ReadValues()
{
    // Only the rows that have an edit box can be read (an element that shows more values than it
    // stores has no box for the rest). A disabled box shows a result of the element, not an
    // input: it keeps the value last loaded, whatever its text (an unstable loop's settling
    // time reads "inf", which would otherwise hold up every later OK).
    const size_t m = std::min(m_values.size(), m_valueTexts.size());
    std::pair<int, int> error{0, 0};
    for (size_t i = 0; i < m; ++i) {
        if (!IsInputEdit(i)) continue;
        double value = 0.0;
        if (!ElectToNumb(m_valueTexts[i], value)) {
            error = {1, static_cast<int>(i)};
            break;
        }
        m_values[i] = value;
    }
    if (error.first == 0) {
        for (size_t i = 0; i < m; ++i) {
            if (m_values[i] < 0 && m_edits[i]->IsWindowEnabled()) {
                error = {2, static_cast<int>(i)};
                break;
            }
        }
    }
    if (error.first == 0) return true;
    ShowInputError(&error, InputName(error.second));
    FocusEdit(error.second);
    return false;
}

bool CInputDialog::IsInputEdit(size_t index) const
{
    if (index >= m_edits.size() || !m_edits[index]) return true;
    const CEdit& edit = *m_edits[index];
    return !edit.m_hWnd || edit.IsWindowEnabled();
}

bool CInputDialog::CheckInput(CInputInterface* element)
{
    if (!element) return false;
    const std::pair<int, int> result = element->CheckInputs();
    if (result.first == 0) return true;
    ShowInputError(&result, InputName(result.second));
    FocusEdit(result.second);
    return false;
}

CString CInputDialog::InputName(int index) const
{
    CString name;
    if (index >= 0 && index < static_cast<int>(m_labels.size()) && m_labels[index]->m_hWnd)
        m_labels[index]->GetWindowText(name);
    return name;
}

CString CInputDialog::InputText(int index) const
{
    return index >= 0 && index < static_cast<int>(m_valueTexts.size()) ? m_valueTexts[index] : CString();
}

void CInputDialog::FocusEdit(int index)
{
    if (index >= 0 && index < static_cast<int>(m_edits.size()) && m_edits[index]->m_hWnd) m_edits[index]->SetFocus();
}

void CInputDialog::SetPicture(UINT id)
{
    if (m_metafileMode) m_metafilePicture->SetPicture(id);
    else m_bitmapPicture->SetBitmap(id);
    if (CWnd* picture = CurrentPicture(); picture->m_hWnd) picture->Invalidate(TRUE);
}

void CInputDialog::Refresh()
{
    const ShowingValues showing(m_showingValues);
    UpdatePicture();
    ArrangeControls();
    LoadValues();

    const std::map<int, int> selections = m_element ? m_element->GetComboSelections() : std::map<int, int>();
    for (auto& [key, list] : m_optionLists) {
        const auto found = selections.find(key);
        const int s = found == selections.end() ? 0 : found->second;
        list->SetCurSel(s < list->GetCount() ? s : GetFallbackSelection(list.get(), s));
    }
    UpdateData(FALSE);

    const std::map<int, bool> states = m_element ? m_element->GetCheckStates() : std::map<int, bool>();
    for (auto& [key, box] : m_checkBoxes) {
        const auto found = states.find(key);
        box->SetCheck(found != states.end() && found->second ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateData(FALSE);

    ApplyMinSize();
    LayoutArea(0, 0);
}

void CInputDialog::UpdatePicture() {}

void CInputDialog::OnInputEdited() {}

void CInputDialog::OnComboChanged(int) {}

int CInputDialog::GetFallbackSelection(CComboBox*, int selection) { return selection; }

void CInputDialog::OnCheckChanged(int) {}

void CInputDialog::OnHelpButton() {}

void CInputDialog::OnSpecialItem(int dx, int dy)
{
    const int buttons[] = {IDOK, IDCANCEL, IDHELP};
    for (int id : buttons)
        if (GetDlgItem(id)) MoveItem(id, dx, dy);
}

BOOL CInputDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == EN_CHANGE) {
        const auto edited = std::find_if(m_edits.begin(), m_edits.end(),
                                         [id](const auto& edit) { return edit->GetDlgCtrlID() == id; });
        if (edited != m_edits.end() && m_showingValues == 0) OnInputEdited();
    } else if (code == CBN_SELCHANGE) {
        for (auto& [key, list] : m_optionLists) {
            if (list->GetDlgCtrlID() != id) continue;
            OnInputEdited();
            UpdateData(TRUE);
            OnComboChanged(key);
            Refresh();
            break;
        }
    } else if (code == BN_CLICKED) {
        for (auto& [key, box] : m_checkBoxes) {
            if (box->GetDlgCtrlID() != id) continue;
            OnInputEdited();
            UpdateData(TRUE);
            OnCheckChanged(key);
            Refresh();
            break;
        }
    }
    return CResizableDlg::OnCommand(wParam, lParam);
}

void CInputDialog::OnRButtonUp(UINT flags, CPoint point)
{
    ShowLayoutMenu(point);
    CResizableDlg::OnRButtonUp(flags, point);
}

void CInputDialog::ShowLayoutMenu(CPoint point)
{
    if (m_fixedSize || !m_element || m_element->IsFixedLayout()) return;
    CMenu* popup = m_menu.GetSubMenu(0);
    if (!popup) return;
    CString rows, columns;
    // Each with its own underlined letter, as in the table.
    rows.Format("%s %d &rows", m_byRows ? "Showing" : "Show", m_rowCount);
    columns.Format("%s %d &columns", m_byRows ? "Show" : "Showing", m_columnCount);
    popup->ModifyMenu(ID_FIX_ROWS, MF_BYCOMMAND | MF_STRING, ID_FIX_ROWS, rows);
    popup->ModifyMenu(ID_FIX_COLUMNS, MF_BYCOMMAND | MF_STRING, ID_FIX_COLUMNS, columns);
    popup->CheckMenuItem(ID_FIX_ROWS, MF_BYCOMMAND | (m_byRows ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(ID_FIX_COLUMNS, MF_BYCOMMAND | (m_byRows ? MF_UNCHECKED : MF_CHECKED));

    ClientToScreen(&point);
    const UINT command = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (command == ID_FIX_ROWS || command == ID_FIX_COLUMNS) {
        // Either item flips the arrangement, the checked one too.
        m_byRows = !m_byRows;
        Refresh();
        Invalidate(FALSE);
    } else if (command == ID_CONFIGURE_INPUT) {
        CConfigureInputDlg dlg(this);
        dlg.m_rowCount = m_rowCount;
        dlg.m_columnCount = m_columnCount;
        dlg.m_arrangement = m_byRows ? 0 : 1;
        if (dlg.DoModal() == IDOK) {
            m_rowCount = dlg.m_rowCount;
            m_columnCount = dlg.m_columnCount;
            m_byRows = dlg.m_arrangement == 0;
            Refresh();
            Invalidate(FALSE);
        }
    }
}
