// CPlantFlybackDiode: inputs, checks, operating point, models and waveform quantities of type 13.
#include "plants/PlantFlybackDiode.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <limits>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiDd; CFunS5 GiDd, CFunS3 GiDvi, CFunS0 Gvd, CFunS1 Gvv.
const dcdc::KernelPlan kPlan = {
    {FlybackCcmGiDd, {FlybackCcmGvd, FlybackCcmGvv, nullptr, FlybackCcmGiDvi, nullptr, FlybackCcmGiDd}},
    {FlybackDcmGiDd, {FlybackDcmGvd, FlybackDcmGvv, nullptr, FlybackDcmGiDvi, nullptr, FlybackDcmGiDd}}};
} // namespace

std::vector<CString> CPlantFlybackDiode::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Io avg(A)")};
}
std::vector<double*> CPlantFlybackDiode::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Io};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Io avg(A).
std::vector<double> CPlantFlybackDiode::GetDefaultValues()
{
    return {156, 1e-9, 0.00115, 1e-9, 0.0001, 44, 0.1, 80000, 2.75};
}

CheckResult CPlantFlybackDiode::CheckInputs()
{
    // Vo is not an input: the check uses the Vo that Po and Io give now, so that a fresh plant (no
    // operating point yet) and a plant whose inputs changed are judged by their own inputs. Without
    // Io there is no Vo to judge (NaN fails no test); the Io check reports it.
    const double Vo = m_Io != 0 ? m_Po / m_Io : std::numeric_limits<double>::quiet_NaN();
    return dcdc::CheckInOrder(*this, flyback::kFswIndex,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {Vo == 0, dcdc::kVoZero, 5},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_Po == 0, dcdc::kPoZero, 5},
                               {m_Nt == 0, flyback::kTurnsRatioZero, 6},
                               {m_Io == 0, dcdc::kIoZero, 8}});
}

int CPlantFlybackDiode::ComputeOperatingPoint()
{
    flyback::CurrentOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantFlybackDiode::GetOperatingPointNames() const { return dcdc::DiodeFamilyOperatingNames(); }
std::vector<double> CPlantFlybackDiode::GetOperatingPointValues() const { return dcdc::DiodeFamilyOperatingValues(*this); }

int CPlantFlybackDiode::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantFlybackDiode::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::Flyback); }

double CPlantFlybackDiode::GetDiodeCurrent(double t, CDocDat*) { return flyback::SecondaryCurrent(*this, t); }

bool CPlantFlybackDiode::IsSingleSwitchConverter() const { return true; }
bool CPlantFlybackDiode::IsFlybackVoltageOrDiodeLoop() const { return true; }
bool CPlantFlybackDiode::IsDutyControlledConverter() const { return true; }
