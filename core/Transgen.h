#pragma once
// CTransgen: the step response of a sampled frequency response. N samples taken at the
// frequencies 0, df, 2·df, ... are completed to a Hermitian spectrum of 2N − 2 points, taken to
// the time domain by the inverse FFT and summed up, so that the impulse response becomes a step
// response of (time, value) rows.
#include "core/Matrix.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <complex>
#include <vector>

class CTransgen : public CObject {
    DECLARE_SERIAL(CTransgen)
public:
    CTransgen();
    ~CTransgen() override;
    CTransgen(const CTransgen&) = delete;
    CTransgen& operator=(const CTransgen&) = delete;

    // Stores the n samples (frequencies 0, df, 2·df, ...) and computes the step response with
    // Transient. Returns 0, with no step response, for fewer than two samples.
    int Build(int n, double df, const std::complex<double>* samples, double gain, double offset, double scale, int& rowCount);
    // Recomputes the step response from the stored samples; each value v becomes
    // gain·v·scale + offset. Returns 0 and leaves the previous step response when there are not
    // two samples, or when the FFT refuses the spectrum length 2N − 2 (N must be 2^k + 1).
    int Transient(double gain, double offset, double scale, int& rowCount);
    // Frees the samples, the spectrum and the time signal; the step response is kept.
    void Free();

    // N, then N × (frequency, real, imaginary), the spectrum length L, dt, then
    // L × (spectrum real, spectrum imaginary, time real, time imaginary). The step response is
    // not stored; a loaded object has none until Transient is called.
    void Serialize(CArchive& ar) override;

    const CMatrix& GetStepResponse() const { return m_stepResponse; }
    CMatrix& GetStepResponse() { return m_stepResponse; }
    int GetSampleCount() const { return m_nSamples; }
    int GetSpectrumLength() const { return m_nSpectrum; }
    double GetDt() const { return m_dt; }
    const std::vector<double>& GetFrequencies() const { return m_frequencies; }
    const std::vector<std::complex<double>>& GetSamples() const { return m_samples; }
    const std::vector<std::complex<double>>& GetSpectrum() const { return m_spectrum; }
    const std::vector<std::complex<double>>& GetTimeSignal() const { return m_timeSignal; }

private:
    int m_nSamples = 0;
    std::vector<double> m_frequencies;                // Hz
    std::vector<std::complex<double>> m_samples;     // the response at those frequencies
    int m_nSpectrum = 0;                              // 2N − 2
    std::vector<std::complex<double>> m_spectrum;    // the completed (Hermitian) spectrum
    std::vector<std::complex<double>> m_timeSignal;  // its inverse transform
    double m_dt = 0;                                  // s
    CMatrix m_stepResponse;                           // rows of (time, value)
};

// The step response that CTransgen::Build forms from the n samples at 0, df, 2·df, …, without the
// object: its first `rows` rows (rows ≤ 2n − 2) written into `response` (rows × 2). The spectrum is
// that of a real time signal (the samples at 0 and at the top taken by their real parts, as the
// real part of the full transform takes them), so its inverse is taken by a complex FFT of half
// the length, n − 1 points. False, with `response` untouched, when n − 1 is not a power of two,
// there are fewer than two samples or rows is out of range. `unsettledShare`, when given, gets how
// far the unit step still moves over the last quarter of the rows (its largest value there less
// its smallest), as a share of the larger of its final value (the sample at 0 Hz) and its largest
// magnitude over them: where that is small, what the response still does after the curve is
// smaller still, and a transform period only a little longer than the curve wraps nothing that
// matters onto it.
bool StepFromSamples(int n, double df, const std::complex<double>* samples, double gain, double offset, double scale,
                     int rows, CMatrix& response, double* unsettledShare = nullptr);

// StepFromSamples in its two halves, for a caller that keeps a transform to form rows from it
// again. StepTransform: the inverse transform of the n samples, n − 1 complex values whose real and
// imaginary parts are the even and odd samples of the impulse response (unscaled); false, with `z`
// untouched, where StepFromSamples refuses n. StepRowsFromTransform: the rows and the unsettled
// share from that transform, of a period 2·(n − 1) samples long, `finalValue` being the sample at
// 0 Hz (its real part); false where StepFromSamples refuses rows.
bool StepTransform(int n, const std::complex<double>* samples, std::vector<std::complex<double>>& z);
bool StepRowsFromTransform(const std::vector<std::complex<double>>& z, double df, double finalValue, double gain,
                           double offset, double scale, int rows, CMatrix& response, double* unsettledShare = nullptr);
