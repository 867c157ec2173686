#pragma once
// CFormatOfGraphs: "Edit functions". Steps through a set of curves and gives each a colour, a line
// thickness and a style (one line-attribute code), or deletes it; or only picks one curve (the
// export choice). It never draws curves: it hands colours and codes back to its opener, either
// all at once on Apply and OK (deferred use, the equation editor) or at every change to a target
// window (immediate use, the transfer-functions window's imported curves).
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CEquationEditorDlg;
class CTransferFunctionsDlg;

class CFormatOfGraphs : public CDialog {
    DECLARE_DYNAMIC(CFormatOfGraphs)
public:
    enum {
        IDD = 328,
        IDC_APPLY = 1067,
        IDC_ORIGIN = 1501,
        IDC_FUNCTION_LABEL = 1886,
        IDC_FUNCTION = 1887,
        IDC_THICKNESS = 1888,
        IDC_COLOR = 1889,
        IDC_STYLE = 1894,
        IDC_COLOR_LABEL = 1895,
        IDC_THICKNESS_LABEL = 1896,
        IDC_STYLE_LABEL = 1897,
        IDC_DELETE = 1944,
    };
    static constexpr COLORREF kSwatchOutline = 0x787878;

    explicit CFormatOfGraphs(CWnd* parent = nullptr);

    // The curves, copied in before the modal run.
    void SetFunctions(int count, const CString* names, const int* codes, const COLORREF* colors);
    // Stores the code of a thickness 1..9 and a style 0..3 for curve `index`; a pair without a
    // code (see lineattr::Code) or an index out of range changes nothing.
    void SetAtrib(int index, int thickness, int style);

    // Mode switches, set before the modal run.
    bool m_selectionOnly = false; // the export choice
    bool m_external = false;      // the curves are external ones
    bool m_deferred = true;       // off: every change goes at once to m_target
    bool m_targetExternal = false;
    CTransferFunctionsDlg* m_target = nullptr;

    // The curve chosen for export after OK; -1 otherwise.
    int m_selected = -1;

    int GetCount() const { return static_cast<int>(m_names.size()); }
    const std::vector<CString>& GetNames() const { return m_names; }
    const std::vector<COLORREF>& GetColors() const { return m_workColors; }
    const std::vector<int>& GetCodes() const { return m_workCodes; }
    int GetCurrent() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The colour chooser, starting from `colour`; false when cancelled.
    bool PickColor(COLORREF& colour);

    afx_msg void OnSelectFunction();
    afx_msg void OnColor();
    afx_msg void OnThickness();
    afx_msg void OnStyle();
    afx_msg void OnApply();
    afx_msg void OnDelete();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CEquationEditorDlg* Editor() const;
    void FillCombos();
    void ShowSelected();
    void HandToParent(bool redraw);
    void HandPen(int index);
    void Show(int id, bool show);
    CRect SwatchRect();
    void InvalidateSwatch();

    std::vector<CString> m_names;
    std::vector<int> m_codes;
    std::vector<COLORREF> m_colors;
    std::vector<int> m_workCodes;
    std::vector<COLORREF> m_workColors;
    CComboBox m_function, m_thickness, m_style;
};
