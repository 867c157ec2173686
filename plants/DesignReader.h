#pragma once
// How the plants and the loop calculations read the design they are evaluated with. A plant knows a
// loop's design record (CDocDat) and the design document that owns it (CCtrolDoc, the element's
// m_pDoc) only by name, as both live in higher layers: the design layer describes them through the
// one reader below, which it installs when its library loads. A record or a document handed to a
// plant therefore always comes with its reader.
#include <complex>

class CCtrolDoc;
class CDocDat;
class CMetaFunci;
class CPlant;

// What a record's loop calculations read of the design that holds the record: the design type, the
// complete-design state and the outer and inner records that serve as context of the plant's loop
// functions.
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

namespace plant_context {

class DesignReader {
public:
    // --- A loop's design record ------------------------------------------------------------------
    virtual const CMetaFunci& Sensor(const CDocDat& record) const = 0;
    virtual const CMetaFunci& Modulator(const CDocDat& record) const = 0;
    virtual const CMetaFunci& Compensator(const CDocDat& record) const = 0;
    // The current sensor and the modulator of a peak-current-mode design, and the gain by which
    // that modulator scales the current-programmed plant.
    virtual const CMetaFunci& CurrentSensor(const CDocDat& record) const = 0;
    virtual const CMetaFunci& PcmcModulator(const CDocDat& record) const = 0;
    virtual double PcmcModulatorGain(const CDocDat& record) const = 0;
    // The multiplier of a PFC design.
    virtual const CMetaFunci& Multiplier(const CDocDat& record) const = 0;
    // The crossover frequency fc of the design point (Hz).
    virtual double CrossoverFrequency(const CDocDat& record) const = 0;
    // The compensator's operating-point resistor Rar.
    virtual double CompensatorRar(const CDocDat& record) const = 0;
    virtual CPlant* Plant(const CDocDat& record) const = 0;
    // The record's closed loop at s, as the record computes it.
    virtual std::complex<double> ClosedLoop(const CDocDat& record, std::complex<double> s) const = 0;
    // ClosedLoop at s = j·w[i] for the n angular frequencies w, into out, to the bit.
    virtual void ClosedLoopOnAxis(const CDocDat& record, const double* w, int n, std::complex<double>* out) const = 0;

    // --- A design document -----------------------------------------------------------------------
    // The document's design type, complete-design state and loop records.
    virtual LoopDesignContext Context(CCtrolDoc& design) const = 0;
    // The design of the active design window, or null when there is none.
    virtual CCtrolDoc* ActiveDesign() const = 0;

protected:
    ~DesignReader() = default;
};

// Installs the reader the plants and the loop calculations use from now on; it lives as long as the
// program.
void UseDesignReader(const DesignReader& reader);

// The installed reader, or null in a program without the design layer (there no record or document
// exists to be read).
const DesignReader* InstalledReader();
// The installed reader, where a record or a document is at hand (and so the design layer loaded).
const DesignReader& Reader();

} // namespace plant_context
