// CDocDat: construction, reset, plant replacement and the small accessors.
#include "loopdesign/DocDat.h"

#include "loopdesign/LoopDesignContext.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <cmath>
#include <new>
#include <typeinfo>

IMPLEMENT_SERIAL(CDocDat, CObject, 1)

SourceCodeVariables::SourceCodeVariables() { equations.fill(CString("return 0.0")); }

std::unique_ptr<CPlant> CDocDat::makePlant(int typeId)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    if (!plant) throw std::bad_alloc();
    return plant;
}

CDocDat::CDocDat() : m_plant(makePlant(0)), m_secondPlant(makePlant(0)) {}

CDocDat::~CDocDat() = default;

void CDocDat::ResetContent()
{
    m_plant->Clear();
    m_secondPlant->Clear();

    // What the reset keeps of the plain values; everything else takes its new value, except
    // where the reset has a value of its own.
    const DocDatValues old = m_values;
    m_values = DocDatValues();
    m_values.loopKind = old.loopKind;
    m_values.paneValues = old.paneValues;
    m_values.bodePoints = old.bodePoints;
    m_values.nyquistPoints = old.nyquistPoints;
    m_values.nyquistScale = old.nyquistScale;
    m_values.nyquistCursor = old.nyquistCursor;
    m_values.designMethod = old.designMethod;
    m_values.kPlus = old.kPlus;
    m_values.manualFreqs = old.manualFreqs;
    m_values.methodBoxFlag = old.methodBoxFlag;
    m_values.additionalShow = old.additionalShow;
    m_values.plantGroup.fill(0.0);
    m_values.sensorGroup.fill(0.0);
    m_values.transientBandwidth = 1000000.0;

    m_A.Clear();
    m_currentSensor.Clear();
    m_pcmcModulator.Clear();
    m_pcmcSet.ResetContent();
    m_sensor.Clear();
    m_modulator.Clear();
    m_compensator.Clear();
    m_multiplier.Clear();
    for (CMatrix* m : {&m_refStep, &m_refStepShape, &m_vinStep, &m_vinStepShape, &m_ioStep, &m_ioStepShape,
                       &m_refRamp})
        m->Deallocate();
    m_dat.ResetContent();
    m_ccc.ResetContent();
    for (CGrafi& g : m_graphs) g.ResetContent();
}

// The comparison takes both the run-time class and the type id: two plant classes may share an id
// and one class may carry two ids. The record's plant keeps the owner document of the object it
// replaces, since that link belongs to the record's place in the document.
void CDocDat::replacePlant(std::unique_ptr<CPlant>& slot, const CPlant& source)
{
    if (typeid(*slot) != typeid(source) || slot->m_type != source.m_type) {
        std::unique_ptr<CPlant> fresh = makePlant(source.m_type);
        fresh->m_pDoc = slot->m_pDoc;
        slot = std::move(fresh);
    }
    *slot = source;
}

void CDocDat::SetPlant(const CPlant& source)
{
    if (&source != m_plant.get()) replacePlant(m_plant, source);
}

void CDocDat::SetSecondPlant(const CPlant& source)
{
    if (&source != m_secondPlant.get()) replacePlant(m_secondPlant, source);
}

void CDocDat::AdoptPlant(std::unique_ptr<CPlant> plant)
{
    if (!plant) return;
    plant->m_pDoc = m_plant->m_pDoc;
    m_plant = std::move(plant);
}

bool CDocDat::IsPlantBuiltIn() const
{
    switch (m_plant->m_type) {
    case 2: case 16: case 26: case 27: case 38: return false;
    default: return true;
    }
}

int CDocDat::IsDigitalRegulator() const
{
    switch (m_compensator.m_type) {
    case 56: case 57: return 1;
    case 4: case 17: case 30: case 31: case 34: case 35: case 36: case 37: case 39: case 86: case 87: return 0;
    default: return -1;
    }
}

double CDocDat::GetOutputVoltage() const
{
    switch (m_values.loopKind) {
    case 0: return m_plant->GetParamA();
    case 2: {
        const std::optional<LoopDesignContext> own = LoopDesignOwnerOf(m_plant.get());
        return own ? own->inner->GetPlant()->GetParamA() : 0.0;
    }
    default: return 0.0;
    }
}

double CDocDat::GetRectifiedVin(double t) const
{
    const auto& p = m_values.pfcLine;
    return std::fabs(p[DocDatValues::kPfcVpk] * std::sin(p[DocDatValues::kPfcOmega] * t));
}

// The line current follows the line voltage, scaled by the outer compensator output: its steady
// level plus the twice-line-frequency ripple, limited to what the compensator can give (0 .. Vsat).
double CDocDat::GetLineCurrent(double t) const
{
    const auto& p = m_values.pfcLine;
    const double w = p[DocDatValues::kPfcOmega];
    double c = p[DocDatValues::kPfcRipple] * std::sin(2.0 * w * t + p[DocDatValues::kPfcPhi]) +
               p[DocDatValues::kPfcLevel];
    const double vsat = m_compensator.m_K4;
    if (c > vsat) c = vsat;
    if (c < 0) c = 0;
    return std::sin(w * t) * p[DocDatValues::kPfcVpk] * c * p[DocDatValues::kPfcGain];
}
