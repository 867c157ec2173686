// Least bodies of the simulator export's steps until their own files take over.
#include "document/CtrolDoc.h"

void CCtrolDoc::RunZelt(const CString&) {}
int CCtrolDoc::FindZeltExecutable(int, CString&) { return -1; }
long CCtrolDoc::SendFileToZelt(const CString&, const CString&) { return 0; }
