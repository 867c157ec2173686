#pragma once
// CFftWnd: "Fast Fourier Transform", the first 16 Fourier components of one line period of the
// PFC line current as bars, on a linear or logarithmic vertical axis.
#include "libs/orvand/Grafi.h"

#include "platform/ui/Dialog.h"

#include <vector>

class CFftWnd : public CDialog {
    DECLARE_DYNAMIC(CFftWnd)
public:
    enum { IDD = 285 };
    enum { IDC_LOGARITHMIC = 1504 };

    // The samples are borrowed: they must outlive the window.
    CFftWnd(const std::vector<double>& samples, double dt, bool logarithmic, CWnd* parent = nullptr);

    const CGrafi& Graph() const { return m_graph; }
    bool Computed() const { return m_computed; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnLogarithmic();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void BuildGraph();

    const std::vector<double>& m_samples;
    double m_dt;
    bool m_logarithmic;
    bool m_computed = false;
    std::vector<double> m_x, m_y;
    double m_scaleX = 1, m_scaleY = 1;
    CGrafi m_graph;
};
