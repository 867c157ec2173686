#pragma once
// CPWMModulatorDlg: the ramp (sawtooth) comparator between an equation compensator's output and
// the controlled quantity: peak Vp, valley Vv and rise time tr of the ramp at the plant's
// switching frequency. The plant supplies the picture, the frequency the ramp runs at and the
// name of its period (a bridge's ramp runs at twice the switching frequency).
#include "plants/PwmModulatorData.h"
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

class CPlant;

class CPWMModulatorDlg : public CDialog {
    DECLARE_DYNAMIC(CPWMModulatorDlg)
public:
    enum { IDD = 334 };
    enum {
        IDC_VP = 1965,
        IDC_VV = 1966,
        IDC_TR = 1967,
        IDC_TSW = 1968,
        IDC_FSW = 1969,
        IDC_HELP_BUTTON = 1973,
    };
    static constexpr int kHelpTopic = 89;
    // The base plant's ramp picture, drawn when there is no plant.
    static constexpr int kDefaultPicture = 280;

    explicit CPWMModulatorDlg(CWnd* parent = nullptr);

    // The record's defaults for the dialog's plant: 250 kHz when the switching frequency is not
    // positive, and the plant's ramp (3 V, 1 V, 0.8/Fsw without a plant).
    void SetDefaults();

    // Reads the three texts into the record, checking them in order; the first failure's message
    // (empty when all pass). Values read before a failing check stay in the record.
    static CString Check(const CString& vp, const CString& vv, const CString& tr, PwmModulatorData& record,
                         const CPlant* plant);

    PwmModulatorData m_data;
    const CPlant* m_plant = nullptr; // not owned
    CString m_vpText, m_vvText, m_trText, m_fswText, m_tswText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
