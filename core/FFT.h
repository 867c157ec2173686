#pragma once
// Radix-2 fast Fourier transform of complex samples, as the transient generator and the
// analysis tools use it.
#include <complex>

// Transforms n samples: copies `input` to `output` (the two may be the same array), reorders
// by bit reversal, runs the butterflies with the kernel exp(−j·sign·2πkm/n), then scales every
// value by 1/sqrt(n) and conjugates it. `step` receives 1/(n·dt): the spacing of the transformed
// axis (a frequency step for time samples, a time step for frequency samples).
// Returns 1, or 0 with nothing written when n is not a power of two (tested as ln n / ln 2
// having a fractional part; that test also refuses 2^29, whose quotient rounds above 29) or
// is not positive.
int FFT(int n, const std::complex<double>* input, double dt, double& step, std::complex<double>* output, double sign);

namespace dv::detail {
// Number of radix-2 stages of an n-point transform, or -1 when n is refused as above.
int FftStageCount(int n);
// The transform of FFT in place on x[0..n-1], n = 2^stages; without `scale` the values are
// conjugated but not divided by sqrt(n) (for callers that scale once themselves).
void FftInPlace(int n, int stages, std::complex<double>* x, double sign, bool scale = true);
// Only the bit reversal and the butterflies of FftInPlace: neither conjugated nor scaled (for
// callers that fold both into a pass of their own).
void FftButterflies(int n, int stages, std::complex<double>* x, double sign);
} // namespace dv::detail
