#pragma once
// CSynchDlg: the window of the phase-locked loop. The "Edit group" list chooses which two of the
// eight design values are inputs (only their edits are enabled); "Kz and Rz" is offered in a
// digital design only. The axis list and the "Normalized SRF PLL" box apply at once.
#include "blocks/ui/EntityDlg.h"

class CSynch;

class CSynchDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CSynchDlg)
public:
    CSynchDlg(CConverter* converter, CEntity* entity);

    void OnComboChanged(int key) override;
    void OnCheckChanged(int key) override;
    void Refresh() override;
    bool AfterApply() override;

    // The methods the "Edit group" list offers now, and enables the edits of the chosen one.
    void FillEditGroupCombo();

private:
    CSynch* Block() const;
    bool HasSynchronisation() const;
    void EnableGroupEdits();
};
