/*
 * Answers a compensator's curve from its s-domain coefficients. EvaluateCurve filters on the curve
 * id and passes on to the virtual Evaluate, so a derived class changes the response by overriding
 * that.
 */
#include "loopdesign/CompensatorOld.h"

#include "core/ComplexDivision.h"

IMPLEMENT_DYNCREATE(CCompensatorOld, CMetaFunci)

std::complex<double> EvaluateRationalElement(const CMetaFunci& element, std::complex<double> s)
{
    using cplx = std::complex<double>;
    // Row k of m_poly holds the coefficient of s^(4 − j) at j: 2 the numerator, 3 the denominator.
    const auto horner = [s](const double* c) {
        // c[0], the s^4 place, is not read. With c = {0, 0, 0, 2, 5} v goes 0, then 2, then 2s +
        // 5.
        cplx v = dv::MulPlain(cplx(c[1], 0), s) + cplx(c[2], 0);
        v = dv::MulPlain(v, s) + cplx(c[3], 0);
        return dv::MulPlain(v, s) + cplx(c[4], 0);
    };
    const cplx D = horner(element.m_poly[3]);
    // Met for instance by an integrator at s = 0, whose constant term is zero.
    if (D.real() == 0 && D.imag() == 0) return 0;
    return dv::DivideScaled(horner(element.m_poly[2]), D);
}

CCompensatorOld::~CCompensatorOld() = default;

std::complex<double> CCompensatorOld::Evaluate(double re, double im) const
{
    return EvaluateRationalElement(*this, {re, im});
}

std::vector<int> CCompensatorOld::GetCurveIds() { return {kCompensatorCurveId}; }

CGraphicInterface::Complex CCompensatorOld::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kCompensatorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
