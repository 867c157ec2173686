/*
 * Answers the curve of an equation-defined compensator by looking it up in the element's stored
 * table; the equation itself is not evaluated here, so the table has to be computed beforehand.
 */
#include "loopdesign/CompensatorOldSourceCode.h"

IMPLEMENT_DYNCREATE(CCompensatorOldSourceCode, CCompensatorOld)

std::complex<double> EvaluateTabulatedElement(const CMetaFunci& element, std::complex<double> s)
{
    // Starting from zero gives an empty table its defined result.
    std::complex<double> r = 0;
    element.InterpolateResponse(s, r);
    return r;
}

CCompensatorOldSourceCode::~CCompensatorOldSourceCode() = default;

std::complex<double> CCompensatorOldSourceCode::Evaluate(double re, double im) const
{
    return EvaluateTabulatedElement(*this, {re, im});
}

std::vector<int> CCompensatorOldSourceCode::GetCurveIds() { return {kCompensatorCurveId}; }

CGraphicInterface::Complex CCompensatorOldSourceCode::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kCompensatorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
