#include "document/CtrolDoc.h"

#include "plants/Plant.h"

IMPLEMENT_DYNCREATE(CCtrolDoc, CObject)

CCtrolDoc::CCtrolDoc() = default;

CCtrolDoc::~CCtrolDoc() = default;

namespace {
ActiveCtrolDocLookup g_activeLookup = nullptr;
} // namespace

CCtrolDoc* GetActiveCtrolDoc() { return g_activeLookup ? g_activeLookup() : nullptr; }

void SetActiveCtrolDocLookup(ActiveCtrolDocLookup lookup) { g_activeLookup = lookup; }

LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner)
{
    LoopDesignContext context;
    CCtrolDoc* doc = GetActiveCtrolDoc();
    if (!doc && record.GetPlant()) doc = record.GetPlant()->m_pDoc;
    if (!doc) {
        context.outer = &record;
        context.inner = inner;
        return context;
    }
    context.designType = doc->m_designType;
    context.outer = &doc->m_outerRecord;
    context.inner = &doc->m_innerRecord;
    return context;
}
