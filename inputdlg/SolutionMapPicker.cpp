#include "inputdlg/SolutionMapPicker.h"

#include "core/MetaFunci.h"
#include "inputdlg/FrecPhas.h"
#include "loopdesign/ClassicElements.h"

#include <memory>

namespace {
// The sensor's own transfer function among its responses.
constexpr int kSensorFunction = 21;
} // namespace

bool RunSolutionMapPicker(CWnd* parent, SolutionMapPick& pick)
{
    const LoopSweep& sweep = *pick.sweep;
    CFrecPhas picker(parent);
    picker.m_pDoc = pick.doc;
    picker.m_fmin = pick.fmin;
    picker.m_fmax = pick.fmax;
    picker.m_fc = pick.fc;
    picker.m_PhM = pick.phM;
    picker.m_PhMmin = pick.phMmin;
    picker.m_Fsw = pick.fsw;
    picker.m_compensatorType = pick.compensator->m_type;
    picker.m_R11 = pick.compensator->m_R11;
    picker.m_loopKind = pick.loop;
    picker.m_fci = pick.innerFc;
    picker.m_n = static_cast<int>(sweep.frequency.size());
    picker.m_frequencies = sweep.frequency.data();
    picker.m_lower = sweep.lower.data();
    picker.m_upper = sweep.upper.data();
    picker.m_phase = sweep.phase.data();
    picker.m_magnitude = sweep.magnitude.data();
    {
        std::unique_ptr<CSensor> clone = CloneSensor(*pick.sensor);
        picker.m_sensorDbAtFsw = clone ? clone->getMagnitude(kSensorFunction, pick.fsw) : 0.0;
    }
    picker.m_scaleX = pick.scaleX;
    picker.m_scaleY = pick.scaleY;
    picker.BuildMap();
    if (picker.DoModal() != IDOK) return false;
    pick.fc = picker.m_fc;
    pick.phM = picker.m_PhM;
    return true;
}
