#pragma once
// How much the loop K(s)·R(s) would attenuate at the switching frequency if the compensator were
// designed for the point (fc, PhM): a quick closed-form look at the compensator's high-frequency
// gain, shown beside the solution map so that the user sees the ripple a point lets through.
//
// fc, Fsw in Hz; PhM and the uncompensated loop's phase at fc (phaseA) in degrees; magnitudeA the
// uncompensated loop's |A(fc)| (linear); sensorDbAtFsw the sensor's |K| at Fsw in dB; r11 the
// compensator's input resistor. The answer is in dB, or -1 when the compensator type has no
// estimate or the estimate cannot be formed (a zero denominator or a zero gain).
double EstimateAttenuationAtFsw(double fc, double phM, double fsw, double magnitudeA, double phaseA,
                                double sensorDbAtFsw, double r11, int compensatorType);
