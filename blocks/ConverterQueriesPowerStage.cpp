// CConverter: the queries answered by the power stage (type 1), the current-loop model (type 9)
// and the voltage-loop model (type 11), and the inputs record of the three-phase models.
#include "blocks/Converter.h"

#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/PlantNovel.h"

#include <numbers>

namespace {

using Complex = std::complex<double>;
using Matrix = CMatrixT<Complex>;

// The three lookups below can give null while a block is missing; the queries test for that before
// they use the pointer.
CPlantNovel* Stage(CConverter& c) { return c.GetTypedBlocks().powerStage; }
CConverterEntityWithoutRi* CurrentLoop(CConverter& c) { return c.GetCurrentLoopModel(); }
CConverterEntityWithoutRv* VoltageLoop(CConverter& c) { return c.GetVoltageLoopModel(); }

// A field of the power stage; 0 without one.
double Field(CConverter& c, double CPlantNovel::Values::*field)
{
    // Taking the field as a member pointer keeps the null test in one place for the plain getters
    // below. A result of 0 can therefore mean a missing stage as well as a field that is 0.
    const CPlantNovel* stage = Stage(c);
    return stage ? stage->GetValues().*field : 0.0;
}

} // namespace

double CConverter::GetFline() { return Field(*this, &CPlantNovel::Values::fline); }
double CConverter::GetFsw() { return Field(*this, &CPlantNovel::Values::Fsw); }
double CConverter::GetVo() { return Field(*this, &CPlantNovel::Values::Vo); }
double CConverter::GetPo() { return Field(*this, &CPlantNovel::Values::Po); }
double CConverter::GetC() { return Field(*this, &CPlantNovel::Values::C); }
double CConverter::GetRc() { return Field(*this, &CPlantNovel::Values::Rc); }
double CConverter::GetL() { return Field(*this, &CPlantNovel::Values::L); }
double CConverter::GetRL() { return Field(*this, &CPlantNovel::Values::RL); }
double CConverter::GetL1() { return Field(*this, &CPlantNovel::Values::L1); }
double CConverter::GetRL1() { return Field(*this, &CPlantNovel::Values::RL1); }
double CConverter::GetL2() { return Field(*this, &CPlantNovel::Values::L2); }
double CConverter::GetRL2() { return Field(*this, &CPlantNovel::Values::RL2); }
double CConverter::GetCf() { return Field(*this, &CPlantNovel::Values::Cf); }
double CConverter::GetRcf() { return Field(*this, &CPlantNovel::Values::Rcf); }
double CConverter::GetRd() { return Field(*this, &CPlantNovel::Values::Rd); }
double CConverter::GetCd() { return Field(*this, &CPlantNovel::Values::Cd); }

// The peak voltage, Kd and the load resistance are asked of the stage's methods, not read from its
// values record, so they do not go through Field.
double CConverter::GetEpeak()
{
    const CPlantNovel* stage = Stage(*this);
    return stage ? stage->GetEpeak() : 0.0;
}

double CConverter::GetKd()
{
    CPlantNovel* stage = Stage(*this);
    return stage ? stage->GetKd() : 0.0;
}

double CConverter::GetRload()
{
    CPlantNovel* stage = Stage(*this);
    return stage ? stage->GetRload() : 0.0;
}

Complex CConverter::GetZLgrid(Complex s)
{
    CPlantNovel* stage = Stage(*this);
    // The stage takes s as separate real and imaginary parts, in that order.
    return stage ? stage->GetZLgrid(s.real(), s.imag()) : Complex();
}

Complex CConverter::GetZL1L2(Complex s)
{
    const CPlantNovel* stage = Stage(*this);
    return stage ? stage->GetZL1L2(s.real(), s.imag()) : Complex();
}

Complex CConverter::GetZLCL(Complex s)
{
    CPlantNovel* stage = Stage(*this);
    return stage ? stage->GetZLCL(s.real(), s.imag()) : Complex();
}

// 2π times the line frequency in rad/s: 50 Hz gives 314.16. ReadThreePhaseInputs uses the same
// constant for its w, and the two have to agree because both set the shift of the dq matrices.
double CConverter::GetWline() { return 6.283185307179586 * GetFline(); }

