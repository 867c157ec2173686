/*
 * Ties an equation plant to the current m_IL, which serves as user value, sensed current and start
 * level of the step, so one SetUserValue call moves all three. The step methods pass the plant and
 * the first record to the current-step helpers, which supply both the response and its size.
 */
#include "plants/PlantSourceCodeCurrent.h"

#include "plants/Trafunci.h"
#include "plants/UserPlantSources.h"
#include "plants/UserPlantSteps.h"

double CPlantSourceCodeCurrent::GetUserValue() const { return m_IL; }
void CPlantSourceCodeCurrent::SetUserValue(double value) { m_IL = value; }
CString CPlantSourceCodeCurrent::GetControlledMagnitudeName() const { return CString("Ix(A)"); }
int CPlantSourceCodeCurrent::GetTopologyCode() const { return 22; }
double CPlantSourceCodeCurrent::GetSensedCurrent() const { return m_IL; }
// Not a plain getter: the call fills the caller's set and returns what the fill reports.
int CPlantSourceCodeCurrent::GetSubKind(CTrafunci& set) { return set.FillCurrentElements(); }
int CPlantSourceCodeCurrent::GetUserPlantKind() const { return 2; }
CString CPlantSourceCodeCurrent::GetOperatingValueLabel() const { return CString("Ix for "); }
int CPlantSourceCodeCurrent::GetUserPlantId() const { return 2002; }
CString CPlantSourceCodeCurrent::GetDefaultSource() const { return CString(user_plant::kCurrentText); }

CPlant::Complex CPlantSourceCodeCurrent::EvaluateKind(Complex s, int, CDocDat* record, CDocDat*)
{
    // The step kind is ignored, so kinds 0 and 1 would give the same response.
    return user_plant::CurrentStepResponse(*this, s, record);
}

void CPlantSourceCodeCurrent::EvaluateStepOnAxis(int, const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    user_plant::CurrentStepResponseOnAxis(*this, w, n, out, record);
}

double CPlantSourceCodeCurrent::GetStepScale(int, int, CDocDat* record, CDocDat*)
{
    return user_plant::CurrentStepSize(*this, record);
}

double CPlantSourceCodeCurrent::GetStepStartLevel(int, CDocDat*, CDocDat*) { return m_IL; }
