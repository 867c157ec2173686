#pragma once
// CVrefVo: asks for the op-amp bias voltage when an unattenuated compensator regulates to a
// reference above the output voltage, so that the divider resistor goes to that supply rather
// than to ground.
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

class CBmpPixs;

class CVrefVo : public CDialog {
    DECLARE_DYNAMIC(CVrefVo)
public:
    enum { IDD = 274 };
    enum { IDC_MESSAGE = 1491, IDC_VCC = 1492 };

    explicit CVrefVo(CWnd* parent = nullptr);

    int m_position = 0;
    int m_type = 0;
    double m_Vref = 0.0;
    double m_Vo = 0.0;
    CString m_vcc;     // in and out
    CString m_message; // shown

    // The explanation shown when Vref is above Vo; empty otherwise.
    static CString Message(double Vref, double Vo);
    // The compensator with its divider to the bias supply (null outside the three loop positions).
    const CBmpPixs* Picture() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
