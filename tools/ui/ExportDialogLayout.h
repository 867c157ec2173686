#pragma once
// The templates of the frequency-band export dialogs, which share their controls; the
// transfer-function export adds the row that chooses the function.
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

namespace export_layout {

inline constexpr int kFunctionText = 1793;
inline constexpr int kSelectButton = 2061;

inline dv::DialogTemplate FrequencyTemplate(UINT id, bool withFunction)
{
    using namespace dv::rc;
    const int top = withFunction ? 34 : 0;
    dv::DialogTemplate t = {
        id, "Exporting transfer function...", 0, 0, 262, 172 + top,
        DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
        {}};
    auto& c = t.controls;
    if (withFunction) {
        c.push_back(GROUPBOX("Transfer function to export", IDC_STATIC, 7, 4, 248, 28));
        c.push_back(EDITTEXT(kFunctionText, 14, 14, 180, 14, ES_AUTOHSCROLL | ES_READONLY));
        c.push_back(PUSHBUTTON("Select", kSelectButton, 200, 14, 50, 14));
    }
    c.push_back(GROUPBOX("File header", IDC_STATIC, 7, 4 + top, 248, 28));
    c.push_back(EDITTEXT(1402, 14, 14 + top, 74, 14, ES_AUTOHSCROLL | ES_READONLY));
    c.push_back(EDITTEXT(1403, 94, 14 + top, 74, 14, ES_AUTOHSCROLL | ES_READONLY));
    c.push_back(EDITTEXT(1404, 174, 14 + top, 74, 14, ES_AUTOHSCROLL | ES_READONLY));
    c.push_back(LTEXT("Minimum frequency", IDC_STATIC, 14, 40 + top, 70, 8));
    c.push_back(LTEXT("", 1399, 90, 40 + top, 70, 8));
    c.push_back(EDITTEXT(1397, 164, 38 + top, 60, 14, ES_AUTOHSCROLL));
    c.push_back(LTEXT("Maximum frequency", IDC_STATIC, 14, 58 + top, 70, 8));
    c.push_back(LTEXT("", 1400, 90, 58 + top, 70, 8));
    c.push_back(EDITTEXT(1398, 164, 56 + top, 60, 14, ES_AUTOHSCROLL));
    c.push_back(LTEXT("Number of points", IDC_STATIC, 14, 76 + top, 70, 8));
    c.push_back(EDITTEXT(1395, 164, 74 + top, 60, 14, ES_AUTOHSCROLL));
    c.push_back(AUTORADIOBUTTON("logarithmic scale in the frequency axis", 1394, 14, 94 + top, 200, 10,
                                WS_GROUP | WS_TABSTOP));
    c.push_back(AUTORADIOBUTTON("normal scale in the frequency axis", 1396, 14, 106 + top, 200, 10));
    c.push_back(LTEXT("Data separated by", IDC_STATIC, 14, 124 + top, 70, 8));
    c.push_back(COMBOBOX(1401, 164, 122 + top, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL));
    c.push_back(DEFPUSHBUTTON("OK", IDOK, 14, 150 + top, 50, 14));
    c.push_back(PUSHBUTTON("Cancel", IDCANCEL, 74, 150 + top, 50, 14));
    c.push_back(PUSHBUTTON("Set &defaults", 1286, 134, 150 + top, 60, 14));
    c.push_back(PUSHBUTTON("Help", 9, 204, 150 + top, 50, 14));
    return t;
}

// The function menu below the Select button, 10 pixels right of its left edge. A choice moves the
// check mark from the function chosen before (noFunction: none) to the new one and answers it;
// a dismissed menu answers 0 and changes nothing.
inline int TrackFunctionMenu(CDialog& dialog, CMenu& menu, int current, int noFunction)
{
    CRect button;
    dialog.GetDlgItem(kSelectButton)->GetWindowRect(&button);
    const UINT chosen =
        static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, button.left + 10, button.bottom, &dialog));
    if (chosen == 0) return 0;
    if (current != noFunction) menu.CheckMenuItem(static_cast<UINT>(current), MF_BYCOMMAND | MF_UNCHECKED);
    menu.CheckMenuItem(chosen, MF_BYCOMMAND | MF_CHECKED);
    dialog.GetDlgItem(IDOK)->EnableWindow(TRUE);
    return static_cast<int>(chosen);
}

} // namespace export_layout
