#include "shell/graphwin/ConverterGraphicsDlg.h"

IMPLEMENT_DYNAMIC(CConverterGraphicsDlg, CGraphicsDlg)