void CConverter::CalcCurrentLoopOperatingPoint()
{
    // Needed once before CalcCurrentLoopMatrices, and again after a change of settings, since this
    // is where the model reads its inputs.
    if (auto* e = CurrentLoop(*this)) e->BeginEvaluation();
}

void CConverter::CalcCurrentLoopMatrices(Complex s)
{
    if (auto* e = CurrentLoop(*this)) e->SetEvaluationPoint(s);
}

Complex CConverter::GetCurrentPlant(Complex s)
{
    auto* e = CurrentLoop(*this);
    // Computes no matrices of its own, so it needs CalcCurrentLoopMatrices at the same s
    // beforehand.
    return e ? e->GetCurrentPlant(s) : Complex();
}

Complex CConverter::EvalUncompensatedCurrentLoop(Complex s)
{
    auto* e = CurrentLoop(*this);
    // Repeats the operating point and the matrices at each call, which suits a single frequency.
    // In a sweep that is already prepared, GetUncompensatedCurrentLoop reads the same product
    // without that work.
    return e ? e->EvalUncompensatedLoop(s) : Complex();
}

CConverterEntityWithoutRi* CConverter::GetCurrentLoopModel() { return m_typedBlocks.currentLoop; }

Complex CConverter::GetUncompensatedCurrentLoop(Complex s)
{
    auto* e = CurrentLoop(*this);
    return e ? e->GetUncompensatedLoop(s) : Complex();
}

const Matrix& CConverter::GetM(int n)
{
    // Returned for a missing model or an index outside 0 to 29, so the bounds are checked before
    // the model's unchecked array access. It is static because the function returns a reference.
    static const Matrix none;
    auto* e = CurrentLoop(*this);
    return e && n >= 0 && n < CConverterEntityWithoutRi::kMatrixCount ? e->GetM(n) : none;
}

Matrix CConverter::GetHiDq(Complex s)
{
    // The sensor is passed as a function because the dq form needs its response at frequencies
    // shifted by the line frequency, not just at s. This works without a prepared point, unlike
    // GetHiDqAtPoint.
    return CConverterEntityWithoutRi::DqMatrix([this](Complex x) { return GetCurrentSensorResponse(x); }, s, GetWline());
}

const Matrix& CConverter::GetHiDqAtPoint()
{
    // Sized 2×2 and filled with zeros, unlike the empty matrix of GetM, so that matrix products
    // with it still have matching dimensions.
    static const Matrix none(2, 2, Complex());
    auto* e = CurrentLoop(*this);
    return e ? e->GetHiDqAtPoint() : none;
}

Matrix CConverter::GetHeDq(Complex s)
{
    return CConverterEntityWithoutRi::DqMatrix([this](Complex x) { return GetGridSensorResponse(x); }, s, GetWline());
}

Complex CConverter::GetZo()
{
    // Stays at the value of the last point set, as does the load factor below.
    auto* e = CurrentLoop(*this);
    return e ? e->GetZo() : Complex();
}

Complex CConverter::GetLoadFactor()
{
    auto* e = CurrentLoop(*this);
    return e ? e->GetLoadFactor() : Complex();
}

Complex CConverter::GetEsd()
{
    // Belongs to the operating point, so it changes with CalcCurrentLoopOperatingPoint and not
    // with s.
    auto* e = CurrentLoop(*this);
    return e ? e->GetEsd() : Complex();
}

Complex CConverter::GetEsq()
{
    auto* e = CurrentLoop(*this);
    return e ? e->GetEsq() : Complex();
}

const ThreePhaseInputs& CConverter::GetCurrentLoopInputs()
{
    static const ThreePhaseInputs none;
    auto* e = CurrentLoop(*this);
    // A reference to the model's own record, not a copy: the next BeginEvaluation changes what the
    // caller sees through it.
    return e ? e->GetInputs() : none;
}

void CConverter::CalcVoltageLoopOperatingPoint()
{
    // The voltage-loop model runs the current-loop model's operating point itself, so a caller
    // need not do so first. The same holds for the matrices below.
    if (auto* e = VoltageLoop(*this)) e->BeginEvaluation();
}

void CConverter::CalcVoltageLoopMatrices(Complex s)
{
    if (auto* e = VoltageLoop(*this)) e->SetEvaluationPoint(s);
}

