#include "core/EquationBode.h"

#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "libs/nimbrel/Nimbrel.h"

#include <cmath>
#include <complex>

bool EvalEquationBode(const CString& equation, const std::vector<double>& frequencies, std::vector<double>& magnitudes,
                      std::vector<double>& phases)
{
    constexpr double pi = 3.14159265358979323846;
    const size_t n = frequencies.size();
    if (magnitudes.size() < n || phases.size() < n) return false;
    // One call for the whole curve: the text is parsed once, not at every frequency.
    std::vector<std::complex<double>> values(n);
    const int evaluated = CompilarSweep(equation, frequencies.data(), static_cast<int>(n), values.data(), nullptr, nullptr);
    for (size_t i = 0; i < static_cast<size_t>(evaluated); ++i) {
        magnitudes[i] = 20 * std::log10(std::hypot(values[i].real(), values[i].imag()));
        phases[i] = dv::Atan2(values[i].imag(), values[i].real()) * 180 / pi;
    }
    if (static_cast<size_t>(evaluated) < n) return false;
    UnwrapPhase(phases);
    return true;
}
