#pragma once
// CModiRegPar: the modeless "Compensator parametric sweep" window. One resistor or capacitor of
// the swept loop's analog compensator at a time follows the slider; the compensator is rebuilt
// from its components (not designed again), the design point moves to where the loop now
// crosses 0 dB, and every pane follows. The compensator's schematic shows which part is which.
// A line beside "GO" says what the last step applied; OK keeps the swept parts, Cancel (or closing
// the window) puts back the design the sweep opened on, asking first when parts changed.
#include "tools/ComponentSweep.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <functional>

class CCtrolDoc;
class CDocDat;
class CDC;

class CModiRegPar : public CDialog {
    DECLARE_DYNAMIC(CModiRegPar)
public:
    enum { IDD = 231 };
    enum {
        IDC_SLIDER = 1074, IDC_RANGE = 1328, IDC_GO = 1329, IDC_HELP_BUTTON = 1286,
        IDC_INNER_LOOP = 1367, IDC_OUTER_LOOP = 1368, IDC_FIRST_COMPONENT = 1322,
        IDC_APPLIED = 1330, // the line that says what the last step applied
    };
    static constexpr const char* kDiscardQuestion =
        "The sweep changed the compensator's components.\n\nDiscard the changes and put back the design as it was "
        "when the sweep opened?\n\nYes: discard and close. No: go on sweeping (OK keeps the changes).";
    // Radio, value, minimum and maximum of R1, C1, R2, C2, C3.
    static constexpr int kComponentIds[sweep::kComponentCount][4] = {
        {1322, 1297, 1298, 1299}, {1323, 1308, 1307, 1305}, {1324, 1302, 1303, 1304},
        {1325, 1310, 1311, 1312}, {1326, 1315, 1316, 1317},
    };
    static constexpr int kHelpTopic = 107;
    static constexpr UINT kGoBitmap = 149;
    // Where the schematic's top left corner goes (pixels).
    static constexpr int kPictureLeft = 20, kPictureTop = 20;

    CModiRegPar() : CDialog(IDD, nullptr) {}

    // The document, its design type and the swept loop (0 outer, 1 inner); before Create.
    void SetDocument(CCtrolDoc* doc, int designType, int loop);
    BOOL Create(CWnd* parent = nullptr);
    // The swept record: for the double loops the loop's record, else the single record.
    CDocDat* GetLoopRecord() const;

    std::function<void()> m_onGone;

    sweep::ComponentTexts m_texts;
    int m_selected = -1;
    int m_position = 500;
    int m_rangeIndex = 1; // "20 %"
    int m_compensatorType = 0;
    bool m_silent = false;

    // The schematic's picture key: (code, flag, type) and the variant (-1 for the three-argument
    // form); false when the compensator has no schematic.
    bool PictureKey(int& code, int& flag, int& type, int& variant) const;
    // Paints the schematic framed in black, as OnPaint does.
    void DrawSchematic(CDC& dc) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg void OnRangeChange();
    afx_msg void OnGo();
    afx_msg void OnSliderCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnSelectComponent();
    afx_msg void OnHelp();
    afx_msg void OnInnerLoop();
    afx_msg void OnOuterLoop();
    afx_msg void OnComponentEdit(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void SetupForCompensator();
    void SyncSlider();
    // The step on the swept record; false when the components' texts were refused. The window's
    // line says what it applied, or why nothing.
    bool Recalculate();
    // Whether a swept record's components differ from those the sweep opened on.
    bool ComponentsChanged() const;
    // The texts into the edits, without counting as typing.
    void ShowTexts();
    void FocusRefusedText();
    bool m_showing = false;
    CDocDat* InnerContext() const;

    CCtrolDoc* m_doc = nullptr;
    int m_designType = 1;
    int m_loop = 0;
    CSliderCtrl m_slider;
    CBitmap m_goBitmap;
};
