// The catalogue: every picture id with the family member that draws it. Bitmap ids come from
// the library's own tables (each element code, flag, loop type, variant and multiplier), and
// metafile ids from its metafile map, so the drawings cannot drift from the lookups.
#include "drawings/Catalogue.h"
#include "drawings/Families.h"

#include "libs/pixoran/Pixoran.h"

#include <algorithm>
#include <map>
#include <string>

namespace pictures {

namespace {

// Five filling functions hand a Builder one entry per picture request: an id, a pixel size, the
// labels for the contact sheets and a drawing closure that nothing here runs. The Builder keeps
// entries in a map keyed by id, so requests that lead to the same picture fold into one entry and
// the result comes out in ascending id order. The order of the calls therefore matters: the first
// request for an id fixes its size, subject and drawing, and later ones add just their codes.
// Catalogue() does this once, on its first call, and hands out the same vector from then on.
struct Size {
    int w, h;
};
// Sizes in pixels. The Double sizes serve loop types 0 and 1, the Single ones type 2, so a
// picture's shape depends on the loop arrangement as well as on the element.
constexpr Size kPlant{224, 105}, kPlantSingle{227, 111}, kCompDouble{185, 105}, kCompSingle{227, 111},
    kSensDouble{65, 72}, kSensSingle{159, 111}, kMult{159, 105}, kDigital{400, 200}, kOwn{240, 135},
    kPcmButton{197, 152}, kComplete{620, 420};

// Collects entries under their ids. It is meant for one filling followed by one Take, which
// empties the stored entries.
class Builder {
public:
    // The scale is pixels per design unit: at the default 1.0 a drawing works directly in bitmap
    // pixels, while a larger value gives it fewer units and so bigger symbols.
    void Bitmap(UINT id, Size size, const std::string& family, const std::string& codes, const std::string& subject, Draw draw,
                double scale = 1.0)
    {
        Entry e{id, Kind::Bitmap, size.w, size.h, family, codes, subject, scale, std::move(draw)};
        Add(std::move(e));
    }
    void Metafile(int code, int w, int h, const std::string& family, const std::string& subject, Draw draw)
    {
        // The values follow the field order of Entry, so a field inserted there must be inserted
        // here too. With the metafile scale of 2.0, a 600 by 400 frame gives the drawing 300 by
        // 200 units.
        Add({GetEmfID(code), Kind::Metafile, w, h, family, std::to_string(code), subject, kMetafileScale, std::move(draw)});
    }
    std::vector<Entry> Take()
    {
        // The map iterates by rising key, which gives the id order promised in the header without
        // a sort. Entries are moved out, so the map keeps hollow ones and a second Take would
        // return those.
        std::vector<Entry> out;
        for (auto& [id, e] : m_entries) out.push_back(std::move(e));
        return out;
    }

private:
    // An id reached by several codes is drawn once, by the first that names it.
    void Add(Entry e)
    {
        // If codes A and B both lead to one id, the entry keeps A's size, subject and drawing and
        // its codes read "A; B". A later request with a different drawing is dropped without a
        // message, so the request that should win has to come first.
        auto it = m_entries.find(e.id);
        if (it == m_entries.end()) m_entries.emplace(e.id, std::move(e));
        else it->second.codes += "; " + e.codes;
    }
    std::map<UINT, Entry> m_entries;
};

// Builds the contact-sheet label of a lookup: code 17 with flag 1 and type 0 gives "17 f1 t0".
std::string Args(int code, int flag, int type)
{
    return std::to_string(code) + " f" + std::to_string(flag) + " t" + std::to_string(type);
}

// Indexed by loop type 0, 1 or 2, the same number that goes into the bitmap lookup, so the order
// here must follow the lookup's.
const char* kLoopNames[] = {"inner loop", "outer loop", "single loop"};

// Adds the converter pictures: first those found by code alone, then the PFC plants, which also
// depend on the multiplier, and last those given by a literal id.
void Plants(Builder& b)
{
    struct Row {
        int code;
        Topology t;
        // A set of bits joined with |: which quantities are marked as sensed, plus variants such
        // as kInnerOuter or kPeakCurrent. Zero draws the topology without marks.
        int marks;
        const char* subject;
    };
    const Row rows[] = {
        {3, Topology::Buck, kMarkVo, "Buck, voltage mode"},
        {5, Topology::Boost, kMarkVo, "Boost, voltage mode"},
        {6, Topology::Buck, kMarkIL, "Buck, inductor current sensed"},
        {7, Topology::Boost, kMarkIL, "Boost, inductor current sensed"},
        {8, Topology::Boost, kMarkID, "Boost, diode current sensed"},
        {9, Topology::BuckBoost, kMarkVo, "Buck-boost, voltage mode"},
        {10, Topology::BuckBoost, kMarkIL, "Buck-boost, inductor current sensed"},
        {11, Topology::BuckBoost, kMarkID, "Buck-boost, diode current sensed"},
        {12, Topology::Flyback, kMarkVo, "Flyback, voltage mode"},
        {13, Topology::Flyback, kMarkID, "Flyback, diode current sensed"},
        {32, Topology::Forward, kMarkVo, "Forward, voltage mode"},
        {33, Topology::Forward, kMarkIL, "Forward, inductor current sensed"},
        {40, Topology::Buck, kMarkIL | kMarkVo | kInnerOuter, "Buck, inner iL and outer vo loops"},
        {41, Topology::Boost, kMarkIL | kMarkVo | kInnerOuter, "Boost, inner iL and outer vo loops"},
        {42, Topology::Boost, kMarkID | kMarkVo | kInnerOuter, "Boost, inner iD and outer vo loops"},
        {43, Topology::BuckBoost, kMarkIL | kMarkVo | kInnerOuter, "Buck-boost, inner iL and outer vo loops"},
        {45, Topology::Flyback, kMarkID | kMarkVo | kInnerOuter, "Flyback, inner iD and outer vo loops"},
        {46, Topology::Forward, kMarkIL | kMarkVo | kInnerOuter, "Forward, inner iL and outer vo loops"},
        {80, Topology::Buck, kMarkISwitch | kPeakCurrent, "Buck, peak current mode"},
        {81, Topology::Boost, kMarkISwitch | kPeakCurrent, "Boost, peak current mode"},
        {82, Topology::BuckBoost, kMarkISwitch | kPeakCurrent, "Buck-boost, peak current mode"},
        {83, Topology::Flyback, kMarkISwitch | kPeakCurrent, "Flyback, peak current mode"},
        {84, Topology::Forward, kMarkISwitch | kPeakCurrent, "Forward, peak current mode"},
        {301, Topology::PhaseShiftedBridge, kMarkVo, "Phase-shifted full bridge"},
        {302, Topology::DualActiveBridge, 0, "Dual active bridge, voltage controlled"},
        {304, Topology::DualActiveBridge, kMarkI2, "Dual active bridge, current controlled"},
    };
    // Flag and loop type are passed as 0 because these rows carry neither; a plant is told apart
    // by its code.
    for (const Row& r : rows)
        b.Bitmap(pixoran::BitmapIdOf(r.code, 0, 0), kPlant, "plant", std::to_string(r.code), r.subject, PlantPicture(r.t, r.marks));
    // Code 303 draws the same unmarked bridge as 302, but its id is written out instead of being
    // looked up from the code.
    b.Bitmap(6196, kPlant, "plant", "303", "", PlantPicture(Topology::DualActiveBridge, 0));
    struct Pfc {
        int code, multiplier, marks;
        const char* subject;
    };
    // The same plant code appears twice because the multiplier changes the current sensing: 61
    // goes with the Hall sensor and 62 with the shunt. Code 53 adds the constant-power load in
    // both cases. The labels read "52/61", "53/62" and so on.
    const Pfc pfc[] = {
        {52, 61, 0, "Boost PFC, resistive load, Hall current sensing"},
        {53, 61, kConstantPower, "Boost PFC, constant-power load, Hall current sensing"},
        {52, 62, kShunt, "Boost PFC, resistive load, shunt Ri"},
        {53, 62, kShunt | kConstantPower, "Boost PFC, constant-power load, shunt Ri"},
    };
    for (const Pfc& p : pfc)
        b.Bitmap(GetBmpID(p.code, p.multiplier), kPlant, "plant", std::to_string(p.code) + "/" + std::to_string(p.multiplier),
                 p.subject, PlantPicture(Topology::PfcBoost, p.marks));
    b.Bitmap(6003, kPlant, "plant", "2, 38", "Plant from a measured frequency response", MeasuredResponsePlant());
    // For the equation elements the second argument selects s (false) or z (true), and the last
    // one the role: 0 plant here, 1 compensator and 2 sensor further down.
    b.Bitmap(6185, kPlant, "element", "105", "Plant given by an equation G(s)", EquationElement("G", false, 0));
    b.Bitmap(6186, kPlant, "element", "106", "Plant given by an equation G(z)", EquationElement("G", true, 0));
    b.Bitmap(6020, kPlantSingle, "placeholder", "500", "No plant chosen", NoPlant());
}

// Walks the combinations of network, supply variant, flag and loop type that the lookup tells
// apart. Flag 1 means that the output drives the modulator, flag 0 that it serves as a reference
// for another loop.
void Compensators(Builder& b)
{
    struct Net {
        int code;
        Network n;
        bool unattenuated;
        const char* name;
    };
    const Net nets[] = {
        {4, Network::Type3, false, "Type 3"},        {17, Network::Type2, false, "Type 2"},
        {30, Network::PI, false, "PI"},              {31, Network::SinglePole, false, "Single pole"},
        {34, Network::Type2, true, "Type 2 unattenuated"}, {35, Network::Type3, true, "Type 3 unattenuated"},
        {36, Network::PI, true, "PI unattenuated"},  {37, Network::SinglePole, true, "Single pole unattenuated"},
    };
    for (const Net& n : nets)
        for (int variant = 0; variant < (n.unattenuated ? 2 : 1); ++variant)
            for (int flag = 0; flag < 2; ++flag)
                for (int type = 0; type < 3; ++type) {
                    // Positional fields: network, unattenuated, Rar to supply, loop, drives the
                    // modulator, controller chip. Several neighbours are bool, so a swapped pair
                    // would compile and draw the wrong circuit.
                    CompensatorLook look{n.n, n.unattenuated, variant == 1, type, flag == 1, false};
                    const std::string subject = std::string(n.name) + (variant ? ", Rar to Vcc" : "") + ", " +
                                                kLoopNames[type] + (flag ? ", drives the modulator" : ", gives a reference");
                    // Code 34 with variant 1, flag 1 and type 2 is labelled "34 f1 t2 v1", has the
                    // single-loop size and the subject "Type 2 unattenuated, Rar to Vcc, single
                    // loop, drives the modulator".
                    b.Bitmap(pixoran::BitmapIdOf(n.code, flag, type, variant), type == 2 ? kCompSingle : kCompDouble, "compensator",
                             Args(n.code, flag, type) + (variant ? " v1" : ""), subject, CompensatorPicture(look));
                }
    for (int flag = 0; flag < 2; ++flag)
        for (int type = 0; type < 3; ++type) {
            CompensatorLook look{Network::PI, false, false, type, flag == 1, false};
            b.Bitmap(pixoran::BitmapIdOf(39, flag, type), type == 2 ? kCompSingle : kCompDouble, "compensator", Args(39, flag, type),
                     std::string("PI by parameters, ") + kLoopNames[type] + (flag ? ", drives the modulator" : ", gives a reference"),
                     PiByParameters(look));
            for (int pid = 0; pid < 2; ++pid) {
                const int code = pid ? 57 : 56;
                const UINT id = pixoran::BitmapIdOf(code, flag, type);
                // Flag 0 with type 0 is the one combination drawn as the whole chain, on the large
                // 400 by 200 canvas; the other five show a compensator inside its loop. The size,
                // the subject and the drawing all hang on this test and must change together.
                const bool whole = flag == 0 && type == 0;
                b.Bitmap(id, whole ? kDigital : type == 2 ? kCompSingle : kCompDouble, "compensator", Args(code, flag, type),
                         std::string(pid ? "PID" : "PI") + " digital, " + (whole ? "the whole digital chain" : kLoopNames[type]) +
                             (whole ? "" : flag ? ", drives the modulator" : ", gives a reference"),
                         DigitalCompensator(pid == 1, type, flag == 1, whole));
            }
        }
    // The current amplifier of the controller-chip multiplier.
    struct Chip {
        int code;
        Network n;
        const char* name;
    };
    // These repeat flag 1, type 0 of codes 17, 30 and 39, with multiplier 62 as the last lookup
    // argument. The " m62" in the label tells them from the plain requests above, and the last
    // field of the look turns on the chip's inputs and ramp.
    for (const Chip& c : {Chip{17, Network::Type2, "Type 2"}, Chip{30, Network::PI, "PI"}, Chip{39, Network::PI, "PI by parameters"}}) {
        CompensatorLook look{c.n, false, false, 0, true, true};
        b.Bitmap(pixoran::BitmapIdOf(c.code, 1, 0, 0, 62), kCompDouble, "compensator", Args(c.code, 1, 0) + " m62",
                 std::string(c.name) + ", PFC inner current amplifier of multiplier 62",
                 c.code == 39 ? PiByParameters(look) : CompensatorPicture(look));
    }
    b.Bitmap(6181, kCompDouble, "element", "101", "Compensator given by an equation R(s)", EquationElement("R", false, 1));
    b.Bitmap(6182, kCompDouble, "element", "102", "Compensator given by an equation R(z)", EquationElement("R", true, 1));
    b.Bitmap(6187, kDigital, "element", "107 (five arguments)", "Digital compensator from an equation", DigitalEquationCompensator());
    b.Bitmap(6059, kCompDouble, "placeholder", "501", "Compensator not chosen", NoCompensator());
}

void Sensors(Builder& b)
{
    struct Row {
        int code;
        SensorKind kind;
        const char* name;
    };
    const Row rows[] = {{18, SensorKind::Divider, "Voltage divider Ra, Rb"},
                        {19, SensorKind::Embedded, "Divider embedded in the compensator"},
                        {20, SensorKind::Transducer, "Current sensor"},
                        {21, SensorKind::Hall, "Hall-effect current sensor"},
                        {50, SensorKind::Isolated, "Isolated voltage sensor"},
                        {502, SensorKind::Empty, "No sensor chosen"}};
    // Asks for three loop types per sensor. Should the lookup give two types the same id, the
    // picture keeps the subject of the lower type and lists both codes.
    for (const Row& r : rows)
        for (int type = 0; type < 3; ++type)
            b.Bitmap(pixoran::BitmapIdOf(r.code, 0, type), type == 2 ? kSensSingle : kSensDouble, r.kind == SensorKind::Empty ? "placeholder" : "sensor",
                     std::to_string(r.code) + " t" + std::to_string(type), std::string(r.name) + ", " + kLoopNames[type],
                     SensorPicture(r.kind, type));
    b.Bitmap(6183, kSensDouble, "element", "103", "Sensor given by an equation K(s)", EquationElement("K", false, 2));
    b.Bitmap(6184, kSensDouble, "element", "104", "Sensor given by an equation K(z)", EquationElement("K", true, 2));
    b.Bitmap(6138, kMult, "element", "61", "PFC multiplier with Vrms feed-forward", PfcMultiplier(false));
    b.Bitmap(6139, kMult, "element", "62", "Controller-chip PFC multiplier", PfcMultiplier(true));
    b.Bitmap(6140, kSensDouble, "element", "70", "PFC shunt current sensor Ri", ShuntSensor("R_i", false));
    b.Bitmap(6148, kSensDouble, "element", "73", "Peak-current sense resistor Rs", ShuntSensor("R_s", true));
    // Code 72 has two pictures that differ by loop type: the small button for the other types, and
    // for type 1 a larger one that also shows the waveforms.
    b.Bitmap(6147, kPcmButton, "element", "72 (type not 1)", "Peak-current-mode modulator", PeakCurrentModulator(false));
    b.Bitmap(6154, kOwn, "element", "72 (type 1)", "Peak-current-mode modulator with its waveforms", PeakCurrentModulator(true));
    // The u suffix makes the list's elements match UINT. All three ids get the same blank picture;
    // the label separates 6060, used where there is no entry, from the two that are merely held.
    for (UINT id : {6060u, 6155u, 6195u})
        b.Bitmap(id, kSensDouble, "placeholder", id == 6060 ? "no entry" : "held only", "No picture", NoPicture());
}

// Codes 600 to 604 are the schematics and 700 to 704 the efficiency pictures, both in the order of
// names. The index t also tells the drawing which converter to show, so the names cannot be
// reordered alone.
void CompleteDesigns(Builder& b)
{
    const char* names[] = {"Buck", "Boost", "Buck-boost", "Flyback", "Forward"};
    for (int t = 0; t < 5; ++t) {
        const int code = t == 4 ? 604 : 600 + t;
        // Drawn at two pixels per unit, so 620 by 420 pixels leave 310 by 210 units. The
        // efficiency pictures below have the same pixel size but keep the scale of 1.
        b.Bitmap(pixoran::BitmapIdOf(code, 0, 0), kComplete, "complete", std::to_string(code),
                 std::string("Complete design schematic, ") + names[t], CompleteDesign(t), 2.0);
        b.Bitmap(pixoran::BitmapIdOf(700 + t, 0, 0), kComplete, "efficiency", std::to_string(700 + t),
                 std::string("Efficiency, ") + names[t], EfficiencyPicture(t));
    }
}

// Adds the metafiles. Their codes are numbered systematically, so most blocks take the drawing's
// parameters from the code's offset within its range; shifting a range start changes what every
// code in it shows.
void ThreePhase(Builder& b)
{
    b.Metafile(1, 600, 400, "open", "Three-phase design overview", ThreePhaseOverview());
    b.Metafile(10, 480, 240, "default", "Not used in this configuration", BlockDefault());
    // Indexed by the filter number that the diagrams, power stages and control structures share.
    const char* filters[] = {"L", "LCL", "LCL with passive damping", "LCL with active damping"};
    const int sldFilter[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        b.Metafile(101 + i, 720, 240, "sld", std::string("Single-line diagram, ") + filters[sldFilter[i]], SingleLineDiagram(sldFilter[i]));
    for (int code = 201; code <= 206; ++code) {
        // The three filters repeat, first without and then with the EMI filter. Code 205 has
        // offset 4, so f = 4 % 3 = 1: LCL with EMI filter. Filter 3, active damping, does not
        // occur here because the power stage codes stop at three kinds.
        const int f = (code - 201) % 3;
        const bool emi = code >= 204;
        b.Metafile(code, 600, 200, "power", std::string("Power stage, ") + filters[f] + (emi ? ", EMI filter" : ""), ThreePhasePowerStage(f, emi));
    }
    for (int code = 301; code <= 318; ++code) b.Metafile(code, 600, 400, "open", "Control structure (generic)", GenericControlStructure());
    // The control codes list their filters in another order, active damping, LCL, then L, in
    // groups of four codes. Passive damping has no group.
    const int ctlFilter[] = {3, 1, 0};
    for (int code = 319; code <= 342; ++code) {
        // Offsets 0 to 11 are alpha-beta and 12 to 23 dq; inside each half j / 4 picks the filter
        // and j % 4 the variant. Code 336 has i = 17, so dq with j = 5, f = ctlFilter[1] = 1 and k
        // = 1: digital, PLL on d, LCL.
        const int i = code - 319;
        const bool dq = i >= 12;
        const int j = dq ? i - 12 : i;
        const int f = ctlFilter[j / 4], k = j % 4;
        // alpha-beta: PR digital, PR analog, PI digital, PI analog; dq: digital on q, digital
        // on d, analog on q, analog on d.
        const bool pr = !dq && k < 2;
        const bool alignQ = dq && k % 2 == 0;
        // Digital and analog alternate in the alpha-beta half but come in pairs in the dq half,
        // hence the two tests.
        const bool dig = dq ? k < 2 : k % 2 == 0;
        const std::string subject = std::string("Control, ") + (dq ? "dq" : pr ? "alpha-beta PR" : "alpha-beta PI") + ", " +
                                    (dig ? "digital" : "analog") + (dq ? (alignQ ? ", PLL on q" : ", PLL on d") : "") + ", " + filters[f];
        b.Metafile(code, 600, 400, "control", subject, ControlStructure(dq, pr, dig, alignQ, f));
    }
    struct Mod {
        int code, scheme;
        bool digital;
    };
    const char* schemes[] = {"PWM", "SVPWM", "DPWM min", "DPWM max", "DPWM1"};
    // Written out because the order is irregular: 401 and 402 are analog, 403 and 404 digital, and
    // from 405 on each scheme has its digital code before its analog one.
    for (const Mod& m : {Mod{401, 0, false}, Mod{402, 1, false}, Mod{403, 0, true}, Mod{404, 1, true}, Mod{405, 2, true},
                         Mod{406, 2, false}, Mod{407, 3, true}, Mod{408, 3, false}, Mod{409, 4, true}, Mod{410, 4, false}})
        b.Metafile(m.code, 480, 360, "modulator", std::string("Modulator ") + schemes[m.scheme] + (m.digital ? ", digital" : ", analog"),
                   ThreePhaseModulator(m.scheme, m.digital));
    for (int code = 501; code <= 516; ++code) {
        // The offset is read like binary digits: 8 selects QSG, 4 digital, 2 not normalised and 1
        // the q axis. Code 514 has i = 13 = 8 + 4 + 1, so it is the digital, normalised QSG loop
        // on the q axis.
        const int i = code - 501, k = i % 8, m = k % 4;
        const bool qsg = i >= 8, digital = k >= 4, normalised = m < 2, alignQ = m % 2 == 1;
        b.Metafile(code, 640, 160, "pll",
                   std::string(qsg ? "QSG SRF PLL" : "SRF PLL") + (digital ? ", digital" : ", analog") +
                       (normalised ? ", normalised" : ", not normalised") + (alignQ ? ", q axis" : ", d axis"),
                   PhaseLockedLoop(qsg, digital, normalised, alignQ));
    }
    // Sensors. Options: bit 0 signal conditioning, bit 1 low-pass filter, bit 2 unity-gain feedback.
    const int optionOrder[] = {7, 3, 5, 1, 6, 2, 4, 0};
    // Read together with syncOf by the same index, as five digital variants: oversampling with
    // filters 0, 1 and 2, then synchronised with filters 1 and 2. There is no synchronised FIR.
    const int filterOf[] = {0, 1, 2, 1, 2};
    const bool syncOf[] = {false, false, false, true, true};
    const char* kinds[] = {"Inductor current sensor", "Output voltage sensor", "Grid voltage sensor"};
    // Makes the subject from the same parameters that the drawing gets, so the two cannot
    // disagree. A filter of -1 means none.
    auto sensor = [&](int code, int kind, bool digital, bool sync, int filter, int options) {
        static const char* filterNames[] = {"FIR", "IIR 2nd", "IIR 1st"};
        std::string subject = std::string(kinds[kind]) + (digital ? ", digital" : ", analog");
        // The filter >= 0 test must stay ahead of the lookup, since -1 would index before the
        // table.
        if (digital && filter >= 0) subject += std::string(sync ? ", synchronised, " : ", oversampling, ") + filterNames[filter];
        if (options & 1) subject += ", conditioning";
        if (options & 2) subject += ", low-pass";
        if (options & 4) subject += ", unity-gain feedback";
        b.Metafile(code, 540, 200, "sensor", subject, SensorChain(kind, digital, sync, filter, options));
    };
    sensor(601, 0, false, false, -1, 0);
    sensor(602, 0, true, false, -1, 0);
    for (int i = 0; i < 7; ++i) sensor(608 + i, 0, false, false, -1, optionOrder[i]);
    // Eight option sets of five variants fill 615 to 654. Code 633 has i = 18: variant 3 is
    // synchronised IIR 2nd, and option set 18 / 5 = 3 is the value 1, conditioning alone.
    for (int i = 0; i < 40; ++i) sensor(615 + i, 0, true, syncOf[i % 5], filterOf[i % 5], optionOrder[i / 5]);
    for (int i = 0; i < 7; ++i) sensor(655 + i, 0, true, false, -1, optionOrder[i]);
    // The voltage sensors have no separate codes for the plain case, so these loops run over all
    // eight option sets, down to 0.
    for (int i = 0; i < 8; ++i) sensor(708 + i, 1, false, false, -1, optionOrder[i]);
    for (int i = 0; i < 40; ++i) sensor(716 + i, 1, true, syncOf[i % 5], filterOf[i % 5], optionOrder[i / 5]);
    for (int i = 0; i < 8; ++i) sensor(756 + i, 1, true, false, -1, optionOrder[i]);
    sensor(764, 2, true, false, -1, 4);
    sensor(765, 2, true, false, -1, 0);
    sensor(766, 2, false, false, -1, 0);
    for (int code : {603, 604, 605, 606, 607, 670, 671})
        b.Metafile(code, 540, 200, "open", "Current sensor (generic)", GenericSensor(0));
    for (int code = 701; code <= 707; ++code) b.Metafile(code, 540, 200, "open", "Voltage sensor (generic)", GenericSensor(1));
    const char* comps[] = {"PI standard form", "PI parallel form", "PI digital", "P-resonant", "P-resonant digital"};
    // Code 804 is left out between the digital PI and the P-resonant because it has the generic
    // picture added below.
    const int compCodes[] = {801, 802, 803, 805, 806};
    for (int i = 0; i < 5; ++i) b.Metafile(compCodes[i], 480, 180, "compensator", comps[i], ThreePhaseCompensator(i));
    b.Metafile(804, 480, 180, "open", "Compensator (generic)", GenericThreePhaseCompensator());
    for (int i = 0; i < 4; ++i) b.Metafile(901 + i, 600, 240, "emi", "EMI filter structure " + std::to_string(i + 1), EmiFilter(i));
}

} // namespace

const std::vector<Entry>& Catalogue()
{
    // A function-local static: the lambda runs on the first call, once even if several threads
    // arrive together, and the returned reference stays valid until the program shuts down.
    static const std::vector<Entry> entries = [] {
        Builder b;
        Plants(b);
        Compensators(b);
        Sensors(b);
        CompleteDesigns(b);
        ThreePhase(b);
        return b.Take();
    }();
    return entries;
}

} // namespace pictures
