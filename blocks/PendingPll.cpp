// The power stage's queries until its block answers them: no grid frequency and impedances that
// are not a number, so that no curve drawn from them passes for a real one.
#include "blocks/Converter.h"

#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

double CConverter::GetFline() { return kNaN; }
std::complex<double> CConverter::GetZLgrid(std::complex<double>) { return {kNaN, kNaN}; }
std::complex<double> CConverter::GetZL1L2(std::complex<double>) { return {kNaN, kNaN}; }
std::complex<double> CConverter::GetZLCL(std::complex<double>) { return {kNaN, kNaN}; }
double CConverter::GetEpeak() { return kNaN; }
