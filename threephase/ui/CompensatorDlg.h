#pragma once
// CCompensatorDlg: what the windows of the current and the voltage compensator share. The option
// lists offer only the forms and edit groups that fit the block's shape now, only the two edits of
// the active pair can be typed, a form change takes the block at once (Cancel does not undo it)
// and drops a pair the new form does not show.
#include "blocks/ui/EntityDlg.h"

class CCompensatorBlock;

class CCompensatorDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CCompensatorDlg)
public:
    CCompensatorDlg(CConverter* converter, CEntity* entity);

    void OnComboChanged(int key) override;
    // The position of the option's choice `selection` among the list's items, found by its text
    // (the lists leave choices out); -1 when it is not there.
    int GetFallbackSelection(CComboBox* list, int selection) override;
    void Refresh() override;
    bool AfterApply() override;

protected:
    BOOL OnInitDialog() override;
    // Takes back the edit group chosen since the last apply; the form stays (it changed the block).
    void OnCancel() override;
    // The current dialog keeps its "Implementation" list in step with the shape; the voltage
    // block has only two forms to show.
    virtual bool FiltersForms() { return false; }

    CCompensatorBlock* Block() const;
    CComboBox* OptionList(int key) const;
};
