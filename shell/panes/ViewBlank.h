#pragma once
// CViewBlank: the view class of the design document's template. The design window builds its
// own panes and never creates it; it is there so that the template has a view class.
#include "shell/panes/ViewPane.h"

class CViewBlank : public CViewPane {
    DECLARE_DYNCREATE(CViewBlank)
public:
    CViewBlank();
    ~CViewBlank() override;

protected:
    // Draws nothing.
    void OnDraw(CDC* dc) override;
    DECLARE_MESSAGE_MAP()
};
