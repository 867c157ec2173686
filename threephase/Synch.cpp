/*
 * Designs the PI gains of the phase-locked loop from the pair of values the edit group names, and
 * tells how the resulting loop stands. Calculate refreshes the period and the detector gain,
 * designs on a copy and remembers the last design that stood; when a design is refused, those
 * gains stay and m_problem holds the reason. The loop functions, margins and status build the loop
 * anew through GetLoop, so they follow the converter's domain and kind of PLL at the moment of the
 * call. Where m_problem is set, the values asked and the gains no longer belong together, and the
 * analysis works out what the gains really give. Update marks a change of kind around the base's
 * event handling, which lets Calculate move the design point or leave a notice.
 */
#include "threephase/Synch.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"
#include "threephase/LoopMargins.h"
#include "threephase/PiDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const char kRule[] = "--------------------------------------------";

CString Line(const char* label, double value) { return CString(label) + NumbToElect(value, true) + "\r\n"; }
// A line of the C code, which the circuit simulator reads: its numbers keep the form they always had.
CString CodeLine(const CString& label, double value)
{
    return label + NumbToElectForFiles(value, true) + "\r\n";
}

} // namespace

CSynch::CSynch(int type, CConverter* owner) : CEntity(type, owner)
{
    // A new kind of PLL closes another loop (the QSG PLL's generator): its curves, map and design
    // point follow.
    Observe(0, 2, {68, 38, 39, 40, 41, 42, 43, 44});
    Observe(0, 6, {37, 68, 39, 40, 41, 42, 43});
    Observe(1, 7, {37, 68, 39, 40, 41, 42, 43});
}

void CSynch::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    // A block of another class passes on only what the base copies. The design that stood travels
    // with the fields, so a copy whose values have no design falls back on the same gains.
    // m_kindChanging stays out, as it has a meaning only while an event is handled.
    if (const auto* same = dynamic_cast<const CSynch*>(&other)) {
        m_fields = same->m_fields;
        m_vd = same->m_vd;
        m_vq = same->m_vq;
        m_estimated = same->m_estimated;
        m_problem = same->m_problem;
        m_refusal = same->m_refusal;
        m_stood = same->m_stood;
        m_kindNotice = same->m_kindNotice;
        m_startValues = same->m_startValues;
    }
}

bool CSynch::IsDigital() const { return GetOwner() && GetOwner()->IsDigital(); }

double CSynch::CurrentGain() const
{
    // Normalised, the grid amplitude plays no part: it is not asked for.
    if (m_fields.normalized) return 1.0;
    return synch::Gain(false, m_fields.transformation, GridAmplitude());
}

double CSynch::GridAmplitude() const { return GetOwner() ? GetOwner()->GetEpeak() : 0.0; }

CString CSynch::VariantName() const
{
    CConverter* c = GetOwner();
    if (c && c->IsSynchSRF()) return "SRFPLL";
    if (c && c->IsSynchQSG()) return "QSG_SRFPLL";
    return CString();
}

void CSynch::SetAlign(int align)
{
    m_fields.align = align;
    Notify(std::vector<int>{34, 40});
}

void CSynch::SetNormalized(bool normalized)
{
    // The flag goes in first because Calculate reads it through CurrentGain; the notification goes
    // last so that whoever reacts finds the new gains.
    m_fields.normalized = normalized;
    Calculate();
    Notify(std::vector<int>{35, 37, 39, 40, 41, 42, 43});
}

synch::Loop CSynch::GetLoop() const
{
    CConverter* c = GetOwner();
    const bool qsg = c && c->IsSynchQSG();
    // The last member is the generator's angular frequency in rad/s, for example 2π·50 = 314.16 at
    // 50 Hz, and 0 for any loop but the QSG one. Gain and Ts are the stored values, while domain
    // and kind are asked of the converter at each call; so both stored values must be refreshed
    // before a design calls this.
    return {m_fields.gain, IsDigital(), m_fields.Ts, qsg ? pidesign::kTwoPi * GridFrequency() : 0.0};
}

