#pragma once
// Dialog data exchange: DoDataExchange lists one DDX_ call per control; UpdateData(FALSE)
// moves the members into the controls, UpdateData(TRUE) moves the controls into the members
// and checks them. A value that does not parse shows the class library's message, puts the
// focus on the control and makes UpdateData answer FALSE, so the dialog stays open.
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/ui/WinDefs.h"

class CWnd;

// Thrown by CDataExchange::Fail and caught by UpdateData.
class CUserException : public CException {
public:
    const char* what() const noexcept override { return "CUserException"; }
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control with that id (reported and failed when the dialog has none).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange: focus (and selection, for an edit) to the last prepared control.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// id is the first radio button of a group (the one with WS_GROUP); value is the index of the
// checked button in the group, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// The combo box text: the edit text, or the selected item of a drop-down list. Loading selects
// the first item that begins with the value (and writes the value into an editable box when no
// item does).
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_Slider(CDataExchange* dx, int id, int& position);
// Makes `control` the object of the dialog's control with that id (the first time only).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
