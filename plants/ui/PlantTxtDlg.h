#pragma once
// CPlantTxtDlg: a measured frequency response as the plant of a design. The user loads a text
// table of frequency, magnitude and phase into a plant of the text-file family, sees it plotted
// (magnitude and phase side by side) and gives the operating value (Vo or Ix) and the switching
// frequency. A frequency-response file handed over by the circuit simulator is loaded at opening.
#include "libs/orvand/Grafi.h"
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

#include <memory>

class CPlant;

class CPlantTxtDlg : public CDialog {
    DECLARE_DYNAMIC(CPlantTxtDlg)
public:
    enum { IDD = 234 };
    enum {
        IDC_FILE = 1351,
        IDC_BROWSE = 1178,
        IDC_VALUE_LABEL = 1352,
        IDC_VALUE = 1018,
        IDC_FSW = 1014,
        IDC_HELP_BUTTON = 9,
        IDT_REFRESH = 21,
    };
    // Plant kinds: text-file plants of voltage and of current mode.
    static constexpr int kVoltageKind = 2;
    static constexpr int kCurrentKind = 38;

    explicit CPlantTxtDlg(CWnd* parent = nullptr);
    ~CPlantTxtDlg() override;

    // Copies the plant in (re-created first when its class differs from the dialog's plant).
    void SetPlant(const CPlant& plant);
    CPlant& Plant() { return *m_pPlant; }

    // Loads the table at `path` into the plant; false (after its message when the file cannot be
    // opened) when nothing was loaded.
    bool LoadFile(const CString& path);
    void BuildMagnitudeGraph();
    void BuildPhaseGraph();
    // The checks of OK: the first refusal is shown and answers false.
    bool ValidateInput();
    // Loads the table named in the File field when it is not the one loaded; false (after the
    // message of the load) when it cannot be loaded.
    bool TakeTypedFile();
    const CGrafi& MagnitudeGraph() const { return m_magnitude; }
    const CGrafi& PhaseGraph() const { return m_phase; }

    int m_plantKind = 0;
    CString m_file, m_value, m_fsw;

    afx_msg void OnLoadFile();
    afx_msg void OnFileKillFocus();
    afx_msg void OnHelpButton();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void BuildGraph(CGrafi& g, bool phase);
    void TakeSimulatorRequest();

    std::unique_ptr<CPlant> m_pPlant;
    CGrafi m_magnitude, m_phase;
    double m_scaleX = 1.0, m_scaleY = 1.0;
    int m_ticks = 0;
};
