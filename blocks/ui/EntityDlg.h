#pragma once
// CEntityDlg: the modeless parameter window of a block. It edits the block through the generic
// rows of CInputDialog, checks new values on a throw-away candidate before they reach the block,
// applies them so that the model recomputes, reverts with Cancel to the values last applied,
// follows the block's picture, offers the Sweep window of the blocks designed from a pair of
// values, tells its observers (the window manager) when it is closed, and saves its placement with
// the document. OK applies and closes the window, Cancel reverts and closes it; closing only hides it.
#include "core/Observer.h"
#include "core/Subject.h"
#include "shell/dialogkit/InputDialog.h"

#include <map>
#include <memory>
#include <vector>

class CConverter;
class CEntity;
class CSweepDlg;

class CEntityDlg : public CInputDialog, public CObserver, public CSubject {
    DECLARE_DYNAMIC(CEntityDlg)
public:
    CEntityDlg(UINT templateId, CConverter* converter, CEntity* entity);
    ~CEntityDlg() override;

    // Reads and checks the edits on `candidate` (a block of the edited block's class, equal to it)
    // and, when they pass, writes them into the block, recalculates it and lets it notify its
    // events; the working copy then follows the block. Answers AfterApply's answer, or false when
    // a value was refused (its message shown, the block unchanged).
    bool ApplyInputs(std::unique_ptr<CEntity> candidate);
    // The window manager may show this window (false when the block is absent from the design).
    virtual bool IsActive();
    void SetActive(bool active) { m_active = active; }
    // Runs after values were applied, for the derived dialogs' own controls; answers whether all
    // went well.
    virtual bool AfterApply();
    // Values applied by OK are said in the title ("<block> - values applied") until the user
    // changes one.
    static constexpr const char* kAppliedTitle = " - values applied";
    void OnInputEdited() override;
    // The working copy takes the block's values (after the block changed outside the dialog).
    void RestoreWorkingCopy();

    // Events 65..74 refresh the window.
    void Update(CSubject* subject, int eventId) override;
    void Refresh() override;
    // Stores the block's new picture id in the block and shows its metafile.
    void UpdatePicture() override;
    // The input rows follow only the vertical size change; the buttons follow the corner.
    bool MoveControls(int dx, int dy) override;
    // Wide enough for the input grid and for the row of buttons shown, Sweep included.
    int GetMinWidth() override;

    // The placement record: window rectangle, the Sweep window's state and rectangle for a block
    // with a sweep, and the input grid's layout.
    void Serialize(CArchive& ar) override;

    // --- Sweep window ----------------------------------------------------------------------------
    // Edit group -> indices of the sweep values that group edits; the ranges are sized to match.
    void SetSweepParams(const std::map<int, std::vector<int>>& groups);
    // Shows the Sweep window when hidden and hides it when shown (created on first use).
    void ToggleSweepWindow();
    // Creates the Sweep window hidden.
    void CreateSweepWindow();
    // For the window manager: the Sweep window follows this window only while it is open.
    void ShowSweepWindow(bool show);
    // The Sweep window shows the block's current values.
    void UpdateSweepWindow();
    // Fits every sweep range around its value and puts each slider on its value.
    void UpdateSweepRanges();
    // Slider position of sweep value `valueIndex`, shown in row `row`.
    int SliderPosition(int valueIndex, int row);
    // A slider moved: the row's input takes the value of that position and is applied at once.
    void OnSliderMoved(int valueIndex, int row, int position);
    // Applies the dialog's values in the edit group that owns sweep value `valueIndex`, without
    // checks (a slider only makes values inside its range).
    void ApplySweepValue(int valueIndex);
    // Asks for a new range of sweep value `valueIndex`; the block is not touched.
    void ModifySweepRange(int valueIndex, int row);

    CEntity* GetEntity() const { return m_entity; }
    CConverter* GetConverter() const { return m_converter; }
    CEntity* GetWorkingCopy() const { return m_workingCopy.get(); }
    CSweepDlg* GetSweepWindow() const { return m_sweepDlg.get(); }
    bool IsSweepOpen() const { return m_sweepOpen; }
    const std::vector<double>& GetSweepMinima() const { return m_sweepMin; }
    const std::vector<double>& GetSweepMaxima() const { return m_sweepMax; }

protected:
    BOOL OnInitDialog() override;
    // Applies the edits through a candidate made by the converter's factory and closes the window;
    // values refused keep it open with their message.
    void OnOK() override;
    // The block goes back to the working copy, the edits reload and the window closes.
    void OnCancel() override;
    afx_msg void OnClose();
    // Closes the window as its title bar's close does: the Sweep window with it, and the window
    // manager told (it hides the window).
    void Dismiss();
    afx_msg void OnSweep();
    afx_msg void OnHelp();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // The "New range" dialog: shows the two limit texts and the current value, answers true on
    // OK with the texts as accepted.
    virtual bool RunRangeDialog(CString& maximumText, CString& minimumText, double current);
    // A new block of the edited block's class, equal to it.
    std::unique_ptr<CEntity> MakeCopyOfEntity();
    DECLARE_MESSAGE_MAP()

    CEntity* m_entity;           // not owned
    bool m_sweepOpen = false;
    std::unique_ptr<CSweepDlg> m_sweepDlg;
    bool m_active = true;
    std::unique_ptr<CEntity> m_workingCopy;
    CConverter* m_converter;     // not owned
    // False until OnInitDialog ran: the first picture of a block is stored without event 63.
    bool m_pictureEvents = false;
    std::map<int, std::vector<int>> m_sweepGroups;
    std::vector<double> m_sweepMin;
    std::vector<double> m_sweepMax;

private:
    int m_shownPicture = -1; // the picture id the frame shows
};
