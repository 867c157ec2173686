#pragma once
// CEMIFilterDlg: the modal "EMI Filter" window. It loads a sampled voltage waveform from a text
// file and shows, over a frequency range, its spectrum, a simulated quasi-peak detector, the
// summation quasi-peak values and the class A and B limit lines, each by its check box. It reads
// nothing of the design and writes nothing back.
#include "shell/graphwin/GraphicsDlg.h"
#include "threephase/EmiSpectrum.h"

class CEMIFilterDlg : public CGraphicsDlg {
    DECLARE_DYNAMIC(CEMIFilterDlg)
public:
    enum {
        IDD = 339,
        IDC_FGRID = 1981,
        IDC_FINIT = 1983,
        IDC_FEND = 1984,
        IDC_FSUM = 1985,
        IDC_LOAD = 1986,
        IDC_COMPUTE = 1987,
        IDC_SHOW_FFT = 1988,
        IDC_SHOW_QP = 1989,
        IDC_SHOW_SUMMATION = 1990,
        IDC_SHOW_CLASS_A = 1991,
        IDC_SHOW_CLASS_B = 1992,
        IDC_LOADING = 1993,
        IDC_COMPUTING = 1994,
    };
    // The smallest window, in pixels.
    enum { kMinWidth = 740, kMinHeight = 400 };

    CEMIFilterDlg();
    ~CEMIFilterDlg() override;

    // Reads the waveform of a text file (time, voltage per row); answers whether it was taken.
    bool LoadFile(const CString& path);

    const emi_spectrum::Waveform& GetWaveform() const { return m_waveform; }
    const emi_spectrum::Result& GetResult() const { return m_result; }
    const emi_spectrum::Settings& GetSettings() const { return m_settings; }
    bool IsLoaded() const { return m_loaded; }
    bool IsComputed() const { return m_computed; }

    // The edit texts and the check boxes, as the data exchange moves them.
    CString m_fgridText = "50";
    CString m_finitText = "150 k";
    CString m_fendText = "500 k";
    CString m_fsumText = "30";
    int m_showFFT = 1;
    int m_showQP = 1;
    int m_showSummation = 1;
    int m_showClassA = 1;
    int m_showClassB = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // The close box and Escape end the modal run; Enter does nothing.
    void OnCancel() override;
    int GetAreaLeft() override;
    int GetMinWidth() override;
    int GetMinHeight() override;

    afx_msg void OnLoadData();
    afx_msg void OnCompute();
    afx_msg void OnShowCurve(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // Shows one of the two progress labels and repaints at once, before the work starts.
    void ShowBusy(int label, bool busy);
    void EnableButton(int id, bool enable);
    void RefillGraph();

    emi_spectrum::Waveform m_waveform;
    emi_spectrum::Settings m_settings;
    emi_spectrum::Result m_result;
    double m_shownFinit = 0, m_shownFend = 0; // the range of the last computation
    bool m_loaded = false;
    bool m_computed = false;
};
