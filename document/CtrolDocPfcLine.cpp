// The document operations around the PFC line-cycle model: gathering its inputs, storing its
// values in the outer loop record, moving its operating point and sampling its line current.
#include "plants/PfcLineModel.h"

#include "document/CtrolDoc.h"
#include "plants/Plant.h"

#include <cmath>
#include <tuple>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The constant term of an element's own numerator: the gain of a plain sensor, read the way the
// PFC plant's multiplier path reads it.
double constantGain(const CMetaFunci& element) { return element.m_poly[2][CMetaFunci::kPolyLength - 1]; }

// The loop record's line-waveform readers use the first six positions.
constexpr bool samePosition(int ours, int record) { return ours == record; }
static_assert(samePosition(kPfcOutOmega, DocDatValues::kPfcOmega) && samePosition(kPfcOutPhi, DocDatValues::kPfcPhi) &&
              samePosition(kPfcOutGain, DocDatValues::kPfcGain) &&
              samePosition(kPfcOutRipple, DocDatValues::kPfcRipple) &&
              samePosition(kPfcOutLevel, DocDatValues::kPfcLevel) && samePosition(kPfcOutVpk, DocDatValues::kPfcVpk));
static_assert(kPfcOutCount <= std::tuple_size_v<decltype(DocDatValues::pfcLine)>);

} // namespace

int CCtrolDoc::CalcPfcLineModel()
{
    const CPlant* plant = m_innerRecord.GetPlant();
    if (!plant) return 0;
    const CMetaFunci& multiplier = m_outerRecord.m_multiplier;
    PfcLineInputs in;
    in.Vin = plant->GetParamB();
    in.Vo = plant->GetParamA();
    in.Po = plant->m_Po;
    in.C = plant->m_C;
    in.L = plant->m_L;
    in.fsw = plant->GetFsw();
    in.fl = plant->m_fline;
    in.feedForward = multiplier.m_feedForward != 0;
    in.kff = multiplier.m_KFF;
    in.KB = multiplier.m_KB;
    in.Km = multiplier.m_Km;
    in.Hi = constantGain(m_innerRecord.m_sensor);
    in.krMod = m_outerRecord.GetKRMod(2.0 * in.fl);
    in.rArg = m_outerRecord.GetRArg(2.0 * in.fl);
    PfcLineValues values;
    if (!ComputePfcLineModel(in, values)) return 0;
    auto& stored = m_outerRecord.m_values.pfcLine;
    for (int i = 0; i < kPfcOutCount; ++i) stored[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
    return 1;
}

void CCtrolDoc::SetPfcOperatingPoint(double angle)
{
    if (m_designType != kDesignPfc) return;
    CPlant* plant = m_innerRecord.GetPlant();
    if (!plant) return;
    plant->m_lineAngle = angle;
    // The check brings the plant's operating point to the new angle; its verdict is the design's
    // business, not the pane's.
    (void)plant->ValidateInputs();
    CalcDoubleLoop(0, 0, 1, 1);
}

bool CCtrolDoc::SampleLineCurrentPeriod(std::vector<double>& samples, double& dt) const
{
    const double wl = m_outerRecord.m_values.pfcLine[DocDatValues::kPfcOmega];
    // Before the model has been computed there is no line period to sample.
    if (wl == 0 || !std::isfinite(wl)) return false;
    dt = (kTwoPi / wl) / kLineCurrentSamples;
    samples.resize(kLineCurrentSamples);
    for (int i = 0; i < kLineCurrentSamples; ++i)
        samples[static_cast<size_t>(i)] = m_outerRecord.GetLineCurrent(i * dt);
    return true;
}
