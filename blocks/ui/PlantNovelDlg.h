#pragma once
// CPlantNovelDlg: the window of the power stage. Its inputs follow the main filter of the
// single-line diagram (the block re-emits the diagram's filter changes as a refresh of this
// window); OK applies and closes the window.
#include "blocks/ui/EntityDlg.h"

class CPlantNovelDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CPlantNovelDlg)
public:
    CPlantNovelDlg(CConverter* converter, CEntity* entity);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // A new power stage of the edited block's type and owner, equal to it.
    std::unique_ptr<CEntity> MakeStage() const;
};
