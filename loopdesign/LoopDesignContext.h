#pragma once
// The loop-design context: what a record's loop calculations read of the design that holds the
// record. A design that holds loop records implements LoopDesignHost; the design layer tells the
// calculations which design owns a plant and which design is on screen through the directory it
// installs. Without a directory (a record computed on its own) no record has a design.
class CDocDat;
class CPlant;

// The design type, the complete-design state and the outer and inner records that serve as
// context of the plant's loop functions.
struct LoopDesignContext {
    // The design types the loop calculations tell apart, numbered as the design document is.
    enum : int { kSingleLoop = 1, kDoubleLoop = 2 };
    int designType = kSingleLoop;
    // The design came from the complete power-stage design: its sensor divider is sized for the
    // requirements' minimum output power rather than for the plant's.
    int completeDesign = 0;
    double completeDesignPower = 0;
    CDocDat* outer = nullptr;
    CDocDat* inner = nullptr;
};

// A design that holds loop records and answers their context.
class LoopDesignHost {
public:
    virtual LoopDesignContext GetLoopDesignContext() = 0;

protected:
    ~LoopDesignHost() = default;
};

// Finds designs for the loop calculations: the design behind a plant's owner link, and the design
// of the active design window (null when there is none).
class LoopDesignDirectory {
public:
    virtual ~LoopDesignDirectory() = default;
    virtual LoopDesignHost* OwnerOf(const CPlant& plant) = 0;
    virtual LoopDesignHost* ActiveDesign() = 0;
};
// Installs the directory (null: none) and answers the previous one.
LoopDesignDirectory* SetLoopDesignDirectory(LoopDesignDirectory* directory);

// The design that owns the plant, or null (no plant, no owner, or no directory).
LoopDesignHost* LoopDesignOwnerOf(const CPlant* plant);

// The context of the record's own design (its plant's owner) when it has one; else that of the
// active design (a record no design owns, computed for whatever design is on screen); else a
// single-loop design with the record as outer context and `inner` as inner.
LoopDesignContext GetLoopDesignContext(CDocDat& record, CDocDat* inner);
