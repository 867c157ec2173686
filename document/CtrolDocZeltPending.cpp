// Least bodies of the simulator export's steps until their own files take over: every step
// answers as a cancelled one would, and the texts stay empty.
#include "document/CtrolDoc.h"

bool CCtrolDoc::SelectSchematicFile(CString&) { return false; }
bool CCtrolDoc::AskExportOptions() { return false; }
bool CCtrolDoc::SaveParamFile(const CString&) { return false; }
bool CCtrolDoc::SaveTransferFile(const CString&) { return false; }
void CCtrolDoc::AddFileHeader(CString& text) { text.Empty(); }
void CCtrolDoc::AddTransferFileHeader(CString& text, const CString&, const CString&) { text.Empty(); }
void CCtrolDoc::AddConverterType(CString&) {}
void CCtrolDoc::AddGetOptions(CString&, int) {}
void CCtrolDoc::RunZelt(const CString&) {}
