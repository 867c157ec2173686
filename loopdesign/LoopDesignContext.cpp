#include "loopdesign/LoopDesignContext.h"

#include "loopdesign/DocDat.h"

namespace {
LoopDesignDirectory* g_directory = nullptr;
} // namespace

LoopDesignDirectory* SetLoopDesignDirectory(LoopDesignDirectory* directory)
{
    LoopDesignDirectory* previous = g_directory;
    g_directory = directory;
    return previous;
}

LoopDesignHost* LoopDesignOwnerOf(const CPlant* plant)
{
    return plant && g_directory ? g_directory->OwnerOf(*plant) : nullptr;
}

LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner)
{
    // A record computes with the design it belongs to, whichever design window is active; the
    // document gives its records' plants itself as owner whenever it stores or reads them.
    LoopDesignHost* design = LoopDesignOwnerOf(record.GetPlant());
    if (!design && g_directory) design = g_directory->ActiveDesign();
    if (design) return design->GetLoopDesignContext();
    LoopDesignContext context;
    context.outer = &record;
    context.inner = inner;
    return context;
}
