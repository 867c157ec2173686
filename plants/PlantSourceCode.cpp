/*
 * Reads an equation plant's response from its sample table through the user_plant helpers, at one
 * point or over a whole axis, and hands the loop functions to the base class. No method here
 * changes the table, so it must be filled beforehand. The derived classes add the operating value
 * and the step responses.
 */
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

void CPlantSourceCode::EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                 CDocDat* otherRecord)
{
    EvaluateBaseKindOnAxis(functionId, w, n, out, record, otherRecord);
}

void CPlantSourceCode::EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    // The second record is dropped: the loop gain is formed with the first one alone.
    CalcLoopGainOnAxis(w, n, out, record);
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

void CPlantSourceCode::EvaluateCurveOnAxis(int functionId, const double* w, int n, Complex* out)
{
    user_plant::CurveOnAxis(*this, functionId, w, n, out);
}
