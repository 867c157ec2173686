/*
 * Computes the frequency response of a digital compensator by placing z on the unit circle and
 * dividing two second-order polynomials in z. It reads the element's digital record and digital
 * parameters, not the s-domain rows its base class uses.
 */
#include "loopdesign/CompensatorOldDigital.h"

#include "core/ComplexDivision.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CCompensatorOldDigital, CCompensatorOld)

CCompensatorOldDigital::~CCompensatorOldDigital() = default;

std::complex<double> CCompensatorOldDigital::Evaluate(double re, double im) const
{
    using cplx = std::complex<double>;
    // Callers pass s = jω, so |s| is ω.
    const double w = std::hypot(re, im) / m_digitalParams[7];
    // At ω = 0 z is 1; at half the sampling frequency w is π and z is -1, so N becomes b0 - b1 +
    // b2.
    const cplx z(std::cos(w), std::sin(w));
    const cplx z2 = dv::MulPlain(z, z);
    const CDigitalCompAlgor& c = m_digitalComp;
    const cplx N = dv::MulPlain(cplx(c.b0, 0), z2) + dv::MulPlain(cplx(c.b1, 0), z) + c.b2;
    const cplx D = dv::MulPlain(cplx(c.a0, 0), z2) + dv::MulPlain(cplx(c.a1, 0), z) + c.a2;
    return dv::DivideScaled(N, D);
}

std::vector<int> CCompensatorOldDigital::GetCurveIds() { return {kCompensatorCurveId}; }

CGraphicInterface::Complex CCompensatorOldDigital::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kCompensatorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
