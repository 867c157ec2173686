#pragma once
// CSensorCurrentDlg: the window of the current sensor, with its update-technique list.
#include "threephase/ui/SensorDlg.h"

class CSensorCurrentDlg : public CSensorDlg {
    DECLARE_DYNAMIC(CSensorCurrentDlg)
public:
    CSensorCurrentDlg(CConverter* converter, CEntity* entity) : CSensorDlg(converter, entity) {}

protected:
    int FilterListKey() const override;
    void RefillOwnLists() override;
    void OnOwnComboChanged(int key, int selection) override;
};
