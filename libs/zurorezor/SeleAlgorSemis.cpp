// The selector's MOSFETs, diodes, capacitors and the forward converter's turns ratios.
#include "libs/zurorezor/SeleAlgor.h"
#include "libs/zurorezor/SeleAlgorSort.h"

#include "platform/base/Services.h"

#include <algorithm>

using zuro::detail::kMargin;
using zuro::detail::SortedIndices;

namespace {

// Callers may pass a null message when they need only the return value.
void setMessage(CString* message, const char* text)
{
    if (message) *message = text;
}

const char* const kNoMosfet = "It wasn't possible to find a mosfet in the database, with the specified conditions";
const char* const kNoDiode = "It wasn't possible to find a diode in the database, with the specified conditions";

// Lowest voltage first, then lowest current, so the first device that passes is the one with the
// least voltage to spare.
std::vector<int> mosfetOrder(const CMosfetLst& list)
{
    return SortedIndices(list, [](const CMosfet& m) { return m.Vdss; }, [](const CMosfet& m) { return m.Id; });
}

std::vector<int> diodeOrder(const CDiodeLst& list)
{
    return SortedIndices(list, [](const CDiode& d) { return d.Vrrm; }, [](const CDiode& d) { return d.Ifav; });
}

// A device whose switching or conduction figures are not all given cannot be chosen
// automatically: the loss model would compute with the -1 that stands for "not given".
bool mosfetFullyGiven(const CMosfet& m)
{
    // Only an exact -1 counts as not given; zero is a valid figure. Vdss and Id are left to the
    // rating tests in mosfetFits.
    for (double v : {m.Rds_on, m.Qg, m.Qgs, m.Qgd, m.Vplateau, m.Rdriver, m.RG_int, m.RG_ext, m.Vdd})
        if (v == -1) return false;
    return true;
}

bool diodeFullyGiven(const CDiode& d)
{
    for (double v : {d.VFo, d.Rd, d.VFp, d.tfr, d.Qrr, d.trr})
        if (v == -1) return false;
    return true;
}

// Passes both rating tests and has every figure the loss model needs.
bool diodeFits(const CDiode& d, const SeleDiode& pos)
{
    // A position that sees 100 V and 2 A needs a diode of at least 130 V and 2.6 A; equality
    // passes.
    return d.Vrrm >= kMargin * pos.V && d.Ifav >= kMargin * pos.I && diodeFullyGiven(d);
}

void copyDiode(const CDiode& d, SeleDiode& out)
{
    out.Name = d.Name;
    out.VFo = d.VFo;
    out.Rd = d.Rd;
    out.VFp = d.VFp;
    out.tfr = d.tfr;
    out.Qrr = d.Qrr;
    out.trr = d.trr;
    out.Ifav = d.Ifav;
    out.Vrrm = d.Vrrm;
}

// The first device in the order given that passes, or null.
template <class List, class Pass>
const typename List::Record* firstWhere(const List& list, const std::vector<int>& order, Pass pass)
{
    for (int i : order)
        if (pass(*list.Get(i))) return list.Get(i);
    return nullptr;
}

// The first device of exactly that name in the order given, or null.
template <class List>
const typename List::Record* findByName(const List& list, const std::vector<int>& order, const CString& name)
{
    // When several records share the name, the sort order decides, so the one with the lowest
    // voltage rating is returned rather than the first in the list.
    return firstWhere(list, order, [&](const typename List::Record& r) { return r.Name == name; });
}

} // namespace

bool CSeleAlgor::mosfetFits(const CMosfet& m) const
{
    return m.Vdss >= kMargin * m_MosfetV && m.Id >= kMargin * m_MosfetI && mosfetFullyGiven(m);
}

void CSeleAlgor::copyMosfet(const CMosfet& m)
{
    m_MosfetName = m.Name;
    m_Rds_on = m.Rds_on;
    m_Qg = m.Qg;
    m_Qgs = m.Qgs;
    m_Qgd = m.Qgd;
    m_Vplateau = m.Vplateau;
    m_Rdriver = m.Rdriver;
    m_RG_int = m.RG_int;
    m_RG_ext = m.RG_ext;
    m_Vdd = m.Vdd;
    m_Vdss = m.Vdss;
    m_Id = m.Id;
}

