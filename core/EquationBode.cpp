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
    for (size_t i = 0; i < n; ++i) {
        double re = 0, im = 0;
        std::complex<double> value;
        CString message;
        int line = 0;
        if (!Compilar(equation, frequencies[i], &re, &im, &value, &message, &line)) return false;
        magnitudes[i] = 20 * std::log10(std::hypot(value.real(), value.imag()));
        phases[i] = dv::Atan2(value.imag(), value.real()) * 180 / pi;
    }
    UnwrapPhase(phases);
    return true;
}
