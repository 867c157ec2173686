// Least bodies of the simulator-file operations until their own file takes over.
#include "blocks/CtlDoc.h"

int CCtlDoc::ExportToZelt() { return 0; }
CString CCtlDoc::BuildParamText() { return CString(); }
CString CCtlDoc::BuildTransferText(const CString&, const CString&) { return CString(); }
CString CCtlDoc::GetPowerStageTemplate() { return CString(); }
CString CCtlDoc::GetModulatorTemplate(const CString&) { return CString(); }
CString CCtlDoc::GetSensorOptionsTemplate() { return CString(); }
CString CCtlDoc::GetControlTemplate(const CString&) { return CString(); }
bool CCtlDoc::BuildCCodeFile(const CString&, const std::vector<CString>&) { return false; }
