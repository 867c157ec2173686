// Least bodies of what the complete-design flow provides; replaced by its own at the merge.
#include "document/CtrolDoc.h"

int CCtrolDoc::CalculateCompleteDesignLosses() { return 0; }
