#pragma once
// Discretisation of the classic compensators for a digital implementation: the bilinear
// (Tustin) transform prewarped at a chosen frequency, and the rounding of the z coefficients to a
// fixed-point word.
//
// Coefficient arrays are four long and right-aligned, defining
//     H(z) = (b0·z³ + b1·z² + b2·z + b3) / (a0·z³ + a1·z² + a2·z + a3);
// a second-order result leaves b0 = a0 = 0, a first-order one b0 = b1 = a0 = a1 = 0.

// Maps the continuous compensator of `kind` (numerator n2·s² + n1·s + n0, denominator
// d3·s³ + d2·s² + d1·s + d0; each kind uses the terms of its order) to z with
// s = K·(z − 1)/(z + 1), K = 2π·fp / tan(π·fp/fs), so that the response at fp is kept exactly.
// Kinds: 4 and 35 third order, 17 and 34 second order, 30, 31, 36, 37 and 39 first order.
// Returns 1 when the coefficients were produced; 0 for fs = 0, a prewarp constant that is not a
// number (fp = 0), a zero leading denominator term, a zero divisor of the integral gain or an
// unknown kind. The outputs may be partly written on a 0 result and are then not to be used,
// except when a third-order transform fails only because the divisor of its integral gain
// (2·a2 + a1 + 3) is 0: the eight coefficients are then complete, and *onlyGainFailed (when given)
// is set true.
int BilinearTransform(double n2, double n1, double n0, double d3, double d2, double d1, double d0,
                      double fp, double fs, int kind, double& b0, double& b1, double& b2,
                      double& b3, double& a0, double& a1, double& a2, double& a3,
                      double& integralGain, bool* onlyGainFailed = nullptr);

// Rounds the z coefficients toward zero to a word of `bits` bits with one sign bit; the integer
// bits are as many as the largest coefficient needs. The quantised numerator never sums to zero
// (one step is added to its first non-zero slot) and the quantised denominator keeps its root
// at z = 1 (qa3 = −(qa0 + qa1 + qa2)). Returns 1, or 0 with nothing written when bits < 2 or a
// coefficient is not finite.
int QuantizeCoefficients(double b0, double b1, double b2, double b3, double a0, double a1,
                         double a2, double a3, int bits, double& qb0, double& qb1, double& qb2,
                         double& qb3, double& qa0, double& qa1, double& qa2, double& qa3);

// The integer-bit count that QuantizeCoefficients uses for a largest coefficient magnitude m:
// ceil(log2(trunc(m))), 0 below 1. Meaningful for finite m only.
int IntegerBitsFor(double m);
