#pragma once
// The families of drawings. Each returns the function that draws one member into a design area.
#include "drawings/Catalogue.h"

namespace pictures {

using Draw = std::function<void(Sketch&, double, double)>;

// ---- plants (power stages with the sensed or controlled quantity marked) ----
enum class Topology { Buck, Boost, BuckBoost, Flyback, Forward, PhaseShiftedBridge, DualActiveBridge, PfcBoost };
enum Mark : int {
    kMarkVo = 1,        // output voltage controlled
    kMarkIL = 2,        // inductor current sensed
    kMarkID = 4,        // diode current sensed
    kMarkISwitch = 8,   // switch current (peak current mode)
    kPeakCurrent = 16,  // the switch driven by the peak-current modulator
    kInnerOuter = 32,   // two loops: the current mark is the inner, vo the outer
    kConstantPower = 64, // PFC: constant-power load
    kShunt = 128,       // PFC: current measured by the shunt Ri (else a Hall sensor)
    kMarkI2 = 256,      // DAB: average bridge-2 current
};
Draw PlantPicture(Topology topology, int marks);
Draw MeasuredResponsePlant();
Draw EquationElement(const std::string& name, bool z, int size);

// ---- compensators ----
enum class Network { Type3, Type2, PI, SinglePole };
struct CompensatorLook {
    Network network = Network::Type3;
    bool unattenuated = false; // takes the sensed quantity itself, Rar from the minus input
    bool rarToSupply = false;  // Rar to Vcc instead of ground (Vref above Vo)
    int loop = 2;              // 0 inner, 1 outer, 2 single loop
    bool drivesModulator = true;
    bool pfcChip = false;      // the current amplifier of the controller-chip multiplier
};
Draw CompensatorPicture(CompensatorLook look);
Draw PiByParameters(CompensatorLook look);
// PI (false) or PID (true) digital; whole: the full chain of the digital compensator dialog.
Draw DigitalCompensator(bool pid, int loop, bool drivesModulator, bool whole);
Draw DigitalEquationCompensator();

// ---- sensors and other elements ----
enum class SensorKind { Divider, Embedded, Transducer, Hall, Isolated, Empty };
Draw SensorPicture(SensorKind kind, int loop);
Draw PfcMultiplier(bool chip);
Draw ShuntSensor(const std::string& name, bool peakCurrent);
Draw PeakCurrentModulator(bool waveforms);
Draw NoPicture();
Draw NoPlant();
Draw NoCompensator();

// ---- the complete design's schematic and efficiency tabs (0 buck ... 4 forward) ----
Draw CompleteDesign(int topology);
Draw EfficiencyPicture(int topology);

// ---- three-phase blocks (metafiles) ----
Draw ThreePhaseOverview();
Draw SingleLineDiagram(int filter); // 0 L, 1 LCL, 2 LCL passive damping, 3 LCL active damping
Draw ThreePhasePowerStage(int filter, bool emi);
Draw ControlStructure(bool dq, bool pr, bool digital, bool alignQ, int filter);
Draw GenericControlStructure();
Draw PhaseLockedLoop(bool qsg, bool digital, bool normalised, bool alignQ);
Draw ThreePhaseModulator(int scheme, bool digital); // 0 PWM, 1 SVPWM, 2 DPWM min, 3 DPWM max, 4 DPWM1
// Sensors: kind 0 inductor current, 1 output voltage, 2 grid voltage. filter: -1 none,
// 0 FIR moving average, 1 IIR 2nd order, 2 IIR 1st order. options: bit 0 signal conditioning,
// bit 1 low-pass filter, bit 2 unity-gain feedback.
Draw SensorChain(int kind, bool digital, bool synchronised, int filter, int options);
Draw GenericSensor(int kind);
Draw ThreePhaseCompensator(int form); // 0 PI standard, 1 PI parallel, 2 PI digital, 3 PR, 4 PR digital
Draw GenericThreePhaseCompensator();
Draw EmiFilter(int structure);
Draw BlockDefault();

} // namespace pictures
