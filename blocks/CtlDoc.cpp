// CCtlDoc: construction, start of a three-phase design, reports and the design's windows.
#include "blocks/CtlDoc.h"

#include "blocks/Converter.h"

IMPLEMENT_DYNCREATE(CCtlDoc, CCtrolDoc)

CCtlDoc::CCtlDoc() = default;

CCtlDoc::~CCtlDoc() = default;
