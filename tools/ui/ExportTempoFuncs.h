#pragma once
// CExportTempoFuncs: "Export temporal functions", the export of one waveform of an element:
// which one (from a menu of its time curves), how many points, the time shift added to every
// time and the column separator. OK stays disabled until a waveform is chosen.
#include "document/ExportChecks.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

class CGraphicInterface;

class CExportTempoFuncs : public CDialog {
    DECLARE_DYNAMIC(CExportTempoFuncs)
public:
    enum { IDD = 317 };
    enum {
        IDC_FUNCTION = 1793, IDC_SELECT = 2061, IDC_TITLE1 = 1788, IDC_TITLE2 = 1789, IDC_POINTS = 1790,
        IDC_SHIFT = 1791, IDC_SEPARATOR = 1787, IDC_DEFAULTS = 1152, IDC_HELP_BUTTON = 9
    };
    static constexpr int kNoFunction = 121;

    explicit CExportTempoFuncs(CGraphicInterface* element, CWnd* parent = nullptr);

    // Set by the opener before DoModal; read after IDOK.
    export_checks::TimeExport m_values;
    int m_separator = 0;
    bool m_fixedPoints = false;
    CString m_title1 = "time";
    CString m_title2;
    int m_functionId = kNoFunction;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelect();
    afx_msg void OnDefaults();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    CGraphicInterface* m_element;
    CMenu m_menu;
};