CConverterEntityWithoutRv* CConverter::GetVoltageLoopModel() { return m_typedBlocks.voltageLoop; }

Complex CConverter::GetVoltagePlant(Complex s)
{
    auto* e = VoltageLoop(*this);
    return e ? e->GetVoltagePlant(s) : Complex();
}

Complex CConverter::EvalUncompensatedVoltageLoop(Complex s)
{
    auto* e = VoltageLoop(*this);
    return e ? e->EvalUncompensatedLoop(s) : Complex();
}

Complex CConverter::GetUncompensatedVoltageLoop(Complex s)
{
    auto* e = VoltageLoop(*this);
    return e ? e->GetUncompensatedLoop(s) : Complex();
}

const Matrix& CConverter::GetN(int n)
{
    static const Matrix none;
    auto* e = VoltageLoop(*this);
    // Valid indices are 0 to 18; the rest give the empty matrix.
    return e && n >= 0 && n < CConverterEntityWithoutRv::kMatrixCount ? e->GetN(n) : none;
}

Matrix CConverter::GetCiDq(Complex s)
{
    auto* e = VoltageLoop(*this);
    // The compensator's dq matrix is formed from freshly read inputs, so no earlier point is
    // needed. Without the model a 2×2 zero keeps later products well formed.
    return e ? e->GetCiDq(s) : Matrix(2, 2, Complex());
}

ThreePhaseLoopElements ReadLoopElements(CConverter& c)
{
    // The responses are asked of the blocks at each evaluation, so a model never holds a block's
    // setting from before a change.
    ThreePhaseLoopElements e;
    // The functions hold the converter by reference, so the record must not be used after the
    // converter is gone.
    e.currentSensor = [&c](Complex s) { return c.GetCurrentSensorResponse(s); };
    e.gridSensor = [&c](Complex s) { return c.GetGridSensorResponse(s); };
    e.voltageSensor = [&c](Complex s) { return c.GetVoltageSensorResponse(s); };
    e.currentCompensator = [&c](Complex s) { return c.GetCurrentCompensatorResponse(s); };
    e.voltageCompensator = [&c](Complex s) { return c.GetVoltageCompensatorResponse(s); };
    // From here on the values are plain copies. Unlike the responses above they stay as they were
    // at this read, so a changed delay, period or alignment needs a new record.
    e.currentSensorDelay = c.GetCurrentSensorDelay();
    e.updatePeriod = c.GetCurrentUpdatePeriod();
    e.carrierPeak = c.GetCarrierPeak();
    e.kes = c.GetKes();
    e.pllAlignD = c.IsPLLAlignD();
    e.pllAlignQ = c.IsPLLAlignQ();
    return e;
}

ThreePhaseInputs ReadThreePhaseInputs(CConverter& c)
{
    ThreePhaseInputs in;
    in.filterL = c.IsFilterL();
    in.filterLCLPassive = c.IsFilterLCLPassive();
    in.dq = c.IsDqControl();
    in.synchNone = c.IsSynchNone();
    in.loadR = c.IsLoadR();
    in.loadCPL = c.IsLoadCPL();
    // Read before the two alignment flags below, which are taken from it so that the record and
    // its loop part cannot disagree.
    in.loop = ReadLoopElements(c);
    in.alignD = in.loop.pllAlignD;
    in.alignQ = in.loop.pllAlignQ;
    in.fline = c.GetFline();
    in.Vo = c.GetVo();
    in.Po = c.GetPo();
    in.C = c.GetC();
    in.Rc = c.GetRc();
    in.L = c.GetL();
    in.RL = c.GetRL();
    in.L1 = c.GetL1();
    in.RL1 = c.GetRL1();
    in.L2 = c.GetL2();
    in.RL2 = c.GetRL2();
    in.Cf = c.GetCf();
    in.Rcf = c.GetRcf();
    in.Rd = c.GetRd();
    in.Cd = c.GetCd();
    in.Kd = c.GetKd();
    in.Rload = c.GetRload();
    in.Epk = c.GetEpeak();
    // Needs fline to be filled already. 60 Hz gives 376.99 rad/s, and without a power stage w is
    // 0.
    in.w = 6.283185307179586 * in.fline;
    return in;
}
