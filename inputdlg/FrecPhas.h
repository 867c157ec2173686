#pragma once
// CFrecPhas: the solution map, on which the user picks the design point (cross frequency fc,
// phase margin PhM) of a loop. For every frequency of a sweep the caller has worked out the lowest
// and the highest phase margin the chosen compensator can reach there; the area between the two
// curves stays white and the rest is shaded. Bands and lines mark the minimum phase margin, the
// switching frequency and, for the outer loop of a double loop, the inner loop's cross frequency.
// A point is taken by a click on the map or typed into the two edits; doubtful points are asked
// about before they are taken, and every accepted point shows the attenuation that the design
// would give at the switching frequency.
#include "libs/orvand/Grafi.h"
#include "platform/base/String.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Dialog.h"

#include <complex>
#include <functional>

class CCtrolDoc;
struct SolutionMapData;

// What every solution map shares: its colours (the surround in the button face, a white plot,
// black axes and texts, grey divisions) and its curves: "f0" the lower limit in green, "f1" the
// upper limit in red, both drawn in `style` and, when `shaded`, shaded outside (below f0, above
// f1), and for digital compensators "mf2", the third curve, in orange.
void SetSolutionMapColours(CGrafi& g);
void LoadSolutionMapCurves(CGrafi& g, int n, const double* frequencies, const double* lower, const double* upper,
                           const double* third, int style, bool shaded, bool digital);

class CFrecPhas : public CDialog {
    DECLARE_DYNAMIC(CFrecPhas)
public:
    enum { IDD = 196 };
    enum {
        IDC_ADVICE = 1183,
        IDC_FC = 1263,
        IDC_PHM = 1264,
        IDC_ATTENUATION_LABEL = 1364,
        IDC_ATTENUATION = 1268,
        IDC_UPDATE = 1269,
        IDC_HELP_BUTTON = 1286,
    };
    // The pointers over the map: a point the mouse may not pick, and one it may.
    enum { IDC_CURSOR_REFUSED = 1006, IDC_CURSOR_ACCEPTED = 1007 };
    static constexpr COLORREF kWarningColor = 0x6464FF; // red, behind a value worth a second look
    static constexpr COLORREF kWhite = 0xFFFFFF;

    explicit CFrecPhas(CWnd* parent = nullptr);

    // Points the sweep inputs below at the data (which must outlive the dialog's use of them).
    void SetSweep(const SolutionMapData& data);
    // (Re)builds the map from the inputs below; answers 1.
    int BuildMap();
    // Checks a point, asking about doubtful ones; an accepted point becomes fc and PhM, shows in
    // the edits with its attenuation, and the map is rebuilt around it. False when refused.
    bool SetPoint(double f, double phM);
    // The point under a pixel of the client area; false outside the plot area.
    bool PixelToPoint(int x, int y, double& f, double& phM) const;
    // The uncompensated loop (linear magnitude, phase in degrees) at f, interpolated linearly
    // between the two sweep samples around it; false outside the sweep.
    bool InterpolateLoopAt(double f, double& magnitude, double& phase) const;
    // The limit curves at f: the mean of the two samples around f (the first or last sample
    // outside the sweep).
    double GetUpperLimit(double f) const;
    double GetLowerLimit(double f) const;
    // Whether the mouse may pick the point: inside the range and the switching frequency, above
    // PhMmin and, for the analog compensators with a solution range, between the limits.
    bool IsPointSelectable(double f, double phM) const;
    // The background of the attenuation edit for its text (red above -10 dB) and of the phase
    // margin edit for its text (red below 10 or above 170 degrees).
    static COLORREF AttenuationBackground(const CString& text);
    static COLORREF PhaseMarginBackground(const CString& text);

    // ---- Inputs, set by the caller before BuildMap and DoModal ----
    CCtrolDoc* m_pDoc = nullptr;
    double m_fmin = 0.0;
    double m_fmax = 0.0;
    double m_fc = 0.0;  // Hz; the design point going in and the answer coming out
    double m_PhM = 0.0; // degrees
    int m_compensatorType = 0;
    double m_R11 = 1000.0;
    // The sweep: n ascending frequencies (Hz) with the limits, the digital maps' third curve, the
    // uncompensated loop's unwrapped phase (degrees) and linear magnitude. The caller owns them.
    int m_n = 0;
    const double* m_frequencies = nullptr;
    const double* m_lower = nullptr;
    const double* m_upper = nullptr;
    const double* m_third = nullptr;
    const double* m_phase = nullptr;
    const double* m_magnitude = nullptr;
    // The uncompensated loop at f (Hz) itself, when the caller has it: the estimate then takes it
    // at the point, as the design does, on the branch of the sweep's phase.
    std::function<std::complex<double>(double)> m_loopAt;
    double m_PhMmin = 0.0;       // degrees
    double m_Fsw = 150000.0;     // Hz
    double m_sensorDbAtFsw = 0.0; // the sensor's |K| at Fsw, dB
    double m_fci = 0.0;          // Hz, the inner loop's cross frequency (loop kind 2)
    int m_loopKind = 0;          // 2: the outer loop of a double loop
    double m_scaleX = 1.0;       // screen scale factors
    double m_scaleY = 1.0;

    // ---- State ----
    CGrafi m_grafi;
    CString m_fcText;
    CString m_phMText;
    CString m_attenuationText;
    double m_attenuation = 0.0; // dB, of the last accepted point

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnUpdate();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    bool HasDigitalCurve() const;
    // The estimate at f and p, or nothing when the loop is not known there.
    bool EstimateAt(double f, double p, double& attenuation) const;
    // Reads an edit's text as a number; on failure the edit takes the focus.
    bool ReadEdit(int id, double& value);
    double LimitAt(const double* values, double f) const;

    CBrush m_redBrush;
    CBrush m_faceBrush;
    CBrush m_whiteBrush;
};
