#include "loopdesign/LoopDesignContext.h"

#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

std::optional<LoopDesignContext> LoopDesignOwnerOf(const CPlant* plant)
{
    // A plant names an owner document only once the design layer, and with it its reader, exists.
    if (!plant || !plant->m_pDoc) return std::nullopt;
    return plant_context::Reader().Context(*plant->m_pDoc);
}

LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner)
{
    // A record computes with the design it belongs to, whichever design window is active; the
    // document gives its records' plants itself as owner whenever it stores or reads them.
    if (std::optional<LoopDesignContext> own = LoopDesignOwnerOf(record.GetPlant())) return *own;
    const plant_context::DesignReader* reader = plant_context::InstalledReader();
    if (CCtrolDoc* active = reader ? reader->ActiveDesign() : nullptr) return reader->Context(*active);
    LoopDesignContext context;
    context.outer = &record;
    context.inner = inner;
    return context;
}
