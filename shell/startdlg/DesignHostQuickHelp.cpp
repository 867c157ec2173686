// The design window host's quick help: the gestures of the design window's graphs.
#include "shell/app/DesignHost.h"

#include "shell/startdlg/QuickHelpDlg.h"

void CDesignHost::ShowQuickHelp(int kind) { RunQuickHelp(kind); }
