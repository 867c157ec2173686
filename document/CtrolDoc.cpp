#include "document/CtrolDoc.h"

IMPLEMENT_DYNCREATE(CCtrolDoc, CObject)

CCtrolDoc::CCtrolDoc() = default;

CCtrolDoc::~CCtrolDoc() = default;
