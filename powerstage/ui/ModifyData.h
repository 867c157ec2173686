#pragma once
// CModifyData: the "Modify Data" dialog over a complete power-stage design. The user reviews the
// operating values, inductance, capacitance, frequency and chosen parts of the document's complete
// design, looks at its schematic, efficiency, compensator coefficients and part list on four tabs,
// and asks for parts from the zurorezor or for the part with the smallest losses. Every change
// takes effect through a recalculation: the values go into the document's complete-design record
// and the dialog closes with m_bNewDesign set, so that the document designs again and reopens it.
//
// The values and checks are modify_data's plain code (powerstage/ModifyDataValues.h), the tabs'
// contents its figures and texts; this file pair is the window. ModifyData.cpp: template, map,
// opening, layout, closing; ModifyDataParts.cpp: browsing, best part, recalculation;
// ModifyDataPaint.cpp: painting and the rich edit.
#include "powerstage/Losses.h"
#include "powerstage/ModifyDataFigures.h"
#include "powerstage/ModifyDataTexts.h"
#include "powerstage/ModifyDataValues.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/TabCtrl.h"

#include <functional>

class CCtrolDoc;
class CDC;

class CModifyData : public CDialog {
    DECLARE_DYNAMIC(CModifyData)
public:
    enum { IDD = modify_data::IDD };
    static constexpr int kHelpTopic = 9;
    enum Tab { kSchematic, kEfficiency, kDigitalCompensator, kPartList, kTabCount };

    explicit CModifyData(CCtrolDoc* doc, CWnd* parent = nullptr);

    CCtrolDoc* m_pDoc;
    CRect m_rcFull;         // the full layout's window rectangle
    int m_bFullLayout = 1;
    int m_nTab = 0;
    int m_xOrg = modify_data::kOriginX, m_yOrg = modify_data::kOriginY;
    int m_bNewDesign = 0;   // set when the document must design again after the dialog
    LossesValues m_Losses;  // the loss record as it was when the dialog opened
    modify_data::Values m_values{};
    int m_bUsing = 0;

    CTabCtrl m_TabCtrl;
    CRichEditCtrl m_RichEdit;
    CButton m_UsingCheck;

    // The edits' texts: the thirteen values in value order, then the parts and the capacitor count.
    modify_data::Texts m_texts;
    CString m_strMosfet, m_strDiode, m_strCapacitor, m_strCapCount;

    // What the two drawn tabs show, from the document (plant, sensor, compensator, design).
    modify_data::SchematicValues SchematicInputs() const;
    modify_data::PartListValues PartListInputs() const;
    modify_data::TextRuns TabText(int tab) const;

    // The handlers, public so that the window's tests can reach a hidden button's action.
    afx_msg void OnToggleLayout();
    afx_msg void OnBrowseMosfet();
    afx_msg void OnBrowseDiode();
    afx_msg void OnBrowseCapacitor();
    afx_msg void OnRecalculate();
    afx_msg void OnBestMosfet();
    afx_msg void OnBestDiode();
    afx_msg void OnNewSpecifications();
    // The range checks of the read values; false (after the message box and the focus) on a refusal.
    bool CheckValues();
    void Refuse(const modify_data::Refusal& refusal);

    // Paints a figure of the drawn tabs as the dialog does, picture aside: its texts in the tabs'
    // fonts, then its bars, pie sectors and legend squares.
    static void DrawFigure(CDC& dc, const modify_data::Figure& figure);

    // The MOSFET (mosfet true) or main diode of the smallest losses among the selector's
    // candidates for the design's ratings: each in turn becomes the design's part and `calculate`
    // (by default the document's loss calculation) fills the loss record; a candidate whose losses
    // could not be calculated (0) is passed over rather than judged by the values left from the one
    // before. The design and its loss record are left as they were. Empty when the selector found
    // none (its reason in message) or no candidate's losses could be calculated.
    static CString FindBestPart(CCtrolDoc& doc, bool mosfet, CString* message,
                                const std::function<int(CCtrolDoc&)>& calculate = {});

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnHelpButton();
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Show(int id, bool shown);
    void FillRichEdit();
    // The best MOSFET (mosfet true) or main diode over the selector's candidates.
    void BestPart(bool mosfet);
    // The zurorezor's devices dialog in select mode for one edit; false when it could not load.
    bool Browse(int kind, CString& text);
};
