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
