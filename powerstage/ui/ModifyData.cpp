/*
 * Builds the dialog's window from a template, fills it from the document's complete-design record
 * and handles its layout, tabs and closing. OnInitDialog copies the record into the members and
 * the data exchange carries the texts to the edits. The chosen tab and layout go straight back
 * into the record's options, so the next opening starts from them. Typed values stay in the edits
 * here: closing through OnCancel stores only the repeat flag, and the record takes them in
 * OnRecalculate. The base OnInitDialog has to run before the rest of the opening, because it
 * attaches the control members used there.
 */
#include "powerstage/ui/ModifyData.h"

#include "document/MethodPanel.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"

#include <algorithm>

using namespace modify_data;

namespace {

using D = CModifyData;

// The values, parts and buttons stand in a column at the left, 112 dialog units (168 pixels) wide:
// what the narrow layout's window shows. Each part's name has an edit of the column's width on a
// row of its own, under its label and its "..." button, so that the longest names of the
// zurorezor ("Ultrafast_600V_30A_60ns", "NMOS_600V_20.7A_190mR") show whole. The tabs and their
// page fill the rest, the page from (192, 39) to (822, 615) pixels, where the drawings of the two
// drawn tabs land.
const dv::DialogTemplate kTemplate = {
    IDD,
    "Modify Data",
    0, 0, 556, 417,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::GROUPBOX(" Vin (V)  ", IDC_STATIC, 4, 2, 112, 64),
        dv::rc::LTEXT("min", IDC_STATIC, 10, 14, 30, 8),
        dv::rc::EDITTEXT(IDC_VIN_MIN, 40, 12, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("ctrl", IDC_STATIC, 10, 27, 30, 8),
        dv::rc::EDITTEXT(IDC_VIN_CTRL, 40, 25, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("losses", IDC_STATIC, 10, 40, 30, 8),
        dv::rc::EDITTEXT(IDC_VIN_LOSS, 40, 38, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("max", IDC_STATIC, 10, 53, 30, 8),
        dv::rc::EDITTEXT(IDC_VIN_MAX, 40, 51, 72, 11, ES_AUTOHSCROLL),
        dv::rc::GROUPBOX(" Vo (V) ", IDC_STATIC, 4, 68, 112, 38),
        dv::rc::LTEXT("ctrl", IDC_STATIC, 10, 80, 30, 8),
        dv::rc::EDITTEXT(IDC_VO_CTRL, 40, 78, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("rip (%)", IDC_STATIC, 10, 93, 30, 8),
        dv::rc::EDITTEXT(IDC_VO_RIP, 40, 91, 72, 11, ES_AUTOHSCROLL),
        dv::rc::GROUPBOX(" Po (W)", IDC_STATIC, 4, 108, 112, 64),
        dv::rc::LTEXT("min", IDC_STATIC, 10, 120, 30, 8),
        dv::rc::EDITTEXT(IDC_PO_MIN, 40, 118, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("ctrl", IDC_STATIC, 10, 133, 30, 8),
        dv::rc::EDITTEXT(IDC_PO_CTRL, 40, 131, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("losses", IDC_STATIC, 10, 146, 30, 8),
        dv::rc::EDITTEXT(IDC_PO_LOSS, 40, 144, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("max", IDC_STATIC, 10, 159, 30, 8),
        dv::rc::EDITTEXT(IDC_PO_MAX, 40, 157, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Mosfet", IDC_STATIC, 5, 178, 60, 8),
        dv::rc::PUSHBUTTON("...", IDC_BROWSE_MOSFET, 105, 176, 11, 11),
        dv::rc::EDITTEXT(IDC_MOSFET, 4, 188, 112, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Diode", IDC_STATIC, 5, 203, 60, 8),
        dv::rc::PUSHBUTTON("...", IDC_BROWSE_DIODE, 105, 201, 11, 11),
        dv::rc::EDITTEXT(IDC_DIODE, 4, 213, 112, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Capacitor", IDC_STATIC, 5, 228, 60, 8),
        dv::rc::PUSHBUTTON("...", IDC_BROWSE_CAPACITOR, 105, 226, 11, 11),
        dv::rc::EDITTEXT(IDC_CAPACITOR, 4, 238, 112, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("L (H)", IDC_STATIC, 6, 254, 30, 8),
        dv::rc::EDITTEXT(IDC_L, 40, 252, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("C (F)", IDC_STATIC, 6, 267, 30, 8),
        dv::rc::EDITTEXT(IDC_C, 40, 265, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("fsw (Hz)", IDC_STATIC, 6, 280, 34, 8),
        dv::rc::EDITTEXT(IDC_FSW, 40, 278, 72, 11, ES_AUTOHSCROLL),
        dv::rc::LTEXT("# cap", IDC_CAP_COUNT_LABEL, 6, 293, 30, 8),
        dv::rc::EDITTEXT(IDC_CAP_COUNT, 40, 291, 72, 11, ES_AUTOHSCROLL),
        dv::rc::PUSHBUTTON("Get best mosfet", IDC_BEST_MOSFET, 4, 306, 112, 14),
        dv::rc::PUSHBUTTON("Get best diode", IDC_BEST_DIODE, 4, 323, 112, 14),
        dv::rc::PUSHBUTTON("New specifications", IDC_NEW_SPECIFICATIONS, 4, 340, 112, 14),
        dv::rc::PUSHBUTTON("Recalculate", IDC_RECALCULATE, 4, 357, 112, 14),
        dv::rc::PUSHBUTTON("Exit", IDCANCEL, 4, 374, 54, 14),
        dv::rc::PUSHBUTTON("Help", IDC_HELP_BUTTON, 62, 374, 54, 14),
        dv::rc::AUTOCHECKBOX("u..", IDC_USING, 4, 392, 90, 10),
        dv::rc::PUSHBUTTON("<>", IDC_TOGGLE_LAYOUT, 98, 390, 18, 12),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 4, 404, 45, 12),
        dv::rc::CONTROL("", IDC_TAB, WC_TABCONTROL, WS_TABSTOP, 128, 6, 336, 16),
        dv::rc::CONTROL("", IDC_RICH_EDIT, "RichEdit20A",
                        ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 128, 24,
                        420, 354),
    },
};
// The constructor hands CDialog nothing but IDD, so the template has to be registered for that id
// to lead to it.
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// The narrow layout's window: the column of values and parts with its margins and the frame.
constexpr int kNarrowWidth = 182;

// The order must follow the Tab enumeration: the index here becomes the tab's index, and m_nTab is
// compared with kDigitalCompensator to tell drawn tabs from text tabs. A tab added to the
// enumeration without a name here would leave a null pointer at the end.
constexpr const char* kTabNames[CModifyData::kTabCount] = {"Schematic", "Efficiency", "Digital compensator",
                                                          "Part list"};

} // namespace

// Exit and the check box need no entry in the map below: Exit carries IDCANCEL, which the dialog
// base routes to OnCancel, and the box is read there when the dialog closes.
IMPLEMENT_DYNAMIC(CModifyData, CDialog)

BEGIN_MESSAGE_MAP(CModifyData, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_TOGGLE_LAYOUT, &CModifyData::OnToggleLayout)
    ON_BN_CLICKED(IDC_BROWSE_MOSFET, &CModifyData::OnBrowseMosfet)
    ON_BN_CLICKED(IDC_BROWSE_DIODE, &CModifyData::OnBrowseDiode)
    ON_BN_CLICKED(IDC_BROWSE_CAPACITOR, &CModifyData::OnBrowseCapacitor)
    ON_BN_CLICKED(IDC_RECALCULATE, &CModifyData::OnRecalculate)
    ON_BN_CLICKED(IDC_BEST_MOSFET, &CModifyData::OnBestMosfet)
    ON_BN_CLICKED(IDC_BEST_DIODE, &CModifyData::OnBestDiode)
    ON_BN_CLICKED(IDC_NEW_SPECIFICATIONS, &CModifyData::OnNewSpecifications)
    ON_BN_CLICKED(IDC_HELP_BUTTON, &CModifyData::OnHelpButton)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CModifyData::OnTabChange)
END_MESSAGE_MAP()

CModifyData::CModifyData(CCtrolDoc* doc, CWnd* parent) : CDialog(IDD, parent), m_pDoc(doc) {}

// Moves all the edits at once, in the direction given to UpdateData: TRUE reads the window into
// the members, FALSE writes the members to the window. A handler that changes one text must
// therefore read first, or its write puts older texts over what was typed elsewhere.
void CModifyData::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TAB, m_TabCtrl);
    DDX_Control(dx, IDC_RICH_EDIT, m_RichEdit);
    DDX_Control(dx, IDC_USING, m_UsingCheck);
    // One index serves kValueEdits, m_texts and m_values, so the three must keep the same order.
    // The values travel as text and become numbers only in ParseValues, which can name the edit to
    // mend.
    for (int i = 0; i < kValueCount; ++i) DDX_Text(dx, kValueEdits[i], m_texts[i]);
    DDX_Text(dx, IDC_MOSFET, m_strMosfet);
    DDX_Text(dx, IDC_DIODE, m_strDiode);
    DDX_Text(dx, IDC_CAPACITOR, m_strCapacitor);
    DDX_Text(dx, IDC_CAP_COUNT, m_strCapCount);
}

void CModifyData::Show(int id, bool shown)
{
    // An id without a control is passed over.
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

BOOL CModifyData::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The person tunes the loop on the method panel and its map beside these data.
    if (CMethodPanel* panel = m_pDoc->GetMethodPanel()) panel->LendToDialog(*this);
    CompleteDesignResults& record = m_pDoc->m_completeDesignResults;
    m_xOrg = kOriginX;
    m_yOrg = kOriginY;
    // Taken before the layout can change: OnToggleLayout gets the full width and height back from
    // this rectangle, and a narrow one stored here would leave nothing to grow back to.
    GetWindowRect(&m_rcFull);
    // Every change goes through a part button, which recalculates; the layout stays as remembered.
    for (int id : {int(IDC_TOGGLE_LAYOUT), int(IDC_USING), int(IDC_BROWSE_CAPACITOR), int(IDC_RECALCULATE)})
        Show(id, false);
    // m_bFullLayout starts at 1, so a single call turns the new window into the narrow strip;
    // options[2] is 1 for narrow and 0 for full.
    if (record.options[2] == 1) OnToggleLayout();

    for (int i = 0; i < kTabCount; ++i) m_TabCtrl.InsertItem(i, kTabNames[i]);
    m_TabCtrl.SetPadding(CSize(6, 3));
    // A remembered index outside the tabs is brought to the nearest one: 7 gives 3, -1 gives 0.
    m_nTab = std::clamp(record.options[0], 0, kTabCount - 1);
    m_TabCtrl.SetCurSel(m_nTab);

    // A copy, so the efficiency tab keeps showing these losses whatever is calculated into the
    // document's record while the dialog is open.
    m_Losses = m_pDoc->m_outerRecord.m_losses;

    // The record splits the thirteen values into ten and three: i = 9 reads values[9], i = 12
    // reads moreValues[2]. OnRecalculate writes them back with the same split.
    for (int i = 0; i < kValueCount; ++i) m_values[i] = i < 10 ? record.values[i] : record.moreValues[i - 10];
    m_texts = ValueTexts(m_values);
    m_strMosfet = record.mosfetName;
    m_strDiode = record.diodeName;
    m_strCapacitor = record.thirdPartName;
    m_strCapCount.Format("%d", record.options[1]);
    // The base call has already exchanged the texts while they were empty, so they are sent to the
    // edits again now that they are filled.
    UpdateData(FALSE);

    // The hidden capacitor count still takes part in the data exchange, so OnRecalculate stores
    // the number loaded above from options[1].
    for (int id : {int(IDOK), int(IDC_CAP_COUNT_LABEL), int(IDC_CAP_COUNT)}) Show(id, false);
    m_bNewDesign = 0;
    m_bUsing = m_pDoc->m_completeDesignRepeat;
    m_UsingCheck.SetCheck(m_bUsing == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_RichEdit.ShowWindow(m_nTab >= kDigitalCompensator ? SW_SHOW : SW_HIDE);
    if (m_nTab >= kDigitalCompensator) FillRichEdit();
    return TRUE;
}

void CModifyData::OnToggleLayout()
{
    CompleteDesignResults& record = m_pDoc->m_completeDesignResults;
    const CRect work = dv::Screen().WorkArea();
    if (m_bFullLayout) {
        // A strip at the right edge of the screen, the values and buttons only.
        SetWindowText("M.Data");
        // On a work area 1920 wide and 1040 high starting at (0, 0), the strip stands at x = 1738,
        // y = 1 and is 1038 high.
        MoveWindow(work.right - kNarrowWidth, work.top + 1, kNarrowWidth, work.Height() - 2);
        SetDlgItemText(IDC_TOGGLE_LAYOUT, "<");
        SetDlgItemText(IDC_USING, "using...");
        record.options[2] = 1;
        m_bFullLayout = 0;
    } else {
        SetWindowText("Modify Data");
        const int w = m_rcFull.Width(), h = m_rcFull.Height();
        // Centred in the work area: a window 842 wide on 1920 starts at (1920 - 842) / 2 = 539.
        MoveWindow(work.left + (work.Width() - w) / 2, work.top + (work.Height() - h) / 2, w, h);
        SetDlgItemText(IDC_TOGGLE_LAYOUT, ">");
        SetDlgItemText(IDC_USING, "using these values");
        record.options[2] = 0;
        m_bFullLayout = 1;
    }
}

void CModifyData::OnNewSpecifications()
{
    m_bUsing = 0;
    m_pDoc->m_completeDesignRepeat = 0;
    // The box must be cleared before OnCancel, which reads it and overwrites both m_bUsing and the
    // document's flag; a box left ticked would undo the two zeros above.
    m_UsingCheck.SetCheck(BST_UNCHECKED);
    m_bNewDesign = 1;
    OnCancel();
}

void CModifyData::OnCancel()
{
    m_bUsing = m_UsingCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    m_pDoc->m_completeDesignRepeat = m_bUsing;
    // New specifications and a recalculation end here too, with the same IDCANCEL, so m_bNewDesign
    // and not the dialog's result tells them from a plain exit.
    EndDialog(IDCANCEL);
}

void CModifyData::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CModifyData::OnTabChange(NMHDR*, LRESULT* result)
{
    // GetCurSel gives -1 when no tab is selected, which becomes the first tab.
    m_nTab = std::clamp(m_TabCtrl.GetCurSel(), 0, kTabCount - 1);
    m_pDoc->m_completeDesignResults.options[0] = m_nTab;
    m_RichEdit.ShowWindow(m_nTab >= kDigitalCompensator ? SW_SHOW : SW_HIDE);
    Invalidate();
    // Paints at once, after the rich edit has been shown or hidden, so that a drawn tab is not
    // covered by the text of the one before.
    UpdateWindow();
    if (m_nTab >= kDigitalCompensator) FillRichEdit();
    if (result) *result = 0;
}