bool CSynch::IsLoopStable() const { return synch::IsStable(m_fields.values, GetLoop()); }

CEntity::Complex CSynch::EvalPlant(Complex s) { return synch::Plant(GetLoop(), s); }

CEntity::Complex CSynch::EvalCompensator(Complex s)
{
    return synch::Compensator(m_fields.values, IsDigital(), m_fields.Ts, s);
}

CEntity::Complex CSynch::EvalOpenLoop(Complex s) { return synch::OpenLoop(m_fields.values, GetLoop(), s); }

CEntity::Complex CSynch::EvalClosedLoop(Complex s) { return synch::ClosedLoop(m_fields.values, GetLoop(), s); }

double CSynch::FindCrossover()
{
    synch::Loop loop = GetLoop();
    // The loop is taken as sampled even in an analog design, which is why Ts must be valid there
    // too. The limit handed over is half the sampling frequency: 5000 Hz for a Ts of 100 µs.
    loop.digital = true;
    return pidesign::FindCrossover([&](Complex s) { return synch::OpenLoop(m_fields.values, loop, s); }, 0.5 / loop.Ts);
}

double CSynch::GetLoopPhase(double f)
{
    synch::Loop loop = GetLoop();
    // Sampled, as in FindCrossover, so that the phase belongs to the same loop as the crossover
    // found there.
    loop.digital = true;
    return pidesign::LoopPhase([&](Complex s) { return synch::OpenLoop(m_fields.values, loop, s); }, f);
}

double CSynch::GetGainMargin() { return synch::GainMargin(m_fields.values, GetLoop()); }

bool CSynch::IsParamZero(int group) { return group == synch::kPhMFc; }

bool CSynch::IsDesignGroup(int group) { return group == synch::kPhMFc || group == synch::kTsZeta; }

void CSynch::Update(CSubject* subject, int eventId)
{
    const auto* source = dynamic_cast<CEntity*>(subject);
    // Raised only while the base handles the event, for a Calculate that runs within it. Left up,
    // it would make the next ordinary edit look like a change of kind and let the design move the
    // crossover asked. A subject that is no entity casts to null and leaves the flag down.
    m_kindChanging = source && source->GetType() == 0 && eventId == entity_event::kSynchChanged;
    CEntity::Update(subject, eventId);
    m_kindChanging = false;
}

