// Least body of the base simulator export until its own file takes over: it answers as a
// cancelled export.
#include "document/CtrolDoc.h"

int CCtrolDoc::ExportToZelt() { return 0; }