// Mode 0 takes the first device that passes mosfetFits; mode 1 takes the named device whatever its
// ratings and only warns. With another mode it returns 1 and changes nothing, provided the list
// loads and is not empty.
int CSeleAlgor::SelectMosfet(int mode, CString name, CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_MosfetLst.GetCount() == 0) {
        setMessage(message, "The data base of the mosfets is empty");
        return 0;
    }
    const std::vector<int> order = mosfetOrder(m_MosfetLst);
    if (mode == 0) {
        const CMosfet* m = firstWhere(m_MosfetLst, order, [this](const CMosfet& x) { return mosfetFits(x); });
        if (!m) {
            setMessage(message, kNoMosfet);
            return 0;
        }
        copyMosfet(*m);
        return 1;
    }
    if (mode == 1) {
        const CMosfet* m = findByName(m_MosfetLst, order, name);
        if (!m) {
            setMessage(message, kNoMosfet);
            return 0;
        }
        // The named device is copied without the check for figures not given, so -1 values can
        // reach the selector's fields in this mode.
        copyMosfet(*m);
        if (m->Id < kMargin * m_MosfetI)
            AfxMessageBox("The selected MOSFET can not withstand the required current, anyway calculations will not be stopped.");
        if (m->Vdss < kMargin * m_MosfetV)
            AfxMessageBox("The selected MOSFET can not withstand the required drain-source voltage, anyway calculations will not be stopped.");
    }
    return 1;
}

// Mode 0 gathers every passing device into m_MosfetCandidates and leaves the selected MOSFET's
// fields untouched. Mode 1 does the opposite: it selects by name and leaves the candidates empty.
int CSeleAlgor::SelectMosfets(int mode, CString name, CString* message)
{
    // Cleared before anything can fail, so an early return does not leave the candidates of a
    // previous call.
    m_MosfetCandidates.ResetContent();
    if (mode == 1) return SelectMosfet(mode, name, message);
    if (!ensureLoaded()) return 0;
    if (m_MosfetLst.GetCount() == 0) {
        setMessage(message, "The data base of the mosfets is empty");
        return 0;
    }
    if (mode != 0) return 1;
    for (int i : mosfetOrder(m_MosfetLst))
        if (mosfetFits(*m_MosfetLst.Get(i))) m_MosfetCandidates.AddMosfet(m_MosfetLst.Get(i));
    // The caller gets at least one candidate on success. The default's last two figures sit
    // exactly on the margin: needs of 100 V and 5 A give 130 V and 6.5 A.
    if (m_MosfetCandidates.GetCount() == 0) {
        AfxMessageBox("It wasn't possible to find a suitable mosfet in the zurorezor, so a default mosfet has been taken");
        m_MosfetCandidates.AddMosfet(kDefaultMosfetName, 0.27, 2.1e-7, 2.9e-8, 1.1e-7, 5.5, 0.0, 0.0, 4.3, 10.0,
                                     kMargin * m_MosfetV, kMargin * m_MosfetI);
    }
    return 1;
}

// Works on the first diode position only and, unlike SelectDiodes, writes the automatic choice
// straight into that position.
int CSeleAlgor::SelectDiode(int mode, CString name, CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_DiodeLst.GetCount() == 0) {
        setMessage(message, "The data base of the diodes is empty");
        return 0;
    }
    SeleDiode& pos = m_Diode[0];
    const std::vector<int> order = diodeOrder(m_DiodeLst);
    if (mode == 0) {
        const CDiode* d = firstWhere(m_DiodeLst, order, [&pos](const CDiode& x) { return diodeFits(x, pos); });
        if (!d) {
            setMessage(message, kNoDiode);
            return 0;
        }
        copyDiode(*d, pos);
        return 1;
    }
    if (mode == 1) {
        const CDiode* d = findByName(m_DiodeLst, order, name);
        if (!d) {
            setMessage(message, kNoDiode);
            return 0;
        }
        copyDiode(*d, pos);
        if (d->Vrrm < kMargin * pos.V)
            AfxMessageBox("The selected DIODE can not withstand the required voltage, anyway calculations will not be stopped.");
        if (d->Ifav < kMargin * pos.I)
            AfxMessageBox("The selected DIODE can not withstand the required current, anyway calculations will not be stopped.");
    }
    return 1;
}

