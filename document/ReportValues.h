#pragma once
// Where the design reports find their values in the element records and the loop record. Kept in
// one place so that the reports and the other readers of these fields agree.
#include "core/MetaFunci.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"
#include "plants/PlantTiming.h"

#include "libs/nimbrel/Nimbrel.h"

#include <cmath>

namespace report_values {

// A value in engineering notation without a blank before the prefix. A value that is not a number
// (a carrier without rise time, say) reads "nan" whatever its sign bit.
inline CString En(double value) { return std::isnan(value) ? CString("nan") : NumbToElect(value, false); }

// The compensator keeps the carrier of its analog modulator with its other settings: peak Vp in
// K1, valley Vv in K2, rise time tr in K3; the output saturation Vsat in K4; the oscillator parts
// Ct (F) and Rset (Ω) of a UC3854A-based PFC in K5 and K6.
inline double CarrierPeak(const CMetaFunci& c) { return c.m_K1; }
inline double CarrierValley(const CMetaFunci& c) { return c.m_K2; }
inline double CarrierRiseTime(const CMetaFunci& c) { return c.m_K3; }
inline double Saturation(const CMetaFunci& c) { return c.m_K4; }
inline double OscillatorCt(const CMetaFunci& c) { return c.m_K5; }
inline double OscillatorRset(const CMetaFunci& c) { return c.m_K6; }
// The reference the compensator keeps for the embedded divider and the unattenuated types.
inline double CompensatorReference(const CMetaFunci& c) { return c.m_aux; }

// The thirteen digital parameters of the digital PI/PID, by position.
enum DigitalParam {
    kNsteps, kTsync, kGmod, kTdelay, kVmin, kVmax, kNbits, kFsamp, kVrefDigital, kX, kY, kDpwmType, kCoefFormat
};
inline double Digital(const CMetaFunci& c, DigitalParam p) { return c.m_digitalParams[p]; }

// An element's continuous function is polynomials 2 (numerator) and 3 (denominator), s^4 first:
// the constant numerator term is a sensor's or a gain modulator's gain, the s term of the
// denominator a sensor's time constant.
inline double ConstantGain(const CMetaFunci& e) { return e.m_poly[2][4]; }
inline double DenominatorS1(const CMetaFunci& e) { return e.m_poly[3][3]; }
inline double SensorPole(const CMetaFunci& s) { return s.m_sensorBandwidth; }
// A voltage divider's upper and lower resistors and the power in each.
inline double DividerUpper(const CMetaFunci& s) { return s.m_Jn[0]; }
inline double DividerLower(const CMetaFunci& s) { return s.m_Jn[1]; }
inline double DividerUpperPower(const CMetaFunci& s) { return s.m_Jn[2]; }
inline double DividerLowerPower(const CMetaFunci& s) { return s.m_Jn[3]; }

// Sensing resistance, attenuation and compensating-ramp slope of a peak-current-mode loop, in the
// first three peak-current-mode values of the record.
// The peak-current-mode design keeps its operating values Rs, Att, Se, Tsw, four further values
// and the minimum phase margin as the last nine of the record's values.
inline double PcmcRs(const CDocDat& d) { return d.m_values.pcmcValues[17]; }
inline double PcmcAtten(const CDocDat& d) { return d.m_values.pcmcValues[18]; }
inline double PcmcSe(const CDocDat& d) { return d.m_values.pcmcValues[19]; }

// The plant's text: the table file of a text-file plant, the source of a source-code plant.
inline const CString& PlantFileName(const CPlant& p) { return p.m_additionalText; }
inline const CString& PlantSource(const CPlant& p) { return p.m_equation; }
// The output voltage the method panel estimates for a PFC with a single-pole outer compensator,
// kept in the outer plant's free slot C4.
inline double EstimatedOutputVoltage(const CPlant& p) { return p.m_C4; }

// The compensator output that holds duty cycle D on the carrier (plant_timing::ControlLevel) of the
// plant's modulation period: the switching period 1/fsw or, for a bridge whose modulator works at
// twice the switching frequency, half of it (0 when fsw is 0).
inline double SteadyControlVoltage(const CMetaFunci& c, const CPlant& plant)
{
    const double fsw = plant.m_Fsw;
    const double period = fsw == 0 ? 0.0 : plant.GetModulationPeriod(1 / fsw);
    return plant_timing::ControlLevel(CarrierPeak(c), CarrierValley(c), CarrierRiseTime(c), period, plant.GetParamC());
}

// The inner loop's sensed level: the inner sensor's gain times the inner plant's sensed current.
inline double InnerSensedLevel(const CDocDat& inner)
{
    const CPlant* plant = inner.GetPlant();
    return plant ? inner.m_sensor.m_sensorGain * plant->GetSensedCurrent() : 0.0;
}

} // namespace report_values
