#pragma once
// CSweepDlg: the Sweep window of a block's parameter window. One row per value the block offers
// now: its name, its current value, a slider over the value's range and a button that edits the
// range. Moving a slider applies the value to the block at once (through the owning dialog), so
// every graph window follows live. Closing the window only hides it.
#include "shell/dialogkit/ResizableDlg.h"

#include <memory>
#include <vector>

class CButton;
class CEdit;
class CEntity;
class CEntityDlg;
class CSliderCtrl;
class CStatic;

class CSweepDlg : public CResizableDlg {
    DECLARE_DYNAMIC(CSweepDlg)
public:
    enum { IDD = 410 };
    // The template's hidden model row: every row copies its controls' places and sizes.
    enum { IDC_MODEL_LABEL = 1980, IDC_MODEL_EDIT = 1982, IDC_MODEL_SLIDER = 2114, IDC_MODEL_RANGE = 2115 };
    // Row r's label, value box, slider and range button take ids 5000 + 4r ... 5003 + 4r.
    static constexpr int kFirstRowId = 5000;

    CSweepDlg(CEntity* entity, CEntityDlg* owner);
    ~CSweepDlg() override;

    // One row of four controls per sweep value, only the slider visible and none placed yet.
    void CreateRows();
    // Lays the rows out and lets the owner fit the ranges and place the sliders.
    void ShowRows();
    // Row r of the offered values copies the model row r row pitches down and shows the r-th
    // visible input's name; the other rows are hidden.
    void LayoutRows();
    // Each offered row's value box shows the block's current value of that row.
    void ShowValues();
    void SetSliderPos(int row, int position);

    int GetRowCount() const { return static_cast<int>(m_sliders.size()); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape leave the window as it is.
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    // The number of rows offered now.
    int OfferedRows() const;

    std::vector<std::unique_ptr<CStatic>> m_labels;
    std::vector<std::unique_ptr<CEdit>> m_values;
    std::vector<std::unique_ptr<CButton>> m_rangeButtons;
    CRect m_labelRect, m_editRect, m_sliderRect, m_buttonRect; // the model row, client pixels
    CEntity* m_entity;  // not owned
    CEntityDlg* m_owner; // not owned
    std::vector<std::unique_ptr<CSliderCtrl>> m_sliders;
};
