// Least bodies of the simulator-file operations until their own file takes over.
#include "blocks/CtlDoc.h"

int CCtlDoc::ExportToZelt() { return 0; }
CString CCtlDoc::BuildParamText() { return CString(); }
CString CCtlDoc::BuildTransferText(const CString&, const CString&) { return CString(); }