void CSynch::Calculate()
{
    // Ts and the gain come before GetLoop, which reads both from the fields. The texts and the
    // refusal of the previous run are cleared here, so a design that succeeds leaves no old reason
    // behind.
    m_fields.Ts = 1 / m_fields.Fs;
    m_fields.gain = CurrentGain();
    m_problem.Empty();
    m_kindNotice.Empty();
    m_refusal = {};
    const synch::Loop loop = GetLoop();
    // A copy, so that a refused design cannot disturb the values asked.
    synch::Values v = m_fields.values;
    if (synch::Design(v, GetEditGroup(), loop, &m_refusal)) {
        m_fields.values = v;
        // The loop is kept beside the values: the fallback below compares its domain and period to
        // decide whether the sampled gains can be reused.
        m_stood = {true, v, loop};
        // Gains given as such stay what they are; on a new loop the user hears when they fail it.
        if (m_kindChanging && !VariantName().IsEmpty() && ValuesGiven() && !synch::IsStable(v, loop))
            m_kindNotice = "With the " + KindName() + " the PLL's gains do not hold:\r\n" + GetLoopStatus();
        return;
    }
    // Only a new kind of PLL may move the crossover asked. An edit on an unchanged kind that finds
    // no design goes on to the kept gains.
    if (m_kindChanging && GetEditGroup() == synch::kPhMFc && DesignAtSharedLag(loop)) return;
    // No PI reaches PhM and Fc (or ts and the damping ratio): the gains of the last design that
    // stood stay, in the loop's domain, with the damping and settling they give on the loop as it
    // is. The values asked stay, to be designed when the loop allows it again.
    m_problem = NoDesignReason();
    // Until a first design has stood there is nothing to fall back on: the values stay as they
    // are, with m_problem set.
    if (m_stood.made) {
        synch::Values& kept = m_fields.values;
        kept.Kp = m_stood.values.Kp;
        kept.Ti = m_stood.values.Ti;
        // The sampled gains as they stood when the domain and period are the same: converted
        // there and back they would move by a rounding.
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKpTi(kept.Kp, kept.Ti, loop.Ts);
        const bool same = m_stood.loop.digital == loop.digital && m_stood.loop.Ts == loop.Ts;
        // An analog loop has no sampled gains and gets 0. A digital loop with the domain and
        // period of the last design copies them; one that was analog before, or whose Ts went from
        // 100 to 50 µs, takes those converted from Kp and Ti.
        kept.Kz = loop.digital ? (same ? m_stood.values.Kz : d.Kz) : 0.0;
        kept.Rz = loop.digital ? (same ? m_stood.values.Rz : d.Rz) : 0.0;
        // What the kept gains give shows beside the values asked: the damping and settling of a
        // point, the crossover and margin of a settling time.
        if (GetEditGroup() == synch::kTsZeta) {
            // Designing from Kp and Ti runs the other way round: the gains go in, the crossover
            // and margin come out. It works on a copy and only those two are taken over, so the
            // settling time and damping asked stay as they were entered.
            synch::Values analysed = kept;
            synch::Design(analysed, synch::kKpTi, loop);
            kept.Fc = analysed.Fc;
            kept.PhM = analysed.PhM;
        } else {
            synch::DampingAndSettling(kept, loop);
        }
    }
    // Has to come last: GetLoopStatus reads m_problem and the gains settled above.
    if (m_kindChanging && !VariantName().IsEmpty() && ValuesGiven()) m_kindNotice = KindName() + ": " + GetLoopStatus();
}

bool CSynch::DesignAtSharedLag(const synch::Loop& loop)
{
    synch::Values v = m_fields.values;
    const double asked = v.Fc;
    // The margin is held and only the crossover gives way. The negated comparison also turns away
    // a NaN. The block is unchanged up to this point, so returning false lets Calculate go on to
    // the kept gains.
    v.Fc = synch::SharedLagCrossover(loop, v.PhM, asked);
    if (!(v.Fc > 0.0) || !synch::Design(v, synch::kPhMFc, loop)) return false;
    // A point the user never gave moves without a word (the PLL's window shows where), and the
    // point it moved to is no more the user's than the one it left.
    if (!ValuesGiven()) {
        // ValuesGiven compares with these values. Without the update, the next change of kind
        // would find Fc moved and take the point for one the user entered.
        m_startValues = v;
    } else {
        // The notice is put together before the new values are stored: ReachReason and the
        // stability test read m_fields, which still holds the crossover asked and the previous
        // gains.
        m_kindNotice = "The " + KindName() + "'s loop does not reach a phase margin of " + NumbToElect(v.PhM, false) +
                       "\xBA at " + NumbToElect(asked, false) + "Hz: " + ReachReason() + "\r\n";
        if (!synch::IsStable(m_fields.values, loop)) m_kindNotice += "The previous gains would make it unstable. ";
        m_kindNotice += "It is designed for " + NumbToElect(v.PhM, false) + "\xBA at " + NumbToElect(v.Fc, false) +
                        "Hz instead, where the PI and the generator share the lag that margin leaves.";
    }
    m_fields.values = v;
    m_stood = {true, v, loop};
    return true;
}

// Unlike VariantName this has no empty answer: whatever is not a QSG PLL is called SRFPLL, also
// without a converter or synchronisation.
CString CSynch::KindName() const
{
    CConverter* c = GetOwner();
    return c && c->IsSynchQSG() ? "QSG-SRFPLL" : "SRFPLL";
}

