// The graphs the design window draws, rebuilt from the loop records.
#include "document/CtrolDoc.h"

void CCtrolDoc::RefreshGraphs() {}
