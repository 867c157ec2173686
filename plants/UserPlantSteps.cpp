#include "plants/UserPlantSteps.h"

#include "plants/Plant.h"
#include "plants/PlantContext.h"

namespace user_plant {

namespace {
// The equation sensor: an element given by a text, without a DC gain to read.
constexpr int kEquationSensor = 85;
constexpr double kEquationSensorShare = 0.75;
} // namespace

std::complex<double> TabulatedResponse(const CPlant& plant, std::complex<double> s)
{
    std::complex<double> result(0.0, 0.0);
    plant.InterpolateResponse(s, result);
    return result;
}

void TabulatedResponseOnAxis(const CPlant& plant, const double* w, int n, std::complex<double>* out)
{
    plant.InterpolateResponseOnAxis(w, n, out);
}

void CurveOnAxis(const CPlant& plant, int functionId, const double* w, int n, std::complex<double>* out)
{
    if (functionId == kPlantCurve) {
        TabulatedResponseOnAxis(plant, w, n, out);
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = {0.0, 0.0};
}

void VoltageStepResponseOnAxis(const CPlant& plant, const double* w, int n, std::complex<double>* out, CDocDat* record)
{
    plant.EvalUserReferenceResponseBySensorOnAxis(w, n, out, record);
}

void CurrentStepResponseOnAxis(const CPlant& plant, const double* w, int n, std::complex<double>* out, CDocDat* record)
{
    plant.EvalUserReferenceResponseOnAxis(w, n, out, record);
}

std::complex<double> VoltageStepResponse(const CPlant& plant, std::complex<double> s, CDocDat* record)
{
    return plant.EvalUserReferenceResponseBySensor(s, record);
}

std::complex<double> CurrentStepResponse(const CPlant& plant, std::complex<double> s, CDocDat* record)
{
    return plant.EvalUserReferenceResponse(s, record);
}

double VoltageStepSize(const CPlant& plant, CDocDat* record) { return plant.GetVref(record); }

double CurrentStepSize(const CPlant& plant, CDocDat* record)
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    if (!sensor) return 0.0;
    if (sensor->m_type == kEquationSensor) return kEquationSensorShare * plant.m_IL;
    // The sensor's DC gain: the s^0 coefficient of its own numerator (s^4 first).
    return sensor->m_poly[2][CMetaFunci::kPolyLength - 1] * plant.m_IL;
}

} // namespace user_plant
