// CConverter: the queries answered by the single-line diagram (type 0).
#include "blocks/Converter.h"

#include "blocks/Unifilar.h"

namespace {

// Takes the question as a const member pointer, so the null test is written once and asking cannot
// change the diagram.
bool Ask(CConverter& converter, bool (CUnifilar::*query)() const)
{
    const CUnifilar* diagram = converter.GetTypedBlocks().diagram;
    return diagram && (diagram->*query)();
}

} // namespace

bool CConverter::IsSynchSRF() { return Ask(*this, &CUnifilar::IsSynchSRF); }
bool CConverter::IsSynchQSG() { return Ask(*this, &CUnifilar::IsSynchQSG); }
// Without a diagram this is false too, although nothing is synchronised then: none of the options
// holds, not even the "none" ones.
bool CConverter::IsSynchNone() { return Ask(*this, &CUnifilar::IsSynchNone); }
// Answered without asking the diagram, so code that depends on it never runs its FLL case.
bool CConverter::IsSynchFLL() { return false; }
// Models that branch on this flag alone, such as the voltage-loop one, take the LCL path when it
// is false, and that includes a missing diagram.
bool CConverter::IsFilterL() { return Ask(*this, &CUnifilar::IsFilterL); }
bool CConverter::IsFilterLCL() { return Ask(*this, &CUnifilar::IsFilterLCL); }
bool CConverter::IsFilterLCLActive() { return Ask(*this, &CUnifilar::IsFilterLCLActive); }
bool CConverter::IsFilterLCLPassive() { return Ask(*this, &CUnifilar::IsFilterLCLPassive); }
bool CConverter::IsAlphaBetaPI() { return Ask(*this, &CUnifilar::IsAlphaBetaPI); }
bool CConverter::IsAlphaBetaPR() { return Ask(*this, &CUnifilar::IsAlphaBetaPR); }
// A false answer is treated as alpha-beta control by the voltage-loop model, so a missing diagram
// selects that form as well.
bool CConverter::IsDqControl() { return Ask(*this, &CUnifilar::IsDqControl); }
bool CConverter::IsLoadR() { return Ask(*this, &CUnifilar::IsLoadR); }
bool CConverter::IsLoadCPL() { return Ask(*this, &CUnifilar::IsLoadCPL); }
bool CConverter::IsEMIStructure1() { return Ask(*this, &CUnifilar::IsEMIStructure1); }
bool CConverter::IsEMIStructure2() { return Ask(*this, &CUnifilar::IsEMIStructure2); }
bool CConverter::IsEMIStructure3() { return Ask(*this, &CUnifilar::IsEMIStructure3); }
bool CConverter::IsEMIStructure4() { return Ask(*this, &CUnifilar::IsEMIStructure4); }
bool CConverter::IsEMIFilterNone() { return Ask(*this, &CUnifilar::IsEMIFilterNone); }
bool CConverter::IsModulatorPWM() { return Ask(*this, &CUnifilar::IsModulatorPWM); }
bool CConverter::IsModulatorSVPWM() { return Ask(*this, &CUnifilar::IsModulatorSVPWM); }
bool CConverter::IsModulatorDPWM1() { return Ask(*this, &CUnifilar::IsModulatorDPWM1); }
bool CConverter::IsModulatorDPWMMax() { return Ask(*this, &CUnifilar::IsModulatorDPWMMax); }
bool CConverter::IsModulatorDPWMMin() { return Ask(*this, &CUnifilar::IsModulatorDPWMMin); }
bool CConverter::IsDigital() { return Ask(*this, &CUnifilar::IsDigital); }
