#include "loopdesign/SensorSourceCode.h"

#include "loopdesign/CompensatorOldSourceCode.h"

IMPLEMENT_DYNCREATE(CSensorSourceCode, CSensor)

CSensorSourceCode::~CSensorSourceCode() = default;

std::complex<double> CSensorSourceCode::Evaluate(double re, double im) const
{
    return EvaluateTabulatedElement(*this, {re, im});
}

std::vector<int> CSensorSourceCode::GetCurveIds() { return {kSensorCurveId}; }

CGraphicInterface::Complex CSensorSourceCode::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kSensorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
