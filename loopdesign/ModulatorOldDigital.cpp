#include "loopdesign/ModulatorOldDigital.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CModulatorOldDigital, CModulatorOld)

CModulatorOldDigital::~CModulatorOldDigital() = default;

std::complex<double> CModulatorOldDigital::Evaluate(double, double im) const
{
    // Indexes 13, 14, 15: first gain factor, delay td (s), second gain factor.
    const double gm = m_digitalParams[13] * m_digitalParams[15];
    const double theta = im * m_digitalParams[14];
    return {gm * std::cos(theta), -gm * std::sin(theta)};
}

std::vector<int> CModulatorOldDigital::GetCurveIds() { return {kModulatorCurveId}; }

CGraphicInterface::Complex CModulatorOldDigital::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kModulatorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
