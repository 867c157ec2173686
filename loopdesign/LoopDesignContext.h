#pragma once
// The loop-design context: what a record's loop calculations read of the design that holds the
// record (LoopDesignContext, plants/DesignReader.h). The calculations find the design through the
// design layer's reader: the design behind a plant's owner link, or the design of the active design
// window. Without either (a record computed on its own) no record has a design.
#include "plants/DesignReader.h"

#include <optional>

class CDocDat;
class CPlant;

// The context of the design that owns the plant, or none (no plant, or a plant no design owns).
std::optional<LoopDesignContext> LoopDesignOwnerOf(const CPlant* plant);

// The context of the record's own design (its plant's owner) when it has one; else that of the
// active design (a record no design owns, computed for whatever design is on screen); else a
// single-loop design with the record as outer context and `inner` as inner.
LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner);
