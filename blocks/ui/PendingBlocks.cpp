// Least bodies of functions whose owners are building them elsewhere.
#include "blocks/ui/EntityDlg.h"
#include "libs/pixoran/Pixoran.h"

int GetEmfID(int) { return 0; }

bool CEntityDlg::RunRangeDialog(CString&, CString&, double) { return false; }
