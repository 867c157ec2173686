// Converter queries whose blocks are built elsewhere: the least answers until they arrive.
#include "blocks/Converter.h"

double CConverter::GetFsw() { return 0.0; }
double CConverter::GetFline() { return 0.0; }
double CConverter::GetWline() { return 0.0; }
std::complex<double> CConverter::GetCurrentPlant(std::complex<double>) { return 0.0; }
std::complex<double> CConverter::GetVoltagePlant(std::complex<double>) { return 0.0; }
std::complex<double> CConverter::EvalUncompensatedCurrentLoop(std::complex<double>) { return 0.0; }
std::complex<double> CConverter::EvalUncompensatedVoltageLoop(std::complex<double>) { return 0.0; }
void CConverter::CalcCurrentLoopMatrices(std::complex<double>) {}
void CConverter::CalcCurrentLoopOperatingPoint() {}
void CConverter::CalcVoltageLoopMatrices(std::complex<double>) {}
void CConverter::CalcVoltageLoopOperatingPoint() {}
bool CConverter::IsPLLAlignD() { return true; }
bool CConverter::IsPLLAlignQ() { return false; }
