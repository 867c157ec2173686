// Least bodies until the complete-design flow is in.
#include "document/CtrolDoc.h"

void CCtrolDoc::CompleteDesign() {}
void CCtrolDoc::OnModifyCompleteDesign() {}
int CCtrolDoc::CalculateCompleteDesignLosses() { return 0; }
