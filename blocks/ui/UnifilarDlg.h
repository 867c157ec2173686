#pragma once
// CUnifilarDlg: the window of the single-line diagram. Its six option lists and the "Digital" box
// apply each change at once; it has no OK or Cancel, and Help takes OK's place.
#include "blocks/ui/EntityDlg.h"

class CUnifilar;

class CUnifilarDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CUnifilarDlg)
public:
    CUnifilarDlg(CConverter* converter, CEntity* entity);

    void OnComboChanged(int key) override;
    void OnCheckChanged(int key) override;
    // No phase-locked loop to choose (a loaded design without synchronisation).
    void DisablePLLChoice();

protected:
    BOOL OnInitDialog() override;
    // Every change is applied at once, so Enter has nothing to apply and Escape nothing to take
    // back: reverting to the values the window opened with would change the design without a word
    // to the blocks that depend on it.
    void OnOK() override;
    void OnCancel() override;

private:
    CUnifilar* Diagram() const;
    CComboBox* OptionList(int key) const;
};
