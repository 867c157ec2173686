#include "loopdesign/Dat.h"

#include "core/AppState.h"

IMPLEMENT_SERIAL(CDat, CObject, 1)

namespace {
// New and reset values of the study range and of the last K-method solution.
constexpr double kNewFmin = 1.0;
constexpr double kNewFmax = 999000.0;
constexpr double kNewFcLastK = 1000.0;
constexpr double kNewPhMLastK = -20.0;
constexpr double kNewKLastK = 4.0;
} // namespace

// The three design results start as "no value" (the loop gain at 2·fline as 0 dB) so that a
// design point stored before its first design writes the same bytes every time.
CDat::CDat()
    : fmin(kNewFmin), fmax(kNewFmax), PhMmin(0.0), fcLastK(kNewFcLastK), PhMLastK(kNewPhMLastK),
      KLastK(kNewKLastK), m_fc(10000.0), m_PhM(60.0), m_gainMargin(kStatusNoValue),
      m_attenuationFsw(kStatusNoValue), m_loopGain2fl(0.0)
{
}

// A copy is a new design point assigned from the other: the results are those of a new one.
CDat::CDat(const CDat& other) : CDat() { *this = other; }

CDat& CDat::operator=(const CDat& o)
{
    if (this == &o) return *this;
    m_fc = o.m_fc;
    m_PhM = o.m_PhM;
    fmin = o.fmin;
    fmax = o.fmax;
    PhMmin = o.PhMmin;
    fcLastK = o.fcLastK;
    PhMLastK = o.PhMLastK;
    KLastK = o.KLastK;
    return *this;
}

void CDat::ResetContent()
{
    m_fc = 0.0;
    m_PhM = 0.0;
    fmin = kNewFmin;
    fmax = kNewFmax;
    PhMmin = 0.0;
    fcLastK = kNewFcLastK;
    PhMLastK = kNewPhMLastK;
    KLastK = kNewKLastK;
}

void CDat::setFc(double fc) { m_fc = fc; }

void CDat::setPhM(double phm) { m_PhM = phm; }

void CDat::setGainMargin(double gm)
{
    m_gainMargin = gm;
    SetStatusGM(gm);
}

void CDat::setAttenuationFsw(double att)
{
    m_attenuationFsw = att;
    SetStatusAtt(att);
}

void CDat::setLoopGain2fl(double gain) { m_loopGain2fl = gain; }

void CDat::Serialize(CArchive& ar)
{
    double* const order[] = {&fmin,           &fmax,    &m_fc,     &m_PhM,  &PhMmin,      &m_gainMargin,
                             &m_attenuationFsw, &fcLastK, &PhMLastK, &KLastK, &m_loopGain2fl};
    if (ar.IsStoring()) {
        for (double* v : order) ar << *v;
    } else {
        // All or nothing: a record cut short leaves the design point as it was.
        ar.EnsureAvailable(kRecordSize);
        for (double* v : order) ar >> *v;
    }
}
