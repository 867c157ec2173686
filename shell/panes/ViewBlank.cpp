/*
 * Supplies a dynamically creatable view with an empty message map and no painting.
 */
#include "shell/panes/ViewBlank.h"

IMPLEMENT_DYNCREATE(CViewBlank, CViewPane)

BEGIN_MESSAGE_MAP(CViewBlank, CViewPane)
END_MESSAGE_MAP()

CViewBlank::CViewBlank() = default;
CViewBlank::~CViewBlank() = default;

void CViewBlank::OnDraw(CDC*) {}
