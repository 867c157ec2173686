#pragma once
// CMergeDlg: "Functions to be merged", the comparison curves of one loop record. It works on a
// copy of the record's list: Add and Modify run the add-function dialog, Delete and Delete all
// take curves out, and Apply or OK write the copy back to the record and redraw the design.
#include "loopdesign/FunMer.h"
#include "tools/MergeRows.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

#include <memory>
#include <vector>

class CCtrolDoc;
class CDocDat;

// The text callback of the merge list and the add-function value list: the cell's text copied
// into the buffer the list offers, cut to its capacity.
void CopyCellText(NMLVDISPINFO& info, const CString& text);

class CMergeDlg : public CDialog {
    DECLARE_DYNAMIC(CMergeDlg)
public:
    enum {
        IDD = 180,
        IDC_FUNCTIONS = 1157,
        IDC_ADD = 1158,
        IDC_DELETE = 1159,
        IDC_DELETE_ALL = 1160,
        IDC_MODIFY = 1174,
        IDC_APPLY = 1067,
        IDC_HELP_BUTTON = 1286,
    };
    static constexpr int kImageSize = 16;

    explicit CMergeDlg(CWnd* parent = nullptr);
    ~CMergeDlg() override;

    // Set before the run: the document redrawn on Apply (may be null) and the record edited.
    CCtrolDoc* m_doc = nullptr;
    CDocDat* m_record = nullptr;
    // Runs Add as soon as the dialog shows (the panes' "Merge (pasting...)").
    bool m_addAtStart = false;

    const CFunMerLst& GetWorkingList() const { return m_work; }
    const std::vector<merge_rows::Row>& GetRows() const { return m_rows; }
    CImageList& GetImages() { return m_images; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    afx_msg void OnApply();
    afx_msg void OnHelpButton();
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnItemActivate(NMHDR* header, LRESULT* result);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void FillRows();
    void MoveToCorner();
    void Apply();
    // Offers to show each function of the list whose display is off.
    void CheckDisplays();
    // Runs the add-function dialog on `curve`; true when it ended with a curve.
    bool RunAddFunction(int mode, CFunMer& curve);

    CFunMerLst m_work;
    CListCtrl m_list;
    CImageList m_images;
    std::vector<merge_rows::Row> m_rows;
};
