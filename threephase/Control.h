#pragma once
// CControl: the control-structure block, type 7. It holds nothing of its own: it shows the block
// diagram that the single-line diagram's control scheme, mode and main filter and the phase-locked
// loop's alignment choose, and tells its dialog to refresh when one of them changes.
#include "blocks/Entity.h"

class CControl : public CEntity {
public:
    explicit CControl(CConverter* owner);

    CString GetName() override;
    int GetPictureId() override;
    int GetHelpId() override;
};
