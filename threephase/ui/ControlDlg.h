#pragma once
// CControlDlg: the window of the control-structure block, mostly its picture. OK and Cancel are
// enabled only for an LCL filter with active damping. The window opens as wide as its extra width
// makes it and as high as the picture needs to fill that width.
#include "blocks/ui/EntityDlg.h"

class CControlDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CControlDlg)
public:
    CControlDlg(CConverter* converter, CEntity* entity);

    void Refresh() override;

    // The size the extra percentages give, then the height (as far as the work area allows,
    // narrowing the window then) at which the picture, kept at its aspect ratio, fills the
    // drawing area.
    void InitLayout() override;
};
