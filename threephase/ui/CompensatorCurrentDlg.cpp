#include "threephase/ui/CompensatorCurrentDlg.h"

IMPLEMENT_DYNAMIC(CCompensatorCurrentDlg, CCompensatorDlg)
