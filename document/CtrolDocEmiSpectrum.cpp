// CCtrolDoc: the EMI spectrum window. It stands alone: it reads nothing of the design and changes
// nothing in it, so the document only asks its host to run it.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"

void CCtrolDoc::OnEMIFilterSpectrum() { Host().RunEMIFilterSpectrum(); }
