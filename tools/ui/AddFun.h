#pragma once
// CAddFun: "Add function to be compared". Builds one comparison curve for the merge dialog: the
// function type, a colour, a comment, and the points, pasted from the clipboard table file, read
// from a text table, or computed from another design document (that loop's own grid). The opener
// sets the mode and, to modify, the curve; after IDOK it takes GetCurve().
#include "loopdesign/FunMer.h"
#include "tools/AddFunctionSource.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

#include <array>
#include <vector>

class CAddFun : public CDialog {
    DECLARE_DYNAMIC(CAddFun)
public:
    enum {
        IDD = 181,
        IDC_SELECT_COLOR = 1168,
        IDC_TRO_FILE = 1169,
        IDC_TEXT_FILE = 1170,
        IDC_FILE = 1171,
        IDC_VALUES = 1172,
        IDC_COMMENT = 1173,
        IDC_PASTE = 1660,
        IDC_HELP_BUTTON = 1286,
    };
    enum { kAdd = 0, kModify = 1 };
    // The radio of each function type, by type.
    static constexpr std::array<int, 11> kTypeRadios = {1162, 1089, 1164, 1017, 1281, 1166, 1167, 1449, 1450, 1451, 1795};

    explicit CAddFun(CWnd* parent = nullptr);

    int m_mode = kAdd;
    // Set before the run to modify a curve; the built curve after IDOK.
    void SetCurve(const CFunMer& curve) { m_curve = curve; }
    const CFunMer& GetCurve() const { return m_curve; }

    // What the dialog holds now.
    int GetType() const { return m_type; }
    COLORREF GetColor() const { return m_color; }
    const addfun::Points& GetPoints() const { return m_points; }
    const CString& GetFileText() const { return m_fileText; }
    // The swatch of the chosen colour, in client coordinates.
    CRect SwatchRect();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTypeRadio(UINT id);
    afx_msg void OnSelectColor();
    afx_msg void OnPaste();
    afx_msg void OnTextFile();
    afx_msg void OnTroFile();
    afx_msg void OnHelpButton();
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowType();
    void FillValues();
    void ReadControls();
    // Takes table points read from `path`.
    void TakeTable(const addfun::Points& points, const CString& path);

    CFunMer m_curve;
    COLORREF m_color = CFunMer::kDefaultColor;
    addfun::Points m_points;
    int m_type = -1;
    CString m_fileText;
    CString m_comment;
    CListCtrl m_values;
    std::vector<std::array<CString, 4>> m_cells;
};
