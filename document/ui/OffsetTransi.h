#pragma once
// COffsetTransi: the modal dialog shown before a transient, the PFC line current or the internal
// compensator output goes to a text file. The user chooses a time shift added to every exported
// time and a print step (only every n-th row is exported); the dialog shows how many rows remain
// and previews the decimated, shifted curve above its controls.
#include "core/Matrix.h"
#include "libs/orvand/Grafi.h"

#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

class COffsetTransi : public CDialog {
    DECLARE_DYNAMIC(COffsetTransi)
public:
    enum { IDD = 273 };
    enum {
        IDC_TIME_SHIFT = 1483,
        IDC_POINT_COUNT = 1484,
        IDC_PRINT_STEP = 1486,
        IDC_TIME_SHIFT_GROUP = 1487,
        IDC_TIMES_TWO = 1488,
        IDC_HALF = 1489,
        IDC_HELP_BUTTON = 1490,
        IDC_APPLY = 1067,
    };
    static constexpr int kHelpTopic = 93;

    COffsetTransi();

    // Set by the caller before DoModal; the two texts are read back after OK.
    const CMatrix* m_source = nullptr; // (time, value) rows; not owned
    int m_kind = 0;                    // 0..7 as the document's transient exports
    CString m_offsetText;              // edit 1483
    CString m_scaleText;               // edit 1486
    CString m_countText;               // read-only edit 1484

    // The decimated, shifted copy the preview draws, and the preview.
    CMatrix m_preview;
    CGrafi m_graph;

    // The preview's title and series colour of a kind, and the caption of the dialog.
    static const char* TitleOfKind(int kind);
    static COLORREF ColourOfKind(int kind);
    static const char* CaptionOfKind(int kind);

    // Reads the controls and checks them in order: the print step's format, at least one, small
    // enough to leave four rows, then the time shift's format. A failure says why and puts the
    // focus on its edit.
    bool Validate();
    // Recomputes the point count, the preview table and the preview graph, and repaints.
    void Apply();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnApply();
    afx_msg void OnTimesTwo();
    afx_msg void OnHalf();
    afx_msg void OnHelpButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int Rows() const;
    // The print step as typed: false when it is no number; `step` is it truncated, with values
    // beyond the rows kept above them (no int overflow).
    bool ReadStep(int& step) const;
    void BuildPreviewTable();
    void BuildPreviewGraph();
    // The buttons "x 2" and "/ 2" read the controls first; a step that is no number is refused.
    bool ReadTypedStep(int& step);
    // Refuses with the message and the focus on the edit.
    void Refuse(const char* message, int edit);
};
