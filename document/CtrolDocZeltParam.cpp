// The simulator's parameter file: a comment header, then one block of "name = value unit" lines
// per loop, which the simulator reads into the variables of the user's schematic. Which lines a
// block has depends on the design type, the loop's role, its elements and the exporting way.
#include "document/CtrolDoc.h"
#include "document/ReportValues.h"
#include "document/ZeltTexts.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "platform/base/Clock.h"
#include "platform/base/Services.h"
#include "plants/Plant.h"

#include <cmath>
#include <ctime>

namespace rv = report_values;
using zelt_text::Eng;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kDashes = "//-----------------------------------------------------";
constexpr double kTwoPi = 6.283185307179586;

// English names whatever the user's locale: the simulator and the tests read these bytes.
constexpr const char* kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by tm_mon, which counts from 0 for January; kDays is indexed the same way by tm_wday,
// with 0 for Sunday.
constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Plain search of a short list of type codes; an empty list gives false.
bool In(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value) return true;
    return false;
}

// The lines of a block, each closed with CR LF.
class Lines {
public:
    // The one place that adds the line end. Value, Text and Exp all finish here, so their callers
    // pass a line without CR LF.
    void Raw(const CString& line) { m_text += line + kCrLf; }
    // format holds one "%s" for the suffix when the line has one.
    void Value(const char* format, const CString& suffix, double value, const char* unit)
    {
        Text(format, suffix, Eng(value), unit);
    }
    // format goes to a printf-style call with the suffix as its only argument, so it may hold one
    // "%s" at most; without one the suffix is simply ignored. The value arrives already formatted.
    void Text(const char* format, const CString& suffix, const CString& value, const char* unit)
    {
        CString name;
        name.Format(format, suffix.c_str());
        Raw(zelt_text::Line(name + " = ", value, unit));
    }
    // For filter coefficients: 16 significant digits and no unit, where Value sends its number
    // through Eng. The width of 23 keeps the numbers aligned whatever their sign.
    void Exp(const char* format, const CString& suffix, double value)
    {
        CString name;
        name.Format(format, suffix.c_str());
        CString number;
        number.Format("%23.15e", value);
        Raw(name + " = " + number);
    }
    // Adds text as it stands, so it must already end in CR LF, as the results of
    // AddPlantExportParameters and DigitalLoopLines do. An empty text adds nothing.
    void Append(const CString& text) { m_text += text; }
    const CString& Get() const { return m_text; }

private:
    CString m_text;
};

} // namespace

