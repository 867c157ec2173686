// CPlantDiodeOutput: the boost's and buck-boost's shared waveforms, harmonics and rows.
#include "plants/PlantDiodeOutput.h"

#include "plants/OutputVoltageWave.h"
#include "plants/PiecewiseCurrent.h"
#include "plants/PlantTiming.h"

using CheckResult = CPlant::CheckResult;

void CPlantDiodeOutput::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                     CGraphicsSetData* set)
{
    FillWaveformWithOutputVoltage(*this, functionId, x, y, set);
}

// The value of DcDcTopology selects the formula inside the shared helper, so the inductor
// quantities here need no code of their own for each converter.
double CPlantDiodeOutput::GetInductorOnVoltage() const { return dcdc::InductorOnVoltage(*this, DcDcTopology()); }

double CPlantDiodeOutput::GetInductorOffVoltage() const { return dcdc::InductorOffVoltage(*this, DcDcTopology()); }

double CPlantDiodeOutput::GetInductorCurrentAverage() const { return dcdc::AverageInductorCurrent(*this, DcDcTopology()); }

double CPlantDiodeOutput::GetInductorCurrentRipple() const { return dcdc::InductorRipple(*this, DcDcTopology()); }

double CPlantDiodeOutput::GetInductorCurrentPeak() const { return dcdc::InductorRipple(*this, DcDcTopology()); }

double CPlantDiodeOutput::DiodeCurrentWave(double t) const { return plant_timing::DiodeCurrent(*this, t); }

// The harmonics depend on the shape given by OutputCurrentShape. GetOutputCurrent asks the same
// function, which keeps the time-domain current and its harmonics describing one waveform.
double CPlantDiodeOutput::GetOutputCurrentCos(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, OutputCurrentShape(), n, D, D2);
}

double CPlantDiodeOutput::GetOutputCurrentSin(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, OutputCurrentShape(), n, D, D2);
}

bool CPlantDiodeOutput::GetOutputCurrent(PiecewiseCurrent& current) const
{
    // The inductor shape takes the whole period and any other shape only the falling part, since
    // the diode conducts while the inductor current falls. The caller's object is overwritten in
    // either case.
    current = OutputCurrentShape() == dcdc::Shape::Inductor ? PiecewiseCurrent::Whole(*this) : PiecewiseCurrent::Fall(*this);
    return true;
}

// The ripple harmonics ask RippleCurrentShape, not OutputCurrentShape, so changing one shape
// leaves the other current's harmonics untouched.
double CPlantDiodeOutput::GetRippleCurrentCos(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, RippleCurrentShape(), n, x, y);
}

double CPlantDiodeOutput::GetRippleCurrentSin(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, RippleCurrentShape(), n, x, y);
}

// Names and pointers both come from the voltage-family helpers and are matched by position, so
// replace them together or not at all.
std::vector<CString> CPlantDiodeOutput::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }

std::vector<double*> CPlantDiodeOutput::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

std::vector<CString> CPlantDiodeOutput::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }

std::vector<double> CPlantDiodeOutput::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}

// The count goes with the operating-point rows: CPlantBuckCurrent passes 6 for its six names, so a
// changed row list needs a changed number.
std::vector<CString> CPlantDiodeOutput::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }

CheckResult CPlantDiodeOutput::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

// With the diode shape GetOutputCurrent takes its Fall branch.
dcdc::Shape CPlantDiodeOutput::OutputCurrentShape() const { return dcdc::Shape::Diode; }
dcdc::Shape CPlantDiodeOutput::RippleCurrentShape() const { return dcdc::Shape::Diode; }
