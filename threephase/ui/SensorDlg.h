#pragma once
// CSensorDlg: what the windows of the current and the output-voltage sensor share. Options and
// check boxes take the block at once; the lists offer the multisampling update and the moving
// average only with oversampling.
#include "blocks/ui/EntityDlg.h"

class CSensorBlock;

class CSensorDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CSensorDlg)
public:
    CSensorDlg(CConverter* converter, CEntity* entity);

    void OnComboChanged(int key) override;
    void OnCheckChanged(int key) override;
    void Refresh() override;

protected:
    // The option key of the filter-type list (3 in the current sensor, 2 in the voltage sensor).
    virtual int FilterListKey() const = 0;
    // The current sensor's own lists: refilled after the base refresh, and their choices.
    virtual void RefillOwnLists() {}
    virtual void OnOwnComboChanged(int, int) {}

    CSensorBlock* Block() const;
    CComboBox* OptionList(int key) const;
    // Empties a list, adds the choices and selects `selection`.
    void Fill(CComboBox* list, const std::vector<CString>& choices, int selection);
};