CString CSynch::NoDesignReason() const
{
    const CString why = GetEditGroup() == synch::kTsZeta ? SettlingReason() : ReachReason();
    return "Solution not found.\r\n" + why + "\r\nThe previous gains are kept.";
}

CString CSynch::SettlingReason() const
{
    const synch::Values& v = m_fields.values;
    // A ratio, without a unit prefix.
    CString zeta;
    zeta.Format("%.4g", v.zeta);
    // Written as negated comparisons so that a NaN ends here as well.
    if (!(v.ts > 0.0) || !(v.zeta > 0.0)) return "The settling time and the damping ratio should be greater than 0.";
    // m_refusal comes from the design Calculate tried last. A NaN shortest time means that no
    // gains give the ratio, a positive one is the lower limit, and anything else means that the
    // time asked lies in a gap: with belowTs at 0.02 and aboveTs at 0.05, a request for 0.03 s is
    // answered with those two times.
    if (std::isnan(m_refusal.shortestTs)) return "No gains of the PLL's PI give its loop a damping ratio of " + zeta + ".";
    const CString with = "With a damping ratio of " + zeta + " the PLL's loop settles in ";
    if (m_refusal.shortestTs > 0.0)
        return with + NumbToElect(m_refusal.shortestTs, false) + "s at the least (" + NumbToElect(v.ts, false) +
               "s asked).";
    return with + NumbToElect(m_refusal.belowTs, false) + "s or " + NumbToElect(m_refusal.aboveTs, false) +
           "s, nothing between (" + NumbToElect(v.ts, false) + "s asked).";
}

CString CSynch::ReachReason() const
{
    const synch::Loop loop = GetLoop();
    const double Fc = m_fields.values.Fc;
    // Only a crossover strictly below half the sampling frequency passes: with a Ts of 100 µs,
    // 4999 Hz goes on and 5000 Hz is refused. An analog loop has no such limit.
    if (loop.digital && !(Fc < 0.5 / loop.Ts))
        return "The cross frequency should be less than half the sampling frequency (" +
               NumbToElect(0.5 / loop.Ts, false) + "Hz).";
    double low = 0.0, high = 0.0;
    synch::MarginBounds(loop, Fc, low, high);
    const CString at = "At " + NumbToElect(Fc, false) + "Hz the PLL's PI gives ";
    const CString range = "phase margins between " + NumbToElect(low, false) + "\xBA and " +
                          NumbToElect(high, false) + "\xBA";
    // Inside the margins a PI reaches, but outside those with a closed loop that stands.
    const synch::PointCheck check = synch::CheckPoint(loop, Fc, m_fields.values.PhM);
    // A point that is reached was refused for its closed loop, so the text speaks of stability and
    // adds the range only when there is one, that is, when high exceeds low.
    if (check.reached) {
        const CString stands = high > low ? " (it holds with " + range + ")." : CString(".");
        if (!check.stable) return at + "a closed loop that is not stable" + stands;
        return at + "a loop that turns unstable as its gain falls (a voltage sag): its phase passes -180\xBA below "
                    "the crossover" + stands;
    }
    if (!(high > low)) return at + "no phase margin above 0\xBA.";
    return at + range + " only.";
}

bool CSynch::AnalyseOwnLoop(loop_analysis::LoopAnalysis* analysis)
{
    synch::Values v;
    // A null pointer merely asks whether the block analyses its own loop; the answer is true
    // either way, and the work is spared.
    if (analysis) *analysis = AnalyseLoopAsItIs(v);
    return true;
}

