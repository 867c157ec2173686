#pragma once
// The frequency-band export dialogs: CEXtfs ("Exporting transfer function...", one element's or
// one digital transfer function, its caption naming it) and, on the same controls,
// CExportTransferFunctions (the analog functions of a design, chosen from a menu). Both edit an
// export_checks::FrequencyBand that the opener fills and reads back after IDOK.
#include "document/ExportChecks.h"

#include "platform/ui/Dialog.h"

class CFrequencyExportDlg : public CDialog {
    DECLARE_DYNAMIC(CFrequencyExportDlg)
public:
    enum {
        IDC_POINTS = 1395, IDC_LOGARITHMIC = 1394, IDC_NORMAL = 1396, IDC_MINIMUM = 1397, IDC_MAXIMUM = 1398,
        IDC_LOWER_LABEL = 1399, IDC_UPPER_LABEL = 1400, IDC_SEPARATOR = 1401, IDC_TITLE1 = 1402,
        IDC_TITLE2 = 1403, IDC_TITLE3 = 1404, IDC_DEFAULTS = 1286, IDC_HELP_BUTTON = 9
    };

    CFrequencyExportDlg(UINT templateId, export_checks::FrequencyBand& band, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDefaults();
    afx_msg void OnHelpButton();
    // Refuses with a message and the focus on the control; true when the band was accepted.
    bool ReadBand();
    DECLARE_MESSAGE_MAP()

    export_checks::FrequencyBand& m_band;
};

class CEXtfs : public CFrequencyExportDlg {
    DECLARE_DYNAMIC(CEXtfs)
public:
    enum { IDD = 253 };
    explicit CEXtfs(export_checks::FrequencyBand& band, CWnd* parent = nullptr);
};
