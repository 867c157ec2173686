#include "loopdesign/Sensor.h"

IMPLEMENT_DYNCREATE(CSensor, CMetaFunci)

CSensor::~CSensor() = default;

std::complex<double> CSensor::Evaluate(double re, double im) const
{
    return EvaluateRationalElement(*this, {re, im});
}

std::vector<int> CSensor::GetCurveIds() { return {kSensorCurveId}; }

CGraphicInterface::Complex CSensor::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kSensorCurveId ? Evaluate(s.real(), s.imag()) : Complex();
}
