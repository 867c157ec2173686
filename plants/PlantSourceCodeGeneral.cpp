/*
 * Ties an equation plant to the operating value m_Vo, which is both the user value and the level
 * the step starts from. It takes the same voltage-step helpers and voltage-loop elements as
 * CPlantSourceCodeVoltage and differs from it in labels, codes and starting text, so a change to
 * the step handling usually belongs in both.
 */
#include "plants/PlantSourceCodeGeneral.h"

#include "plants/Trafunci.h"
#include "plants/UserPlantSources.h"
#include "plants/UserPlantSteps.h"

double CPlantSourceCodeGeneral::GetUserValue() const { return m_Vo; }
void CPlantSourceCodeGeneral::SetUserValue(double value) { m_Vo = value; }
CString CPlantSourceCodeGeneral::GetControlledMagnitudeName() const { return CString("Controlled mag."); }
int CPlantSourceCodeGeneral::GetTopologyCode() const { return 25; }
int CPlantSourceCodeGeneral::GetSubKind(CTrafunci& set) { return set.FillVoltageElements(); }
int CPlantSourceCodeGeneral::GetUserPlantKind() const { return 0; }
CString CPlantSourceCodeGeneral::GetOperatingValueLabel() const { return CString("Vo for "); }
int CPlantSourceCodeGeneral::GetUserPlantId() const { return 2007; }
CString CPlantSourceCodeGeneral::GetDefaultSource() const { return CString(user_plant::kBuckTextA); }

CPlant::Complex CPlantSourceCodeGeneral::EvaluateKind(Complex s, int, CDocDat* record, CDocDat*)
{
    return user_plant::VoltageStepResponse(*this, s, record);
}

void CPlantSourceCodeGeneral::EvaluateStepOnAxis(int, const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    user_plant::VoltageStepResponseOnAxis(*this, w, n, out, record);
}

double CPlantSourceCodeGeneral::GetStepScale(int, int, CDocDat* record, CDocDat*)
{
    // Both selectors are ignored: the size depends on the plant and the first record only.
    return user_plant::VoltageStepSize(*this, record);
}

double CPlantSourceCodeGeneral::GetStepStartLevel(int, CDocDat*, CDocDat*) { return m_Vo; }
