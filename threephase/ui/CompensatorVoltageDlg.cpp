#include "threephase/ui/CompensatorVoltageDlg.h"

IMPLEMENT_DYNAMIC(CCompensatorVoltageDlg, CCompensatorDlg)