// Positions count from 1 to 4, each with its own candidates and its own required V and I. Mode 0
// fills the candidates and leaves the position's device as it was; mode 1 copies the named diode
// into the position and leaves the candidates empty.
int CSeleAlgor::SelectDiodes(int mode, CString name, int position, CString* message)
{
    // Tested first because position - 1 indexes both arrays below.
    if (position < 1 || position > 4) {
        CString text;
        text.Format("There is no diode position %d", position);
        if (message) *message = text;
        return 0;
    }
    CDiodeLst& candidates = m_DiodeCandidates[position - 1];
    SeleDiode& pos = m_Diode[position - 1];
    candidates.ResetContent();
    if (!ensureLoaded()) return 0;
    if (m_DiodeLst.GetCount() == 0) {
        setMessage(message, "The data base of the diodes is empty");
        return 0;
    }
    const std::vector<int> order = diodeOrder(m_DiodeLst);
    if (mode == 0) {
        for (int i : order)
            if (diodeFits(*m_DiodeLst.Get(i), pos)) candidates.AddDiode(m_DiodeLst.Get(i));
        // As with the MOSFETs, success in mode 0 means a non-empty list; the default takes its
        // current and voltage from the position's needs times the margin.
        if (candidates.GetCount() == 0) {
            AfxMessageBox("It wasn't possible to find a suitable diode in the zurorezor, so a default diode has been taken");
            candidates.AddDiode(kDefaultDiodeName, 0.5, 0.015, 0.0, 0.0, 1e-6, 6.5e-8, kMargin * pos.I, kMargin * pos.V);
        }
        return 1;
    }
    if (mode == 1) {
        const CDiode* d = findByName(m_DiodeLst, order, name);
        if (!d) {
            setMessage(message, kNoDiode);
            return 0;
        }
        copyDiode(*d, pos);
        static const char* const kWords[] = {"MAIN DIODE", "DIODE2", "DIODE3"};
        // kWords has names for the first three positions, so this test also keeps the index inside
        // the array. A named diode in position 4 is taken without a rating warning.
        if (position <= 3) {
            CString text;
            if (d->Vrrm < kMargin * pos.V) {
                text.Format("The selected %s can not withstand the required voltage, anyway calculations will not be stopped.",
                            kWords[position - 1]);
                AfxMessageBox(text);
            }
            if (d->Ifav < kMargin * pos.I) {
                text.Format("The selected %s can not withstand the required current, anyway calculations will not be stopped.",
                            kWords[position - 1]);
                AfxMessageBox(text);
            }
        }
    }
    return 1;
}

int CSeleAlgor::selectCapacitorSet(int mode, const CString& name, int parallel, double V, double C, double I,
                                   const CapacitorResult& out, CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_CapacitorLst.GetCount() == 0) {
        setMessage(message, "The data base of the capacitors is empty");
        return 0;
    }
    const std::vector<int> order = SortedIndices(
        m_CapacitorLst, [](const CCapacitor& c) { return c.Vr; }, [](const CCapacitor& c) { return c.Cr; },
        [](const CCapacitor& c) { return c.Ir; });
    // Cr, Ir and ESR are stored for a single capacitor; the number in parallel is kept apart, and
    // whoever needs the figures of the whole set must combine them.
    const auto take = [&](const CCapacitor& c, int n) {
        *out.name = c.Name;
        *out.parallel = n;
        *out.Vr = c.Vr;
        *out.Cr = c.Cr;
        *out.Ir = c.Ir;
        *out.ESR = c.ESR;
    };
    if (mode == 0) {
        // More in parallel helps only a capacitor of enough voltage; with one, the search goes on
        // until its capacitance and current reach the margin (999 at most).
        bool anyVoltage = false;
        // Without a capacitor of enough voltage no count can succeed, and this check saves 999
        // fruitless passes over the list.
        for (int i : order) anyVoltage = anyVoltage || m_CapacitorLst.Get(i)->Vr >= kMargin * V;
        // The count is the outer loop, so the fewest capacitors win, and voltage order decides
        // only between sets of equal size. For a need of 130 µF after the margin, 2 x 100 µF is
        // found at n = 2, before 3 x 47 µF is ever tried.
        for (int n = 1; n < 1000 && anyVoltage; ++n) {
            for (int i : order) {
                const CCapacitor& c = *m_CapacitorLst.Get(i);
                if (c.Vr >= kMargin * V && n * c.Cr >= kMargin * C && n * c.Ir >= kMargin * I) {
                    take(c, n);
                    return 1;
                }
            }
        }
        setMessage(message, "It wasn't possible to find an appropriate set of capacitors fulfilling the specified conditions");
        return 0;
    }
    if (mode != 1) return 1;
    const CCapacitor* c = findByName(m_CapacitorLst, order, name);
    if (!c) {
        setMessage(message, "It wasn't possible to find a capacitor in the database, with the specified conditions");
        return 0;
    }
    // Stores the caller's count first, so it stands if there is nobody to ask or the question is
    // declined.
    take(*c, parallel);
    if (c->Vr < kMargin * V)
        AfxMessageBox("The selected CAPACITOR can not withstand the required voltage, anyway calculations will not be stopped.");
    const double needC = kMargin * C;
    const double needI = kMargin * I;
    // Truncating and adding one gives a count that covers the need: 130 / 47 = 2.77 becomes 3. The
    // question comes up when the count is too small or above this figure, so here 2 and 4 both
    // ask, while 3 does not.
    const int needed = static_cast<int>(needC / c->Cr) + 1;
    int number = *out.parallel;
    if (needC > number * c->Cr || number > needed) {
        if (m_ParallelCapsQuestion && m_ParallelCapsQuestion->Ask(0, number, c->Cr, needC, number)) *out.parallel = number;
    }
    // Read again because the capacitance question may have changed the stored count; the current
    // is judged on what now stands. Here only too small a count leads to a question.
    number = *out.parallel;
    if (needI > number * c->Ir) {
        if (m_ParallelCapsQuestion && m_ParallelCapsQuestion->Ask(1, number, c->Ir, needI, number)) *out.parallel = number;
    }
    return 1;
}

