#pragma once
// How the plants read the design records they are evaluated with and the design that owns them.
// A plant knows a record (CDocDat) and its owner document (CCtrolDoc, the element's m_pDoc) only by
// name: the design describes them through the two readers below, which it installs when it makes
// its first record and its first document. A record or a document handed to a plant therefore
// always comes with its reader.
#include <complex>

class CCtrolDoc;
class CDocDat;
class CMetaFunci;
class CPlant;

namespace plant_context {

// The parts of a loop's design record that the plants read.
class RecordReader {
public:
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

protected:
    ~RecordReader() = default;
};

// The loop records of the design a plant belongs to.
class DesignReader {
public:
    virtual CDocDat* OuterRecord(CCtrolDoc& design) const = 0;
    virtual CDocDat* InnerRecord(CCtrolDoc& design) const = 0;

protected:
    ~DesignReader() = default;
};

// The readers the plants use from now on; each lives as long as the program.
void UseRecordReader(const RecordReader& reader);
void UseDesignReader(const DesignReader& reader);

// The installed readers. Only valid once a record (a document) exists.
const RecordReader& Records();
const DesignReader& Designs();

} // namespace plant_context
