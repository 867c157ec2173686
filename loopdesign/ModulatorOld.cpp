#include "loopdesign/ModulatorOld.h"

IMPLEMENT_DYNCREATE(CModulatorOld, CMetaFunci)

CModulatorOld::~CModulatorOld() = default;

std::complex<double> CModulatorOld::Evaluate(double re, double im) const
{
    return EvaluateRationalElement(*this, {re, im});
}

std::vector<int> CModulatorOld::GetCurveIds() { return {kModulatorCurveId}; }

CGraphicInterface::Complex CModulatorOld::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kModulatorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
