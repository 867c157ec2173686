/*
 * Makes a tabulated plant behave as a current-controlled one. A single stored number, m_IL, serves
 * as the user value, the sensed current and the level a step starts from, so SetUserValue moves
 * all three together. The step responses and the step size come from the current versions of the
 * user_plant helpers.
 */
#include "plants/PlantTxtFileCurrent.h"

#include "plants/Trafunci.h"
#include "plants/UserPlantSteps.h"

double CPlantTxtFileCurrent::GetUserValue() const { return m_IL; }
void CPlantTxtFileCurrent::SetUserValue(double value) { m_IL = value; }
CString CPlantTxtFileCurrent::GetControlledMagnitudeName() const { return CString("Ix(A)"); }
double CPlantTxtFileCurrent::GetSensedCurrent() const { return m_IL; }
int CPlantTxtFileCurrent::GetSubKind(CTrafunci& set) { return set.FillCurrentElements(); }
int CPlantTxtFileCurrent::GetUserPlantKind() const { return 2; }
CString CPlantTxtFileCurrent::GetOperatingValueLabel() const { return CString("Ix for "); }
int CPlantTxtFileCurrent::GetUserPlantId() const { return 2006; }

CPlant::Complex CPlantTxtFileCurrent::EvaluateKind(Complex s, int, CDocDat* record, CDocDat*)
{
    // The step kind is ignored here; GetStepScale is what turns down kinds other than 0.
    return user_plant::CurrentStepResponse(*this, s, record);
}

void CPlantTxtFileCurrent::EvaluateStepOnAxis(int, const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    user_plant::CurrentStepResponseOnAxis(*this, w, n, out, record);
}

double CPlantTxtFileCurrent::GetStepScale(int, int stepKind, CDocDat* record, CDocDat*)
{
    if (stepKind != 0) return -1.0;
    return user_plant::CurrentStepSize(*this, record);
}

double CPlantTxtFileCurrent::GetStepStartLevel(int, CDocDat*, CDocDat*) { return m_IL; }
