#pragma once
// CDesignWizard: the "DC-DC Complete Design" dialog that collects the requirements of a DC-DC
// power stage (input voltage range, output voltage, output power range, ripple, isolation,
// "Optimize efficiency", the flyback snubber coefficient and the topology) before the complete
// design runs. While the voltages are typed it offers only the topologies that suit them. It
// computes nothing beyond reading and checking (powerstage/DesignWizardRules.h).
#include "powerstage/DesignWizardRules.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CDesignWizard : public CDialog {
    DECLARE_DYNAMIC(CDesignWizard)
public:
    enum { IDD = 320 };
    enum {
        IDC_VIN_MIN = 1011,
        IDC_VO = 1018,
        IDC_PO_MIN = 1078,
        IDC_RIPPLE = 1815,
        IDC_TOPOLOGY = 1816,
        IDC_RECOMMEND = 1817,
        IDC_VIN_MAX = 1820,
        IDC_PO_MAX = 1821,
        IDC_HELP_WIZARD = 1836,
        IDC_OPTIMIZE = 1898,
        IDC_ISOLATION = 1901,
        IDC_CONVERTER = 1902,
        IDC_SNUBBER = 1910,
        IDC_SNUBBER_LABEL = 1911,
    };

    explicit CDesignWizard(CWnd* parent = nullptr);

    // Read on OK (volts, watts; the ripple as a fraction).
    double m_VinMin = 0, m_VinMax = 0, m_Vo = 0, m_PoMin = 0, m_PoMax = 0;
    double m_Ripple = 0;
    int m_Topology = 3;     // plant type id: 3 Buck, 5 Boost, 9 BuckBoost, 12 Flyback, 32 Forward
    bool m_bOptimize = true; // "Optimize efficiency" was ticked at OK
    CString m_strVinMin;
    CString m_strVo;
    CString m_strPoMin;
    CString m_strRipple;
    CString m_strVinMax;
    CString m_strPoMax;
    CComboBox m_TopologyBox;
    int m_Optimize = 1;
    CButton m_OptimizeButton;
    int m_Isolation = 0;
    CString m_strConverter;
    CString m_strSnubber; // set by the caller before DoModal, read after OK

    // Opens on what was typed the last time (the texts, the two choices and the topology) instead
    // of the defaults: the design asked for could not be made. Before DoModal.
    void Reopen(const design_wizard::Texts& texts, bool isolation, bool optimize, const CString& topology);

    // Reads and checks every value; 1 when valid (the six values stored), else 0. With `report`
    // the first refusal is shown in a message box with the focus on the text to mend, and the
    // topology rule and a flyback's snubber coefficient are judged too; without it nothing is
    // shown.
    int CheckValues(int report);
    // Offers the topologies that suit the values typed (nothing changes while they do not read).
    void RefreshTopologies();
    // The chosen topology: the converter's name in the drawing, the snubber field for a flyback.
    void OnTopologyChange();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpWizard();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The selection's consequences once the list shows it.
    void ShowTopology(const CString& name);
    // Typing notifications are taken only once the dialog is filled, and never from inside a
    // refresh (its reading of the controls must not start another one).
    bool m_ready = false;
    bool m_refreshing = false;
    bool m_reopen = false;
    CString m_reopenTopology;
};
