// The graphs the design window draws, rebuilt from the loop records: which panel builder runs for
// which design and in what order, and the enable rule of the simulator exports.
#include "document/CtrolDoc.h"

#include "core/CompensatorKinds.h"
#include "core/GraphicInterface.h"
#include "document/PanelStyle.h"
#include "plants/Plant.h"

namespace {

bool HasRows(const CMatrix& m) { return m.GetRowCount() > 0; }

} // namespace

void CCtrolDoc::RefreshGraphs()
{
    CDocDat* active = GetActiveDocDat();
    if (!active) return;

    // A curve can only be shown while its element exists.
    DocDatValues& v = active->m_values;
    if (!active->GetPlant() || active->GetPlant()->IsEmpty()) v.showG = 0;
    if (active->m_sensor.IsEmpty()) v.showK = 0;
    if (active->m_compensator.IsEmpty()) v.showLoop[DocDatValues::kShowR] = 0;
    // A step asked for has no rows when it could not be computed, or when the loop's closed loop
    // is unstable: that one stays asked for, and is drawn again once the loop settles.
    const bool missing = (v.refStepEnable && !HasRows(active->m_refStep)) ||
                         (v.vinStepEnable && !HasRows(active->m_vinStep)) ||
                         (v.ioStepEnable && !HasRows(active->m_ioStep));
    const bool doubleLoop = m_designType == kDesignDoubleLoop || m_designType == kDesignPfc;
    if (!missing || active->m_compensator.IsEmpty() || !active->GetPlant() || active->GetPlant()->IsEmpty() ||
        active->IsClosedLoopStable(doubleLoop && active != &m_innerRecord ? &m_innerRecord : nullptr)) {
        if (!HasRows(active->m_refStep)) v.refStepEnable = 0;
        if (!HasRows(active->m_vinStep)) v.vinStepEnable = 0;
        if (!HasRows(active->m_ioStep)) v.ioStepEnable = 0;
    }
    if (!HasRows(active->m_refRamp)) v.rampEnable = 0;

    const int bodePoints = v.bodePoints;
    if (bodePoints >= 2 && bodePoints <= kMaxPanelPoints) {
        CGraphicsSetData scratch;
        FillBodePanels(bodePoints, &scratch);
    }
    BuildNyquistPanel(v.nyquistPoints);
    BuildTransientGraph();

    // Plants given by a frequency-response file or an equation have no waveforms, nor has a loop
    // whose compensator drives the plant through a user modulator (a plain gain, no carrier):
    // their panels keep what they showed and are not painted.
    if (IsTableOrEquationPlant(m_outerRecord) || HasUserModulator(m_outerRecord.m_compensator)) {
        for (int g = CDocDat::kGraphWaveform1; g <= CDocDat::kGraphDesignWaveform2; ++g)
            m_outerRecord.m_graphs[static_cast<size_t>(g)].setEnablePaint(0);
        return;
    }

    BuildWaveformPanelA();
    if (m_designType == kDesignSingleLoop || m_designType == kDesignDoubleLoop ||
        m_designType == kDesignPeakCurrentMode) {
        BuildWaveformPanelC();
        BuildWaveformPanelB();
    }
    if (IsDigitalCompensator(m_outerRecord.m_compensator.m_type)) {
        BuildDigitalPanelA();
        BuildDigitalPanelB();
    } else {
        BuildDesignPanelA();
        BuildDesignPanelB();
    }
    RefillWaveformsSet();
}

void CCtrolDoc::BuildTransientGraph()
{
    if (m_designType == kDesignPfc)
        BuildPfcTransientPanel();
    else
        BuildTransientPanel();
}

void CCtrolDoc::RefillWaveformsSet()
{
    m_waveformGraphs.RemoveAll();
    CPlant* plant = GetPlant();
    if (!plant) return;
    FillWaveformGraphics(m_waveformGraphs, *plant, 0);
    FillWaveformGraphicsOfMap(m_waveformGraphs, *plant, plant->GetExtraStageGraphs(), 0);
}

bool CCtrolDoc::CanExportToZelt()
{
    const CPlant* plant = m_outerRecord.GetPlant();
    if (m_outerRecord.m_sensor.m_type == 85) return false;
    const int compensator = m_outerRecord.m_compensator.m_type;
    if (compensator == 86 || compensator == 87) return false;
    if (!plant || plant->IsEmpty()) return false;
    switch (plant->m_type) {
    case 16: case 26: case 27: return false;
    default: return true;
    }
}

bool CCtrolDoc::IsSimulatorExportEnabled()
{
    // The three-phase design has its own export.
    return m_designType != kDesignThreePhasePfc && CCtrolDoc::CanExportToZelt();
}