loop_analysis::LoopAnalysis CSynch::AnalyseLoopAsItIs(synch::Values& v)
{
    // What the gains reach on the loop as it is: with values that have no design, the kept
    // gains' own crossover and margin.
    const synch::Loop loop = GetLoop();
    v = m_fields.values;
    // Only the caller's v takes the crossover and margin of the kept gains; m_fields goes on
    // holding the values asked.
    if (!m_problem.IsEmpty()) synch::Design(v, synch::kKpTi, loop);
    pidesign::LoopShape shape;
    // A sampled loop is examined up to half its sampling frequency, 5000 Hz at a Ts of 100 µs.
    if (loop.digital) shape.fTop = 0.5 / loop.Ts;
    pidesign::LoopAnalysis a = pidesign::AnalyseWholeLoop([&](Complex s) { return synch::OpenLoop(v, loop, s); }, shape);
    // Stability from the closed loop's poles, which the loop's polynomials give exactly.
    int unstable = 0;
    if (!synch::IsStable(v, loop)) {
        // A sampled pole counts as unstable on or outside the unit circle, an analog one on or to
        // the right of the imaginary axis. The negated comparisons count a NaN pole too.
        for (const Complex& p : synch::ClosedLoopPoles(v, loop))
            if (loop.digital ? !(std::abs(p) < 1.0) : !(p.real() < 0.0)) ++unstable;
        // IsStable has the last word: when it finds the loop unstable but no single pole is
        // counted, one is still reported, so the analysis cannot contradict it.
        unstable = std::max(unstable, 1);
    }
    a.unstablePoles = unstable;
    // The sign follows the poles: 6 dB on an unstable loop becomes -6 dB, and -6 dB on a stable
    // loop becomes 6 dB.
    a.GM = unstable ? -std::fabs(a.GM) : std::fabs(a.GM);
    return a;
}

CString CSynch::GetLoopStatus()
{
    synch::Values v;
    const pidesign::LoopAnalysis a = AnalyseLoopAsItIs(v);
    // v holds what the gains give, not the values asked, once a problem is set; the status
    // therefore quotes the point the kept gains really reach.
    if (!m_problem.IsEmpty()) return pidesign::KeptGainsStatus(m_problem, v.Fc, v.PhM, a.GM, a.Stable());
    return pidesign::LoopStatus(a, v.Fc, v.PhM);
}

void CSynch::MarginBounds(double f, double, double& low, double& high)
{
    // From the plant's phase in closed form, as the design takes it.
    synch::MarginBounds(GetLoop(), f, low, high);
}

void CSynch::MarginBoundsOfSweep(const std::vector<double>& f, const std::vector<Complex>&, const std::vector<double>&,
                                 std::vector<double>& low, std::vector<double>& high)
{
    // The swept plant values and phases handed in are not used: the loop and the frequencies are
    // enough.
    synch::MarginBoundsOfSweep(GetLoop(), f, low, high);
}

void CSynch::Recalculate() { Calculate(); }

void CSynch::SetDefaults()
{
    CEntity::SetDefaults();
    // Ts and the gain are not among the values behind GetAllValuePtrs, so they are derived here,
    // Ts from the Fs the base has just set. The start values are recorded last, for ValuesGiven to
    // compare with.
    m_fields.Ts = 1 / m_fields.Fs;
    m_fields.gain = CurrentGain();
    m_startValues = m_fields.values;
}

bool CSynch::ValuesGiven() const
{
    const synch::Values& v = m_fields.values;
    const synch::Values& s = m_startValues;
    // Only the pair being designed from counts, since the other values follow from it and change
    // with the loop. The comparison is exact, and entering a start value again counts as not
    // having given one.
    switch (GetEditGroup()) {
    case synch::kPhMFc: return v.PhM != s.PhM || v.Fc != s.Fc;
    case synch::kTsZeta: return v.ts != s.ts || v.zeta != s.zeta;
    case synch::kKpTi: return v.Kp != s.Kp || v.Ti != s.Ti;
    default: return v.Kz != s.Kz || v.Rz != s.Rz;
    }
}

CString CSynch::GetName() { return "Phase-Locked Loop"; }

