#pragma once
// CgetValue: a small modal dialog that asks for one number in engineering notation and refuses
// it until it lies between a minimum and a maximum. The caller sets the bounds, the label, the
// caption and the starting text, runs DoModal and, after IDOK, parses m_value again with
// ElectToNumb.
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

class CgetValue : public CDialog {
    DECLARE_DYNAMIC(CgetValue)
public:
    enum { IDD = 275 };
    // Controls of the template.
    enum { IDC_VALUE_EDIT = 1494, IDC_VALUE_LABEL = 1495 };

    explicit CgetValue(CWnd* parent = nullptr);

    double m_min = 0.0;  // smallest value accepted (the bound itself is accepted)
    double m_max = 0.0;  // largest value accepted
    CString m_label;     // shown above the edit
    CString m_caption;   // window title
    CString m_value;     // the starting text going in, the accepted text coming out

private:
    double m_number = 0.0; // the value of the text, read with it

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Keeps the dialog open, with a message, until the text is a number within the bounds.
    void OnOK() override;
    DECLARE_MESSAGE_MAP()
};
