#pragma once
// What the converter asks of the blocks that its factory makes: the sensors, the modulator, the
// compensators and the phase-locked loop. The converter answers its typed queries through these
// roles, so it knows what a block answers, not which class it is; each block implements the role
// of its place in the design, and the converter finds the role once, when it makes the blocks.
#include "platform/base/String.h"

#include <complex>

// A measuring chain in a loop: the current sensor (type 3) and the output-voltage sensor (type 5).
class CSensorRole {
public:
    virtual ~CSensorRole();
    // The chain's response as the design gives it now.
    virtual std::complex<double> Evaluate(std::complex<double> s) = 0;
    // Samples per switching period under oversampling.
    virtual double GetNs() const = 0;
    virtual bool HasConditioning() const = 0;
    virtual bool HasLowPass() const = 0;
    virtual bool HasUnityGain() const = 0;
};

// What only the current sensor (type 3) answers: the update technique of the digital controller.
class CUpdateTechniqueRole {
public:
    virtual ~CUpdateTechniqueRole();
    // The loop's delay in seconds (0 in an analog design).
    virtual double GetDelay() = 0;
    // The period at which the digital loop samples and updates the duty (0 in an analog design).
    virtual double GetUpdatePeriod() = 0;
    virtual bool IsSingleUpdate() const = 0;
    virtual bool IsDoubleUpdate() const = 0;
};

// The grid voltage sensor (type 4).
class CGridSensorRole {
public:
    virtual ~CGridSensorRole();
    virtual std::complex<double> Evaluate(std::complex<double> s) = 0;
    // The sensor's static gain.
    virtual double GetKes() const = 0;
};

// The modulator (type 8).
class CModulatorRole {
public:
    virtual ~CModulatorRole();
    // The peak of the carrier that turns the controller's output into a duty cycle.
    virtual double GetCarrierPeak() = 0;
};

// A compensator of a loop: the current (type 10) and the voltage compensator (type 12).
class CCompensatorRole {
public:
    virtual ~CCompensatorRole();
    // The compensator's response as the design gives it now.
    virtual std::complex<double> Evaluate(std::complex<double> s) = 0;
};

// The phase-locked loop (type 6): the frame the grid voltage is aligned with and transformed to.
class CSynchRole {
public:
    virtual ~CSynchRole();
    virtual bool IsAlignD() const = 0;
    virtual bool IsAlignQ() const = 0;
    virtual bool IsAmplitudeInvariant() const = 0;
    virtual bool IsPowerInvariant() const = 0;
    virtual bool IsNormalized() const = 0;
    // What the user is to be told after the synchronisation was chosen anew: how the PLL's design
    // moved to stand on the new loop, or that its gains do not hold there; empty when it carried over.
    virtual CString GetKindNotice() const = 0;
};
