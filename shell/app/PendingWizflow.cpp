// Least body until the Modify Data dialog is in.
#include "shell/app/DesignHost.h"

int RunModifyDataDialog(CCtrolDoc&, ModifyDataRun&) { return IDCANCEL; }
