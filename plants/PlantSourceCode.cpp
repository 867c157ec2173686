#include "plants/PlantSourceCode.h"

#include "plants/UserPlantSteps.h"

CPlant::Complex CPlantSourceCode::Evaluate(double re, double im) const
{
    return user_plant::TabulatedResponse(*this, {re, im});
}

void CPlantSourceCode::EvaluateOnAxis(const double* w, int n, Complex* out) const
{
    user_plant::TabulatedResponseOnAxis(*this, w, n, out);
}

bool CPlantSourceCode::IsTxtFile() const { return false; }
bool CPlantSourceCode::IsSourceCode() const { return true; }
int CPlantSourceCode::GetTimeRangeMode() const { return user_plant::kTableTimeRange; }
std::vector<int> CPlantSourceCode::GetCurveIds() { return {user_plant::kPlantCurve}; }

CPlant::Complex CPlantSourceCode::EvaluateCurve(int functionId, Complex s)
{
    if (functionId != user_plant::kPlantCurve) return {0.0, 0.0};
    return Evaluate(s.real(), s.imag());
}
