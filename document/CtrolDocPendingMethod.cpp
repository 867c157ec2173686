// The method box's forwards of the design document, until the document keeps its method box.
#include "document/CtrolDoc.h"

bool CCtrolDoc::SetDesignPoint(double, double) { return false; }

void CCtrolDoc::OnSolutionMapClosed() {}

void CCtrolDoc::SetManualFrequency(int, double) {}

int CCtrolDoc::CalcRegulatorResponse(int, double*, double*, double*, double*, int) { return 0; }
