/*
 * Formats numbers and labelled lines for the simulator's texts, and answers questions about a
 * plant from its runtime class or its stored values. The functions keep no state, so they can be
 * called in any order.
 */
#include "document/ZeltTexts.h"

#include "core/NumericHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/PlantDoubleLoop.h"
#include "plants/PlantDualActiveBridge.h"
#include "plants/PlantPCMC.h"
#include "plants/Plant.h"

namespace zelt_text {

CString Eng(double value)
{
    CString text = DeleteSpaces(NumbToElectForFiles(value, false));
    // Digits 1 to 9 are the test for a lost value: 2e-20 that came out as zeros has none of them
    // and goes on to the exponent form, giving 2.000e-20.
    if (value == 0 || text.FindOneOf("123456789") >= 0) return text;
    CString exact;
    exact.Format("%.3e", value);
    return exact;
}

CString Line(const CString& nameWithEquals, const CString& value, const char* unit)
{
    CString line = nameWithEquals + value;
    if (unit && *unit) AddUnits(2, line, unit);
    return line;
}

bool IsDualActiveBridge(const CPlant& plant) { return dynamic_cast<const CPlantDualActiveBridge*>(&plant) != nullptr; }

bool IsOutputVoltagePlant(const CPlant& plant)
{
    return dynamic_cast<const CPlantVoltage*>(&plant) || dynamic_cast<const CPlantDoubleLoop*>(&plant) ||
           dynamic_cast<const CPlantPCMC*>(&plant) || IsDualActiveBridge(plant);
}

double LoopCurrent(const CPlant& plant) { return plant.GetSensedCurrent(); }

double PeakCurrentParameter(const CPlant& plant) { return plant.m_ILmax; }

} // namespace zelt_text