// Replaces the text rather than adding to it, and ends with a blank line that separates the header
// from the first block.
void CCtrolDoc::AddFileHeader(CString& text)
{
    std::tm now = dv::Clocks().LocalNow();
    // The weekday follows from the date, whatever the clock filled in.
    std::tm day = now;
    // timegm normalises the struct it is given and fills in tm_wday, so it works on a copy and the
    // printed fields of now stay as the clock gave them. It reads the fields as UTC, so no time
    // zone can shift the day. If it fails, the clock's own weekday is kept.
    day.tm_hour = 12;
    if (timegm(&day) != static_cast<std::time_t>(-1)) now.tm_wday = day.tm_wday;
    // An index outside the table gives an empty name instead of a read past its end.
    const auto name = [](const char* const* names, int count, int index) {
        return index >= 0 && index < count ? names[index] : "";
    };
    CString date;
    // tm_year counts from 1900, so 124 is printed as 2024. The day of the month is padded to two
    // digits.
    date.Format("Date   : %s, %s %02d, %d ", name(kDays, 7, now.tm_wday), name(kMonths, 12, now.tm_mon), now.tm_mday,
                now.tm_year + 1900);
    CString time;
    time.Format("Time   : %02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    text = CString(kDashes) + kCrLf;
    text += CString("//   This file was created by Dravoline") + kCrLf;
    text += CString("//   ") + kCrLf;
    text += CString("//   Made by the Dravoline developers") + kCrLf;
    text += CString("//   ") + kCrLf;
    text += "//   " + date + kCrLf;
    text += "//   " + time + kCrLf;
    text += CString(kDashes) + kCrLf;
    text += kCrLf;
}

// Header first, then the loop blocks in the order outer, inner. The caller's text is assigned only
// at the end, so a false return leaves it as it was. A design type without a case here gives a
// file with the header alone and still returns true.
bool CCtrolDoc::BuildParamFileText(CString& text)
{
    CString header;
    AddFileHeader(header);
    CString body;
    CString block;
    switch (m_designType) {
    case kDesignSingleLoop:
        if (!AddLoopParameters(block, m_outerRecord, "", kRoleSingle)) return false;
        body += block;
        break;
    case kDesignDoubleLoop:
    case kDesignPfc:
        if (!AddLoopParameters(block, m_outerRecord, "", kRoleOuter)) return false;
        body += block;
        // Unlike the outer loop, an inner loop that fails does not fail the file; its block is
        // just left out. Reusing block is fine because AddLoopParameters replaces its text on
        // success and empties it on failure.
        if (AddLoopParameters(block, m_innerRecord, "_i", kRoleInner)) body += block;
        break;
    case kDesignPeakCurrentMode:
        if (!AddLoopParameters(block, m_outerRecord, "", kRolePeak)) return false;
        body += block;
        break;
    default: break;
    }
    text = header + body;
    return true;
}

// The plant's own list of values, as closed lines. The outer role matches no selector, so in a
// two-loop design these lines come with the inner block only. No plant or no selector gives an
// empty text.
CString CCtrolDoc::AddPlantExportParameters(const CDocDat& record, int role)
{
    const CPlant* plant = record.GetPlant();
    if (!plant) return CString();
    const int T = m_designType;
    int selector = 0;
    if (In(T, {1, 2, 5218}) && In(role, {kRoleSingle, kRoleInner, kRolePeak})) selector = 1;
    else if (T == kDesignPfc && role == kRoleInner) selector = 3;
    if (selector == 0) return CString();
    CString text;
    // The names go out without the loop's suffix, even in the inner block.
    for (const CPlant::ExportParameter& p : plant->GetExportParameters(selector))
        text += p.name + " = " + NumbToElectForFiles(p.value, false) + " " + p.unit + kCrLf;
    return text;
}

// Writes one loop's block, replacing text. Each line has its own condition on design type, role,
// element types and keyword, and the order of the statements is the order of the lines in the
// file. Returns false with an empty text when the loop has no solution.
bool CCtrolDoc::AddLoopParameters(CString& text, const CDocDat& record, const CString& suffix, int role)
{
    const int T = m_designType;
    const int K = GetUserPlantKind();
    const CMetaFunci& sensor = record.m_sensor;
    const CMetaFunci& compensator = record.m_compensator;
    const int s = sensor.m_type;
    const int c = compensator.m_type;
    // Taken from the outer record even while the inner block is written: the inner PFC block
    // chooses between ramp and oscillator lines by the multiplier type, and that is set on the
    // outer loop.
    const int m = m_outerRecord.m_multiplier.m_type;
    const CString& W = m_simKeyword;
    const bool components = W == "components";
    const bool sdomain = W == "sdomain";
    const bool zdomain = W == "zdomain";
    const bool S = role == kRoleSingle, O = role == kRoleOuter, I = role == kRoleInner, P = role == kRolePeak;
    const bool dcdc = T == kDesignSingleLoop || T == kDesignDoubleLoop;
    const bool pfc = T == kDesignPfc;
    const bool pcmc = T == kDesignPeakCurrentMode;

    // These compensator types have a block layout of their own. The branch comes before the
    // solution test below, so m_noSolution has no effect on them.
    if (S && In(c, {56, 57, 87})) return AddDigitalLoopParameters(text, record, suffix, role);
    // For a single, outer or peak-current loop this ends the whole export in BuildParamFileText;
    // for an inner loop it only drops the block.
    if (record.m_ccc.m_noSolution != 0) {
        text.Empty();
        return false;
    }

    const CPlant* own = record.GetPlant();
    const CPlant* innerPlant = m_innerRecord.GetPlant();
    const CPlant* firstPlant = m_outerRecord.GetPlant();
    // A missing plant counts as 0, so the lines built on it are written with 0 instead of failing.
    const auto paramA = [](const CPlant* p) { return p ? p->GetParamA() : 0.0; };
    const double ownFsw = own ? own->m_Fsw : 0.0;
    // The output the loop regulates: the own plant's for a single or peak-current loop, the
    // inner plant's for the outer loop of a double loop.
    const double regulatedVo = O ? paramA(innerPlant) : paramA(own);
    const Ccc& cc = record.m_ccc;
    Lines r;

    // The outer loop writes no switching frequency; a two-loop file has it only as Fsw_i. Plant
    // kind 2007 suppresses this line and, further down, the reference, ramp and multiplier lines.
    if (K != 2007 && (S || I || P)) r.Value("Fsw%s", suffix, ownFsw, "Hz");
    if (K == -1 && ((!pcmc && (S || O)) || (pcmc && In(s, {18, 50})))) r.Value("fdc", "", record.m_dat.getFc(), "Hz");
    if (s == 18 && ((dcdc && (S || O)) || (pfc && m == 62 && O) || pcmc)) {
        r.Value("Ra", "", rv::DividerUpper(sensor), "Ohm");
        r.Value("Rb", "", rv::DividerLower(sensor), "Ohm");
    }
    // A time constant becomes a corner frequency, 1 / (2 pi tau): 1 us gives about 159 kHz. With a
    // zero time constant the line is left out, which also avoids the division by zero.
    if (dcdc && (S || I) && s == 21 && sensor.m_sensorTau != 0)
        r.Value("fpK%s", suffix, 1 / (kTwoPi * sensor.m_sensorTau), "Hz");

    // Reference.
    if (K != 2007) {
        // The value starts as the sensor's own reference, and later tests override earlier ones:
        // sensor type 19 takes the compensator's, then a first plant of type 38 replaces either
        // with its loop current times the outer sensor's gain, so 10 A at 0.1 gives 1 V. Keep that
        // order. The write flag is decided separately, by design, role and form.
        bool write = false;
        double vref = sensor.m_aux;
        if (dcdc && (S || O)) {
            write = true;
            if (s == 19) vref = rv::CompensatorReference(compensator);
            if (firstPlant && firstPlant->m_type == 38)
                vref = zelt_text::LoopCurrent(*firstPlant) * m_outerRecord.m_sensor.m_sensorGain;
        } else if (pfc && m == 61 && O) {
            write = true;
        } else if (pcmc) {
            if (components) {
                write = true;
                if (s == 19) vref = rv::CompensatorReference(compensator);
            } else {
                write = In(s, {18, 50});
            }
        }
        if (write) r.Value("Vref%s", suffix, vref, "V");
    }
    if (dcdc && (S || I) && In(s, {20, 21})) r.Value("Gain%s", suffix, sensor.m_sensorGain, "");
    // For the outer loop of a two-loop design regulatedVo is read from the inner record's plant,
    // for the other roles from the loop's own.
    if ((s == 50 && ((dcdc && (S || O)) || pcmc)) || (pfc && O && (s == 50 || (m == 62 && s == 18))))
        r.Value("Vo%s", suffix, regulatedVo, "V");
    if (s == 50 && ((dcdc && (S || O)) || (pfc && O) || pcmc)) r.Value("fpole%s", suffix, rv::SensorPole(sensor), "Hz");

    // Components.
    if (components && In(c, {34, 35, 36, 37}) && ((dcdc && (S || O)) || pcmc) && cc.Vcc > regulatedVo)
        r.Value("Vcc%s", suffix, cc.Vcc, "V");
    // Single, double and peak-current designs share their conditions on the compensator type. PFC
    // is tested apart because its conditions may also depend on the role or the multiplier type.
    const bool classic = dcdc || pcmc;
    if (components && ((classic && In(c, {4, 35})) || (pfc && m == 61 && c == 4))) r.Value("R1%s", suffix, cc.R1, "Ohm");
    // A PFC loop gets R2 and R11 for any compensator type, the other designs only for the types
    // listed.
    if (components && (pfc || In(c, {4, 17, 30, 31, 34, 35, 36, 37}))) {
        r.Value("R2%s", suffix, cc.R2, "Ohm");
        r.Value("R11%s", suffix, cc.R11, "Ohm");
    }
    if ((T == kDesignDoubleLoop && O) || (pcmc && (components || ((sdomain || zdomain) && In(s, {18, 50}))))) {
        // The limit lies a fixed margin above the sensed current: 30 % for a double loop, 50 % for
        // peak current. An inner current of 10 A with a sensor gain of 0.05 gives 1.3 * 10 * 0.05
        // = 0.65 V. Without a plant the line is still written, with 0. PFC has a Vsat line of its
        // own below, taken from the compensator.
        double vsat = 0;
        if (T == kDesignDoubleLoop) {
            vsat = innerPlant ? 1.3 * zelt_text::LoopCurrent(*innerPlant) * m_innerRecord.m_sensor.m_sensorGain : 0.0;
        } else if (firstPlant) {
            vsat = 1.5 * zelt_text::PeakCurrentParameter(*firstPlant) * rv::PcmcRs(m_outerRecord);
        }
        r.Value("Vsat", "", vsat, "V");
    }
    if (components && ((classic && In(c, {34, 35, 36, 37})) || (pfc && O && In(c, {34, 36, 37}))))
        r.Value("Rar%s", suffix, cc.Rar, "Ohm");
    if (components && ((classic && In(c, {4, 35})) || (pfc && c == 4))) r.Value("C1%s", suffix, cc.C1, "F");
    // The inner PFC loop gets C2 whatever its compensator type, as it does R2 and R11.
    if (components && ((classic && In(c, {4, 17, 30, 34, 35, 36})) || (pfc && (I || In(c, {4, 17, 30, 34, 36})))))
        r.Value("C2%s", suffix, cc.C2, "F");
    if (components && ((classic && In(c, {4, 17, 31, 34, 35, 37})) || (pfc && O && In(c, {4, 17, 31, 34, 37})) ||
                       (pfc && I && In(c, {4, 17}))))
        r.Value("C3%s", suffix, cc.C3, "F");
    if (pfc && O && m == 61) r.Value("Vsat%s", suffix, rv::Saturation(compensator), "V");

    // Ramp of the analog modulator.
    if (K != 2007 && ((dcdc && (S || I)) || (pfc && I && m == 61))) {
        // Vpp is the swing between peak and valley: 3 V and 1 V give 2 V. Dramp is the rising part
        // of the switching period as a fraction: 100 kHz times a rise time of 9 us gives 0.9,
        // hence no unit.
        const double vp = rv::CarrierPeak(compensator), vv = rv::CarrierValley(compensator);
        r.Value("Vp%s", suffix, vp, "V");
        r.Value("Vpp%s", suffix, vp - vv, "V");
        r.Value("Vv%s", suffix, vv, "V");
        r.Value("Dramp%s", suffix, ownFsw * rv::CarrierRiseTime(compensator), "");
    }
    // PFC multiplier and feed-forward parts.
    if (K != 2007 && pfc && I && m == 62) {
        // With multiplier type 62 the inner PFC block describes the oscillator by its parts; these
        // two lines stand in for the Vp, Vpp, Vv and Dramp lines written for type 61.
        r.Value("Ct", "", rv::OscillatorCt(compensator), "F");
        r.Value("Rset", "", rv::OscillatorRset(compensator), "Ohm");
    }
    const CMetaFunci& multiplier = m_outerRecord.m_multiplier;
    if (K != 2007 && pfc && O && m == 62) {
        r.Value("Rac", "", multiplier.m_Rac, "Ohm");
        r.Value("Rmo", "", multiplier.m_Rmo, "Ohm");
        // The feed-forward network of the controller's data sheet, the same in every design.
        r.Value("Rff1", "", 910000, "Ohm");
        r.Value("Rff2", "", 91000, "Ohm");
        r.Value("Rff3", "", 20000, "Ohm");
        r.Value("Cff1", "", 1e-7, "F");
        r.Value("Cff2", "", 4.7e-7, "F");
    }
    if (K != 2007 && pfc && O && m == 61) {
        // The simulator's flag counts the other way round: 0 switches its feed-forward on.
        r.Raw(multiplier.m_feedForward != 0 ? "flag_ffN = 0" : "flag_ffN = 1");
        r.Value("KFF", "", multiplier.m_KFF, "");
        r.Value("KB", "", multiplier.m_KB, "");
        r.Value("Km", "", multiplier.m_Km, "");
        // The damping is a constant here, while the frequency on the next line comes from the
        // multiplier's record.
        r.Value("damp_ff", "", 0.7, "");
        r.Value("fpk_ff", "", multiplier.m_Mn[3], "Hz");
    }

    // The s-domain form.
    if (sdomain) {
        // The gain is the ratio R2 / R11, so 10 kOhm over 1 kOhm gives 10, and a zero R11 leaves
        // the line out. For type 39 the R2 field is written as the gain itself, not as a
        // resistance.
        if ((dcdc || pcmc)) {
            if (In(c, {4, 17, 30}) && cc.R11 != 0) r.Value("KGain%s", suffix, cc.R2 / cc.R11, "");
            else if (c == 39) r.Value("KGain%s", suffix, cc.R2, "");
        } else if (pfc && m == 61) {
            if (cc.R11 != 0) r.Value("KGain%s", suffix, cc.R2 / cc.R11, "");
            if (c == 39) r.Value("KGain%s", suffix, cc.R2, "");
        }
        bool ti = false;
        if (dcdc && (S || O)) ti = In(c, {30, 36, 39});
        else if (dcdc && I) ti = In(c, {30, 39});
        else if (pfc) ti = In(c, {30, 39});
        else if (pcmc) ti = In(c, {4, 17, 30, 39});
        // The integrator time is R2 * C2: 10 kOhm and 10 nF give 100 us. For type 39 the C2 field
        // already holds the time in seconds and must not be multiplied.
        if (ti) r.Value("Ti%s", suffix, c == 39 ? cc.C2 : cc.R2 * cc.C2, "s");
    }
    // Single and double loop designs get the zeros and poles in every form, components included;
    // PFC and peak-current designs only in the s-domain form.
    const bool frequencies = (dcdc && (S || O || I)) || ((pfc || pcmc) && sdomain);
    // Type 17 has one zero and one pole, so their names carry no number; type 4 below numbers two
    // of each.
    if (c == 17 && frequencies) {
        r.Value("fz%s", suffix, cc.fz1, "Hz");
        r.Value("fp%s", suffix, cc.fp1, "Hz");
    }
    if (c == 4 && frequencies) {
        r.Value("fz1%s", suffix, cc.fz1, "Hz");
        r.Value("fz2%s", suffix, cc.fz2, "Hz");
        r.Value("fp1%s", suffix, cc.fp1, "Hz");
        r.Value("fp2%s", suffix, cc.fp2, "Hz");
    }
    if (pfc && sdomain && c == 31) r.Value("fp%s", suffix, cc.fp1, "Hz");
    // Entry 2 of m_poly is the numerator and entry 3 the denominator, both with the highest power
    // first: the coefficient of power n is at index 4 - n, so b0 is num[4] and a3 is den[1].
    // Sensor type 19 gets none of these lines.
    if (sdomain && s != 19) {
        const double(&num)[CMetaFunci::kPolyLength] = compensator.m_poly[2];
        const double(&den)[CMetaFunci::kPolyLength] = compensator.m_poly[3];
        r.Value("b2%s", suffix, num[2], "");
        r.Value("b1%s", suffix, num[3], "");
        r.Value("b0%s", suffix, num[4], "");
        r.Value("a3%s", suffix, den[1], "");
        r.Value("a2%s", suffix, den[2], "");
        r.Value("a1%s", suffix, den[3], "");
        r.Value("a0%s", suffix, den[4], "");
    }

    // Not tied to one form: coefficients are added for any loop with a digital compensator, and an
    // analog one returns an empty text.
    r.Append(DigitalLoopLines(record, suffix, role));

    // Closing lines.
    if (m_simGetPowerStage) r.Append(AddPlantExportParameters(record, role));
    // The sensor lines of the inner PFC loop. The corner frequency is named fpk here but fpK for
    // single and double loop designs; the two spellings are separate names in the file.
    if (pfc && I) {
        if (s == 70) r.Value("Rs", "", sensor.m_sensorGain, "Ohm");
        if (s == 21) {
            r.Value("Gain%s", suffix, sensor.m_sensorGain, "Ohms");
            if (sensor.m_sensorTau != 0) r.Value("fpk%s", suffix, 1 / (kTwoPi * sensor.m_sensorTau), "Hz");
        }
    }
    // These names have no suffix, and the outer role is left out, so a two-loop file holds them
    // once. Any nonzero plant mode starts IC_L at zero; otherwise the plant supplies the value.
    // PFC gets IC_C alone.
    if (m_simGetInitialConditions && (S || I || P) && own) {
        r.Value("IC_C", "", own->GetParamA(), "V");
        if (!pfc) {
            if (static_cast<int>(own->m_mode) != 0) r.Raw("IC_L = 0.0 A");
            else r.Value("IC_L", "", own->GetParamD(), "A");
        }
    }
    if (pcmc) {
        r.Value("Rs", "", rv::PcmcRs(record), "Ohm");
        r.Value("Se", "", rv::PcmcSe(record), "V/s");
        // Written through Raw because the line ends in a blank where a unit would stand.
        r.Raw("Att = " + Eng(rv::PcmcAtten(record)) + " ");
    }
    text = r.Get();
    return true;
}

// The modulator's own delay, which the accumulated delay of the loop already contains: the
// simulator's delay is what is left of it.
double CCtrolDoc::ModulatorDelay(const CDocDat& record) const
{
    // In two-loop designs the inner record is used whichever record is passed in, so both loops
    // have the same modulator delay subtracted. A missing plant or a zero frequency gives 0, and
    // the accumulated delay then goes out unreduced.
    const bool doubleLoop = m_designType == kDesignDoubleLoop || m_designType == kDesignPfc;
    const CDocDat& source = doubleLoop ? m_innerRecord : record;
    const CPlant* plant = source.GetPlant();
    if (!plant) return 0.0;
    const double fsw = plant->m_Fsw;
    const double fs = source.m_compensator.m_fs;
    if (fsw == 0 || fs == 0) return 0.0;
    const double D = plant->GetParamC();
    if (fs >= fsw) {
        // The time from the last sample before the duty edge to that edge. With fsw 100 kHz, fs
        // 400 kHz and D 0.6 the edge comes at 6 us; D * fs / fsw is 2.4, so n is 2, that sample
        // lies at 5 us and the result is 1 us.
        const double n = std::trunc(D * fs / fsw);
        return D / fsw - n / fs;
    }
    // Sampling slower than switching adds half of the extra sample time: with fsw 100 kHz, fs 50
    // kHz and D 0.6 it is 6 us + 0.5 * (2 - 1) * 10 us = 11 us. The added term shrinks to 0 as fs
    // nears fsw, where the branch above gives the same D / fsw for a duty below 1.
    return D / fsw + 0.5 * (fsw / fs - 1) / fsw;
}

// Coefficients come first and are written in every form; sample rate, delay and duty cycle follow
// only in the z-domain form. The caller appends the result to the loop's block.
CString CCtrolDoc::DigitalLoopLines(const CDocDat& record, const CString& suffix, int role)
{
    const CMetaFunci& compensator = record.m_compensator;
    if (compensator.m_digital == 0) return CString();
    const int T = m_designType;
    const int c = compensator.m_type;
    const bool zdomain = m_simKeyword == "zdomain";
    const double* bz = compensator.m_zb;
    const double* az = compensator.m_za;
    Lines r;
    // The arrays are filled towards the end, so bz0 and az0 start at a different index for each
    // order: 2 for types 30 and 39, 1 for type 17, 0 for the rest.
    if (c == 30 || c == 39) {
        r.Exp("bz0%s", suffix, bz[2]);
        r.Exp("bz1%s", suffix, bz[3]);
        r.Exp("az0%s", suffix, az[2]);
        r.Exp("az1%s", suffix, az[3]);
    } else if (c == 17) {
        // The name is built in a temporary string that lives until the call has returned, so its
        // c_str() may be passed on but not stored.
        for (int i = 0; i < 3; ++i) r.Exp(("bz" + std::to_string(i) + "%s").c_str(), suffix, bz[i + 1]);
        for (int i = 0; i < 3; ++i) r.Exp(("az" + std::to_string(i) + "%s").c_str(), suffix, az[i + 1]);
    } else {
        for (int i = 0; i < 4; ++i) r.Exp(("bz" + std::to_string(i) + "%s").c_str(), suffix, bz[i]);
        for (int i = 0; i < 4; ++i) r.Exp(("az" + std::to_string(i) + "%s").c_str(), suffix, az[i]);
    }
    if (!zdomain) return r.Get();
    // Also true for every design other than peak current, so it can guard the sample rate line for
    // all of them.
    const bool pcmcPlain = T != kDesignPeakCurrentMode || In(c, {4, 17, 30, 39});
    if (pcmcPlain) r.Value("fsamp%s", suffix, compensator.m_fs, "Hz");
    const bool doubleLoop = T == kDesignDoubleLoop || T == kDesignPfc;
    const bool delayLine = T == kDesignSingleLoop || (doubleLoop && (role == kRoleOuter || role == kRoleInner)) ||
                           (T == kDesignPeakCurrentMode && pcmcPlain);
    if (delayLine) {
        const double md = ModulatorDelay(record);
        const double td = compensator.m_td;
        // An accumulated delay below the modulator's only raises a message, worded for the loop
        // concerned. The line is still written, with the negative difference: 4 us against 6 us
        // gives -2 us. In a two-loop design the message can appear once for each block.
        if (td - md < 0) {
            CString message;
            const char* tail = "\n\nThis may lead to inaccurate simulation results.";
            if (!doubleLoop) {
                // The literal is split after \x94 because a hex escape takes in every hex digit
                // that follows, and the D of "Digital" is one. Joining the two pieces would change
                // the character.
                message.Format("The accumulated delay represents the total time delay in the control loop, including "
                               "the delays of the modulator, calculations, ADC, etc.\n\nAccumulated delay is lower "
                               "than the modulator delay, which for the proposed implementation is %s.%s\n\nData "
                               "will be exported to Zelt anyway, but it is highly recommended in the future, to change "
                               "the value of accumulated delay by clicking on \x94" "Digital settings\x94 button.",
                               NumbToElectUnit(md, "s").c_str(), tail);
            } else if (role == kRoleInner) {
                message.Format("The accumulated delay in the inner loop represents the total time delay in this control "
                               "loop, including the delays of the modulator, calculations, ADC, etc.\n\nAccumulated "
                               "delay in the inner loop is lower than the modulator delay, which for the proposed "
                               "implementation is %s.%s\n\nData will be exported to Zelt anyway, but it is highly "
                               "recommended in the future, to change the value of accumulated delay in the inner loop "
                               "control by clicking on \x94" "Digital settings\x94 button.",
                               NumbToElectUnit(md, "s").c_str(), tail);
            } else {
                // This text names the modulator delay twice, so it takes three arguments; keep
                // their order in step with the placeholders.
                message.Format("The accumulated delay in the outer loop is lower than the modulator delay, which for the "
                               "proposed implementation is %s.%s\n\nData will be exported to Zelt anyway, but it is "
                               "highly recommended in the future, to change the value of accumulated delay in the outer "
                               "loop control (to be greater than %s) by clicking on \x94" "Digital settings\x94 button.",
                               NumbToElectUnit(md, "s").c_str(), tail, NumbToElectUnit(md, "s").c_str());
            }
            AfxMessageBox(message, MB_OK);
        }
        r.Value("tdelay%s", suffix, td - md, "s");
    }
    const CPlant* own = record.GetPlant();
    // Written for plant kind -1 only, as a bare %g number with neither unit scaling nor unit.
    if (GetUserPlantKind() == -1 && own) {
        CString duty;
        duty.Format("DutyCycle%s = %g", suffix.c_str(), own->GetParamC());
        r.Raw(duty);
    }
    return r.Get();
}

// The block for compensator types 56, 57 and 87 of a single loop, reached through
// AddLoopParameters. The suffix is ignored since there is only one loop. It returns true in every
// case, and a missing plant gives zeros or leaves lines out.
bool CCtrolDoc::AddDigitalLoopParameters(CString& text, const CDocDat& record, const CString&, int role)
{
    const CMetaFunci& sensor = record.m_sensor;
    const CMetaFunci& compensator = record.m_compensator;
    const CPlant* plant = record.GetPlant();
    Lines r;
    if (m_simGetPowerStage) r.Append(AddPlantExportParameters(record, role));
    if (m_simGetInitialConditions && plant) {
        r.Raw(zelt_text::Line("IC_C      = ", Eng(plant->GetParamA()), "V"));
        if (static_cast<int>(plant->m_mode) != 0) r.Raw("IC_L      = 0.0 A");
        else r.Raw(zelt_text::Line("IC_L      = ", Eng(plant->GetParamD()), "A"));
    }
    switch (sensor.m_type) {
    case 21:
        // A zero time constant gives a line with 0 here, while AddLoopParameters leaves its fpK
        // line out.
        r.Value("fpK", "", sensor.m_sensorTau != 0 ? 1 / (kTwoPi * sensor.m_sensorTau) : 0.0, "Hz");
        r.Value("Gain", "", sensor.m_sensorGain, "");
        break;
    case 20: r.Value("Gain", "", sensor.m_sensorGain, ""); break;
    case 18:
        r.Value("Ra", "", rv::DividerUpper(sensor), "Ohm");
        r.Value("Rb", "", rv::DividerLower(sensor), "Ohm");
        break;
    case 50:
        r.Value("Vref", "", sensor.m_aux, "V");
        r.Value("Gain", "", sensor.m_sensorGain, "");
        r.Value("Vo", "", plant ? plant->GetParamA() : 0.0, "V");
        r.Value("fpole", "", rv::SensorPole(sensor), "Hz");
        break;
    default: r.Value("Ks", "", sensor.m_sensorGain, "Ohms"); break;
    }
    const auto p = [&](rv::DigitalParam k) { return rv::Digital(compensator, k); };
    // The number of converter codes: 12 bits give 4096, so the largest code written below is 4095.
    const double levels = std::pow(2.0, p(rv::kNbits));
    const auto fixed = [&](const char* name, double value, const char* unit) {
        r.Raw(zelt_text::Line(name, Eng(value), unit));
    };
    fixed("VinADCmin = ", p(rv::kVmin), "V");
    fixed("VinADCmax = ", p(rv::kVmax), "V");
    r.Raw("VoutADCmin= 0");
    CString count;
    count.Format("VoutADCmax= %d", static_cast<int>(levels) - 1);
    r.Raw(count);
    fixed("NbitsADC  = ", p(rv::kNbits), "");
    fixed("fsamp     = ", p(rv::kFsamp), "Hz");
    const double span = p(rv::kVmax) - p(rv::kVmin);
    // Codes per volt of the input range: 4095 codes over 3.3 V give about 1241. An empty range is
    // written as 0 instead of dividing by zero.
    r.Raw("Gadc     = " + NumbToElectForFiles(span != 0 ? (levels - 1) / span : 0.0, true));
    fixed("Vref_digital      = ", p(rv::kVrefDigital), "V");
    const CDigitalCompAlgor& algor = compensator.m_digitalComp;
    const auto coefficient = [&](const char* name, double value) {
        CString line;
        line.Format("%s = %23.15e", name, value);
        r.Raw(line);
    };
    // Type 57 uses all three coefficient pairs. The other types use two, held in the second and
    // third fields, so the file's bz0 is b1 and its az0 is a1.
    if (compensator.m_type == 57) {
        coefficient("bz0      ", algor.b0);
        coefficient("bz1      ", algor.b1);
        coefficient("bz2      ", algor.b2);
        coefficient("az0      ", algor.a0);
        coefficient("az1      ", algor.a1);
        coefficient("az2      ", algor.a2);
    } else {
        coefficient("bz0      ", algor.b1);
        coefficient("bz1      ", algor.b2);
        coefficient("az0      ", algor.a1);
        coefficient("az1      ", algor.a2);
    }
    // Here the delay is 95 % of the stored value, so 10 us becomes 9.5 us; ModulatorDelay plays no
    // part in this block.
    fixed("tdelay    = ", 0.95 * p(rv::kTdelay), "s");

    // The DPWM figures come from the same calculation as the digital settings dialog's.
    const CPlant* firstPlant = m_outerRecord.GetPlant();
    const double fsw = plant ? plant->m_Fsw : 0.0;
    // These values go into the file when the calculation below is skipped for want of a plant or a
    // switching frequency.
    double edge = -1, phase = 0, steps = p(rv::kNsteps);
    if (firstPlant && firstPlant->m_Fsw != 0 && plant) {
        CDigitalCompCalc calc;
        calc.m_compType = compensator.m_type;
        calc.m_plant = plant;
        calc.m_D = plant->GetParamC();
        calc.m_fsw = fsw;
        calc.m_Tsw = fsw != 0 ? 1 / fsw : 0.0;
        // The calculation works on a copy, so the document's record stays unchanged.
        // m_digitalParams must hold at least kRecordSize entries.
        double recordValues[CDigitalCompCalc::kRecordSize];
        for (int i = 0; i < CDigitalCompCalc::kRecordSize; ++i) recordValues[i] = compensator.m_digitalParams[i];
        calc.SetFromRecord(recordValues);
        // Keep this after SetFromRecord, since it reads the calculator's settings, and before
        // CalculateDpwm, whose results are read next.
        calc.m_Ts = calc.m_settings.Fsamp != 0 ? 1 / calc.m_settings.Fsamp : 0.0;
        calc.CalculateDpwm();
        edge = calc.m_edgeFraction;
        phase = calc.m_carrierPhase;
        steps = calc.m_settings.Nsteps;
    }
    fixed("Fsw       = ", fsw, "Hz");
    // The carrier is a counter running from 0 to steps - 1: 1000 steps give a peak of 999. With
    // the valley at 0, peak and swing are the same number.
    fixed("Vp        = ", steps - 1, "V");
    fixed("Vpp       = ", steps - 1 - 0, "V");
    fixed("Vv        = ", 0, "V");
    r.Raw("Dramp     = " + Eng(edge) + " ");
    r.Raw("PhaseDelay= " + Eng(phase) + " ");
    text = r.Get();
    return true;
}