int CSynch::GetPictureId()
{
    CConverter* c = GetOwner();
    if (!c || c->IsSynchNone()) return kDefaultPictureId;
    int base;
    if (c->IsSynchSRF()) {
        base = 501;
    } else if (c->IsSynchQSG()) {
        base = 509;
    } else {
        return kDefaultPictureId;
    }
    // Analog normalised, analog, digital normalised, digital; q alignment the next code.
    base += (IsDigital() ? 4 : 0) + (m_fields.normalized ? 0 : 2);
    // For example, a digital QSG PLL, not normalised and aligned with q, gives 509 + 4 + 2 + 1 =
    // 516. The SRF codes run from 501 to 508 and the QSG codes from 509 to 516, without overlap.
    return base + (IsAlignQ() ? 1 : 0);
}

void CSynch::Serialize(CArchive& ar)
{
    synch::Values& v = m_fields.values;
    if (ar.IsStoring()) {
        // The order and the fixed widths are the record's format, and the reading below has to
        // match them field by field.
        ar << std::int32_t(GetEditGroup()) << std::int32_t(m_fields.transformation) << std::int32_t(m_fields.align)
           << std::uint8_t(m_fields.normalized ? 1 : 0) << v.PhM << v.Fc << v.ts << v.zeta << v.Kp << v.Ti << v.Kz
           << v.Rz << m_fields.gain << m_fields.Fs << m_fields.Ts << m_fields.dt;
        return;
    }
    // Read into a copy: a short record leaves the block as it was.
    Fields read;
    std::int32_t group = 0, transformation = 0, align = 0;
    std::uint8_t normalized = 0;
    synch::Values& r = read.values;
    ar >> group >> transformation >> align >> normalized >> r.PhM >> r.Fc >> r.ts >> r.zeta >> r.Kp >> r.Ti >> r.Kz >>
        r.Rz >> read.gain >> read.Fs >> read.Ts >> read.dt;
    read.transformation = transformation;
    read.align = align;
    read.normalized = normalized != 0;
    // Reached only when every read succeeded. The edit group is held outside Fields, so it is
    // restored separately, and a failed read leaves it alone too.
    m_fields = read;
    RestoreEditGroup(group);
}

void CSynch::NotifyInputsChanged() { Notify(std::vector<int>{36, 39, 40, 41, 42, 43}); }

// Index 1 is Fc in the order of GetSweepValues.
bool CSynch::IsLogScale(int valueIndex) { return valueIndex == 1; }

void CSynch::NotifyDesignChanged() { Notify(std::vector<int>{37, 39, 40, 41, 42, 44}); }

std::vector<double> CSynch::GetSweepValues()
{
    const synch::Values& v = m_fields.values;
    return {v.PhM, v.Fc, v.ts, v.zeta, v.Kp, v.Ti, v.Kz, v.Rz};
}

std::vector<int> CSynch::GetSweepIndices()
{
    // Indices 6 and 7 are Kz and Rz, which an analog loop does not have.
    if (IsDigital()) return {0, 1, 2, 3, 4, 5, 6, 7};
    return {0, 1, 2, 3, 4, 5};
}

bool CSynch::HasSweep() { return true; }

void CSynch::SetOperatingPair(double x, double y)
{
    // Stores the point only; the gains still belong to the old one until Calculate runs.
    m_fields.values.Fc = x;
    m_fields.values.PhM = y;
}

void CSynch::GetOperatingPair(double* x, double* y)
{
    *x = m_fields.values.Fc;
    *y = m_fields.values.PhM;
}

CEntity::Complex CSynch::ApplyTransfer(Complex s) { return EvalPlant(s); }

void CSynch::NotifyTuningChanged() { Notify(std::vector<int>{37, 39, 40, 41, 42, 68}); }

int CSynch::GetHelpId() { return GetOwner() && GetOwner()->IsSynchSRF() ? 47 : 48; }