int CSeleAlgor::SelectCapacitor(int mode, CString name, int parallel, CString* message)
{
    return selectCapacitorSet(mode, name, parallel, m_CapV, m_CapC, m_CapI,
                              {&m_CapName, &m_CapParallel, &m_CapVr, &m_CapCr, &m_CapIr, &m_CapESR}, message);
}

// Adds the figures of the whole set to the shared selection. They are derived after the questions,
// so they follow the count finally stored.
int CSeleAlgor::SelectSnubberCapacitor(int mode, CString name, int parallel, CString* message)
{
    const int result = selectCapacitorSet(mode, name, parallel, m_SnubV, m_SnubC, m_SnubI,
                                          {&m_SnubName, &m_SnubParallel, &m_SnubVr, &m_SnubCr, &m_SnubIr, &m_SnubESR},
                                          message);
    if (result == 1) {
        // Capacitances in parallel add and resistances divide: three of 10 nF and 0.03 ohm make 30
        // nF and 0.01 ohm. A count of zero or less, which mode 1 can pass in, keeps the single ESR
        // instead of dividing by it.
        m_SnubCtotal = m_SnubParallel * m_SnubCr;
        m_SnubESReq = m_SnubParallel > 0 ? m_SnubESR / m_SnubParallel : m_SnubESR;
    }
    return result;
}

// Tries MOSFETs in rising voltage until one allows a duty cycle that yields an acceptable n21,
// then derives n31 from the resulting duty. Of each device only Vdss is used, and none is
// selected. n21 and n31 are written only on success and must not be null.
bool CSeleAlgor::Calcula_n21_n31_Forward(double Vmax, double Vmin, double Vo, double Dmax, double Dmin, double margin,
                                         double* n21, double* n31, CString* message)
{
    if (!ensureLoaded()) return false;
    if (m_MosfetLst.GetCount() == 0) {
        setMessage(message, "The data base of the mosfets is empty");
        return false;
    }
    for (int i : mosfetOrder(m_MosfetLst)) {
        const CMosfet& m = *m_MosfetLst.Get(i);
        const double Va = m.Vdss / 1.6; // the drain may see at most this much
        // The largest duty at which the drain stays within Va. With Vdss = 480 V, Va is 300 V; for
        // Vmax = 200 V and a margin of 1 that is 100 / (200 + 100) = 0.33, unless Dmax is lower.
        const double D = std::min(Dmax, (Va - Vmax) / (Vmax * margin + Va - Vmax));
        if (Dmin > D) continue;
        double n = (Vmin != 0 && D != 0) ? Vo / (D * Vmin) : 1;
        const double limit = Calcula_n21(Vmax, Vo, Dmin);
        // A ratio above the limit is not final: the next device may have a higher Vdss, which can
        // permit a larger D and so a smaller n.
        if (n > limit) continue;
        // Raises a ratio below 1 to 1, or to the limit if that is lower. With positive voltages a
        // larger n only shortens the duty y worked out next, so y stays within D.
        if (n < 1) n = std::min(limit, 1.0);
        const double y = (Vmin != 0 && n != 0) ? Vo / (n * Vmin) : 1;
        // The division by y below would fail, so the whole search ends here instead of moving on
        // to another device.
        if (y == 0) {
            setMessage(message, "n31 couldn't be calculated");
            return false;
        }
        *n21 = n;
        *n31 = (1 - y) / (y * margin);
        return true;
    }
    setMessage(message, "n21 couldn't be calculated");
    return false;
}
