/*
 * Ties an equation plant to the output voltage m_Vo: SetUserValue writes it, and GetUserValue and
 * GetStepStartLevel read it back, so setting 5 makes the step start at 5. The response, point by
 * point or over an axis, and the step size come from the same family of voltage-step helpers and
 * must be given the same record to match.
 */
#include "plants/PlantSourceCodeVoltage.h"

#include "plants/Trafunci.h"
#include "plants/UserPlantSources.h"
#include "plants/UserPlantSteps.h"

double CPlantSourceCodeVoltage::GetUserValue() const { return m_Vo; }
void CPlantSourceCodeVoltage::SetUserValue(double value) { m_Vo = value; }
CString CPlantSourceCodeVoltage::GetControlledMagnitudeName() const { return CString("Vo(V)"); }
int CPlantSourceCodeVoltage::GetTopologyCode() const { return 21; }
// Writes into the caller's set as well as returning a value, so calling it has a side effect.
int CPlantSourceCodeVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageElements(); }
int CPlantSourceCodeVoltage::GetUserPlantKind() const { return 1; }
CString CPlantSourceCodeVoltage::GetOperatingValueLabel() const { return CString("Vo for "); }
int CPlantSourceCodeVoltage::GetUserPlantId() const { return 2001; }
CString CPlantSourceCodeVoltage::GetDefaultSource() const { return CString(user_plant::kBuckTextB); }

CPlant::Complex CPlantSourceCodeVoltage::EvaluateKind(Complex s, int, CDocDat* record, CDocDat*)
{
    return user_plant::VoltageStepResponse(*this, s, record);
}

void CPlantSourceCodeVoltage::EvaluateStepOnAxis(int, const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    user_plant::VoltageStepResponseOnAxis(*this, w, n, out, record);
}

double CPlantSourceCodeVoltage::GetStepScale(int, int, CDocDat* record, CDocDat*)
{
    return user_plant::VoltageStepSize(*this, record);
}

double CPlantSourceCodeVoltage::GetStepStartLevel(int, CDocDat*, CDocDat*) { return m_Vo; }
