#pragma once
// The ranges of the quantities the program's dialogs take, one per kind of field, so that a
// quantity typed into a sweep, the complete design or Modify Data is refused alike and its
// messages name the same range. The bounds are those of real converters with room to spare: what
// lies outside them is a typing error (a sign, a missing prefix, 1e308), never a design.
#include "libs/common/ValueRange.h"

namespace dv::ranges {

// The loop: the same bounds as the design method's fields.
inline constexpr ValueRange kCrossFrequency{0, 1e11, false, "Hz"};
inline constexpr ValueRange kPhaseMargin{0, 360, true, "\xBA"};

// The power stage.
inline constexpr ValueRange kVoltage{0, 10e3, false, "V"};
inline constexpr ValueRange kCurrent{0, 10e3, false, "A"};
inline constexpr ValueRange kPower{0, 1e6, false, "W"};
// Winding and capacitor resistances: an ideal part has none.
inline constexpr ValueRange kParasiticResistance{0, 1e3, true, "Ohms"};
inline constexpr ValueRange kInductance{0, 10, false, "H"};
inline constexpr ValueRange kCapacitance{0, 1, false, "F"};
inline constexpr ValueRange kSwitchingFrequency{0, 100e6, false, "Hz"};
inline constexpr ValueRange kTurnsRatio{0, 1e3, false, ""};
// The switches' own capacitance of a phase-shifted bridge; none is allowed.
inline constexpr ValueRange kSwitchCapacitance{0, 1e-6, true, "F"};
// The output ripple, in percent of the output voltage.
inline constexpr ValueRange kRipplePercent{0, 100, false, "%"};
// The flyback clamp voltage over the sum of the input and reflected voltages: the clamp stands
// above that sum.
inline constexpr ValueRange kSnubberCoefficient{1, 10, false, ""};

// Sensors, modulators and compensators.
inline constexpr ValueRange kGain{0, 1e3, false, ""};
inline constexpr ValueRange kPoleFrequency{0, 1e9, false, "Hz"};
inline constexpr ValueRange kCompensatorResistance{0, 1e9, false, "Ohms"};
inline constexpr ValueRange kCompensatorCapacitance{0, 1, false, "F"};
inline constexpr ValueRange kReferenceVoltage{0, 100, false, "V"};
// The compensating ramp of peak current mode; none is allowed.
inline constexpr ValueRange kRampSlope{0, 1e11, true, "V/s"};

} // namespace dv::ranges
