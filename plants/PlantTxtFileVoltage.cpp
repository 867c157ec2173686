/*
 * Makes a tabulated plant behave as a voltage-controlled one. The stored m_Vo is both the user
 * value and the level a step starts from, so SetUserValue shifts the starting level too. The step
 * responses and the step size come from the voltage versions of the user_plant helpers.
 */
#include "plants/PlantTxtFileVoltage.h"

#include "plants/Trafunci.h"
#include "plants/UserPlantSteps.h"

double CPlantTxtFileVoltage::GetUserValue() const { return m_Vo; }
void CPlantTxtFileVoltage::SetUserValue(double value) { m_Vo = value; }
CString CPlantTxtFileVoltage::GetControlledMagnitudeName() const { return CString("Vo(V)"); }
int CPlantTxtFileVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageElements(); }
int CPlantTxtFileVoltage::GetUserPlantKind() const { return 1; }
CString CPlantTxtFileVoltage::GetOperatingValueLabel() const { return CString("Vo for "); }
int CPlantTxtFileVoltage::GetUserPlantId() const { return 2005; }

CPlant::Complex CPlantTxtFileVoltage::EvaluateKind(Complex s, int, CDocDat* record, CDocDat*)
{
    // Whatever step kind is asked for, the reference step is returned, so callers consult
    // GetStepScale first.
    return user_plant::VoltageStepResponse(*this, s, record);
}

void CPlantTxtFileVoltage::EvaluateStepOnAxis(int, const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    user_plant::VoltageStepResponseOnAxis(*this, w, n, out, record);
}

double CPlantTxtFileVoltage::GetStepScale(int, int stepKind, CDocDat* record, CDocDat*)
{
    if (stepKind != 0) return -1.0;
    return user_plant::VoltageStepSize(*this, record);
}

double CPlantTxtFileVoltage::GetStepStartLevel(int, CDocDat*, CDocDat*) { return m_Vo; }
