// The two report texts of the loop records.
#include "document/CtrolDoc.h"

void CCtrolDoc::MakeOutputReport() {}

void CCtrolDoc::MakeInputReport() {}
