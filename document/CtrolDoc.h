#pragma once
// CCtrolDoc: the design document of every design window. It holds the whole design: the design
// type and the two loop records (the outer or only loop, and the inner loop of the double-loop
// designs) with the state the loop design reads. Plants reach it through their owner-document
// pointer.
#include "loopdesign/DocDat.h"

#include "platform/base/Object.h"

class CCtrolDoc : public CObject {
    DECLARE_DYNCREATE(CCtrolDoc)
public:
    // Design types.
    enum {
        kDesignNone = 0,
        kDesignSingleLoop = 1,
        kDesignDoubleLoop = 2,
        kDesignPfc = 3,
        kDesignThreePhasePfc = 105,
        kDesignPeakCurrentMode = 5218,
    };

    CCtrolDoc();
    CCtrolDoc(const CCtrolDoc&) = delete;
    CCtrolDoc& operator=(const CCtrolDoc&) = delete;
    ~CCtrolDoc() override;

    CDocDat m_outerRecord; // the outer loop, or the only loop
    CDocDat m_innerRecord; // the inner loop of the double-loop designs (types 2 and 3)
    int m_designType = kDesignNone;
    // The design came from the complete-design flow, and it has not been modified since.
    int m_completeDesignDone = 0;
    int m_completeDesignFresh = 1;
};

// The design document of the active design window, or null when there is no main window or its
// active child is not a design window. The main window installs the lookup; without one (tests,
// benchmarks, command-line runs) the answer is null.
CCtrolDoc* GetActiveCtrolDoc();
using ActiveCtrolDocLookup = CCtrolDoc* (*)();
void SetActiveCtrolDocLookup(ActiveCtrolDocLookup lookup);

// What a loop calculation reads of its design document: the design type, the complete-design
// state and the outer and inner records that serve as context of the plant's loop functions.
struct LoopDesignContext {
    int designType = CCtrolDoc::kDesignSingleLoop;
    // The output power of a complete power-stage design applies; 0 until complete designs carry
    // their data into the document.
    int completeDesign = 0;
    double completeDesignPower = 0;
    CDocDat* outer = nullptr;
    CDocDat* inner = nullptr;
};

// The active design document when there is one; else the record's own document (its plant's
// owner); else a single-loop design with the record as outer context and `inner` as inner.
LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner);