CString CSynch::GetReport()
{
    const CString name = VariantName();
    if (name.IsEmpty()) return CString();
    const synch::Values& v = m_fields.values;
    CString r = CString("\r\nPhase-Locked Loop\r\n") + kRule + "\r\n\t" + name + "\r\n\r\n";
    r += CString("\tTransformation:\t\t ") + (m_fields.transformation == kPowerInvariant ? "Power" : "Amplitude") + "\r\n";
    r += CString("\tAlign:\t\t\t ") + (IsAlignD() ? "Ed" : "Eq") + "\r\n";
    r += CString("\tNormalized:\t\t ") + (m_fields.normalized ? "Yes" : "No") + "\r\n";
    // Lists just the pair designed from; the values that follow from it are left to
    // GetReportDetails.
    switch (GetEditGroup()) {
    case synch::kPhMFc:
        r += Line("\tPLL Phase Margin (\xBA)\t = ", v.PhM) + Line("\tPLL Cross Frequency (Hz) = ", v.Fc);
        break;
    case synch::kTsZeta: r += Line("\tts\t\t\t = ", v.ts) + Line("\tDamping ratio\t\t = ", v.zeta); break;
    case synch::kKpTi: r += Line("\tKp \t\t\t = ", v.Kp) + Line("\tTi\t\t\t = ", v.Ti); break;
    default: r += Line("\tKz \t\t\t = ", v.Kz) + Line("\tRz\t\t\t = ", v.Rz); break;
    }
    // What is wrong with the loop, when anything is.
    return r + pidesign::ReportLines(m_problem.IsEmpty() && IsLoopStable() ? CString() : GetLoopStatus());
}

CString CSynch::GetReportDetails()
{
    if (VariantName().IsEmpty()) return CString();
    const synch::Values& v = m_fields.values;
    const CString phm = Line("\tPLL Phase Margin (\xBA)\t  = ", v.PhM) + Line("\tPLL Cross Frequency (Hz)  = ", v.Fc);
    const CString tsZeta = Line("\tts\t\t\t  = ", v.ts) + Line("\tDamping ratio\t\t  = ", v.zeta);
    const CString tsZetaSpaced = Line("\tts \t\t\t  = ", v.ts) + Line("\tDamping ratio\t\t  = ", v.zeta);
    const CString kpTi = Line("\tKp\t\t\t  = ", v.Kp) + Line("\tTi\t\t\t  = ", v.Ti);
    const CString kpTiSpaced = Line("\tKp \t\t\t  = ", v.Kp) + Line("\tTi\t\t\t  = ", v.Ti);
    const CString kzRz = Line("\tKz \t\t\t  = ", v.Kz) + Line("\tRz\t\t\t  = ", v.Rz);
    const bool digital = IsDigital();
    CString lines;
    // Each case prints the values derived from the pair, not the pair itself, and the sampled
    // gains only in a digital design. An analog design with Kz and Rz as its pair therefore leaves
    // the heading alone. The spaced variants differ from the plain ones by one blank before the
    // tabs.
    switch (GetEditGroup()) {
    case synch::kPhMFc: lines = tsZeta + kpTiSpaced + (digital ? kzRz : CString()); break;
    case synch::kTsZeta: lines = phm + (digital ? kpTiSpaced + kzRz : kpTi); break;
    case synch::kKpTi: lines = phm + tsZetaSpaced + (digital ? kzRz : CString()); break;
    case synch::kKzRz: lines = digital ? phm + tsZetaSpaced + kpTi : CString(); break;
    default: break;
    }
    return CString("\r\nPhase-Locked Loop\r\n") + kRule + "\r\n\r\n" + lines;
}

CString CSynch::GetCCodeBlock()
{
    CConverter* c = GetOwner();
    if (!c || !c->IsDqControl()) return CString();
    CString flag;
    // The sense is opposite to the Transformation enum: amplitude invariant is 0 here but 1 as
    // Amp_inv in the Python block.
    flag.Format("Flag_clarke = %d\r\n", c->IsPLLAmplitudeInvariant() ? 0 : 1);
    return CString("// PLL\r\n") + CodeLine("Kp_pll = ", m_fields.values.Kp) +
           CodeLine("Ti_pll = ", m_fields.values.Ti) +
           flag + "\r\n";
}

CString CSynch::GetPythonBlock(CString)
{
    CConverter* c = GetOwner();
    CString r;
    if (c && c->IsDqControl()) {
        r.Format("from SRF_PLL import SRF_PLL\r\n\r\n#PLL parameters\r\nKp_PLL = %e\r\nTi_PLL = %e\r\n"
                 "#Configuracion del PLL\r\nnormalized = %d\r\nalign_d = %d\r\nAmp_inv = %d\r\n\r\n"
                 "SRF_PLL(circuit, normalized, align_d, Amp_inv, Kp_PLL, Ti_PLL, Gain_e)\r\n\r\n",
                 m_fields.values.Kp, m_fields.values.Ti, m_fields.normalized ? 1 : 0, IsAlignD() ? 1 : 0,
                 m_fields.transformation);
    }
    // Appended for every kind of control, so the script gets both flags even when no PLL is
    // written above.
    r.AppendFormat("Resonant = %d\r\nActive = %d\r\n", c && c->IsAlphaBetaPR() ? 1 : 0,
                   c && c->IsFilterLCLActive() ? 1 : 0);
    return r;
}

std::vector<CString> CSynch::GetInputNames()
{
    std::vector<CString> names{"PhM (\xBA)", "Fc (Hz)", "ts (s)", "Damping ratio", "Kp", "Ti (s)"};
    if (IsDigital()) names.insert(names.end(), {"Kz", "Rz", "Fs"});
    return names;
}

std::vector<double*> CSynch::GetInputPtrs()
{
    std::vector<double*> all = GetAllValuePtrs();
    // Keeps PhM to Ti, matching the six names an analog design shows; a digital one shows nine.
    // The names and pointers pair up by position, so the two lists must change together.
    if (!IsDigital()) all.resize(6);
    return all;
}

std::vector<double> CSynch::GetDefaultValues()
{
    // The defaults handed back are the design made from them, on a copy.
    synch::Values v;
    const double Fs = 10000.0;
    synch::Loop loop = GetLoop();
    // GetLoop brings the gain and period now stored in the block, which need not fit the defaults.
    // Both are replaced, the period by 1 / 10000 = 100 µs, while the domain and kind of PLL stay
    // those of the converter.
    loop.G = CurrentGain();
    loop.Ts = 1 / Fs;
    synch::Design(v, GetEditGroup(), loop);
    return {v.PhM, v.Fc, v.ts, v.zeta, v.Kp, v.Ti, v.Kz, v.Rz, Fs};
}

std::vector<double*> CSynch::GetAllValuePtrs()
{
    synch::Values& v = m_fields.values;
    // GetDefaultValues uses this same order, and GetSweepValues its first eight entries. The
    // pointers lead into the block itself: writing through them changes a value without a new
    // design until Calculate runs.
    return {&v.PhM, &v.Fc, &v.ts, &v.zeta, &v.Kp, &v.Ti, &v.Kz, &v.Rz, &m_fields.Fs};
}

std::map<int, CInputInterface::ComboOption> CSynch::GetComboOptions()
{
    // The axis list is in the order of the Align enum, 0 for ed and 1 for eq, because the
    // selection handed back is the stored value itself.
    return {{kOptionAlign, {"Align d or q axis", {"ed", "eq"}}},
            {kOptionEditGroup, {"Edit group", {"PhM and Fc", "ts and Damping ratio", "Kp and Ti", "Kz and Rz"}}}};
}

std::vector<int> CSynch::GetComboIds() { return {kOptionAlign, kOptionEditGroup}; }

std::map<int, int> CSynch::GetComboSelections()
{
    return {{kOptionAlign, m_fields.align}, {kOptionEditGroup, GetEditGroup()}};
}

std::map<int, CString> CSynch::GetCheckOptions() { return {{kCheckNormalized, "Normalized SRF PLL"}}; }

std::vector<int> CSynch::GetCheckIds() { return {kCheckNormalized}; }

std::map<int, bool> CSynch::GetCheckStates() { return {{kCheckNormalized, m_fields.normalized}}; }
