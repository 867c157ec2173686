// The two report texts of the loop records: the input-data report (what the user gave for the
// loop) and the results report (what the design produced), and the full report of a design.
#include "document/CtrolDoc.h"
#include "document/ReportValues.h"

#include "core/AppState.h"
#include "core/CompensatorKinds.h"
#include "core/FigureNames.h"
#include "core/NumericHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include <cmath>
#include <vector>

namespace rv = report_values;

namespace {

constexpr const char* kCrLf = "\r\n";
// Under every section title; four blanks and 39 hyphens.
constexpr const char* kRule = "    ---------------------------------------";
// Joins the outer loop's input report of a double loop with the inner loop's.
constexpr const char* kLoopSeparator = "__________________________________________________";
constexpr double kTwoPi = 6.283185307179586;

// These two designs fill both loop records, so their reports depend on which loop is active.
bool IsDoubleLoopDesign(int type) { return type == CCtrolDoc::kDesignDoubleLoop || type == CCtrolDoc::kDesignPfc; }
bool HasPlant(const CDocDat& record) { return record.GetPlant() && !record.GetPlant()->IsEmpty(); }

// A report text under construction: every added line ends with CR LF.
class ReportText {
public:
    void Line(const char* text = "")
    {
        m_text += text;
        m_text += kCrLf;
    }
    void Line(const CString& text) { Line(text.c_str()); }
    void Rule() { Line(kRule); }
    // A line of a "%d" format; the value is truncated towards zero first.
    void D(const char* format, double value)
    {
        CString line;
        // The formats given to D hold %d, which needs an integer argument; a double passed there
        // would not match it. A value of 12.9 prints as 12.
        line.Format(format, TruncToInt32(value));
        Line(line);
    }
    // A line of a "%s" format holding the value in engineering notation.
    void S(const char* format, double value)
    {
        CString line;
        line.Format(format, rv::En(value).c_str());
        Line(line);
    }
    // Adds the text as it is, with no line end of its own: a block that does not finish with CR LF
    // needs a Line() after it.
    void Append(const CString& text) { m_text += text; }
    const CString& Text() const { return m_text; }

private:
    CString m_text;
};

// "        " + name padded with blanks to ten characters (a longer name is not cut) + "= " + value.
CString NameValueLine(const CString& name, const CString& value)
{
    // The equals sign lands after 18 characters, 8 of indent and 10 of name, so the values line
    // up. A three-letter name gets seven blanks; a name of twelve letters gets none and pushes its
    // value two places right.
    CString line("        ");
    line += name;
    for (int i = name.GetLength(); i < 10; ++i) line += " ";
    line += "= ";
    line += value;
    return line;
}


// The loop a design run digitally runs (its digital version Tz) as the results report gives it: its
// 0 dB crossing of least margin with the phase margin there, its gain margin at the passage of
// -180 degrees nearest 0 dB, and whether its closed loop is stable.
CString RunningLoopText(const CDocDat& record)
{
    const loop_analysis::LoopAnalysis& a = record.AnalyseRunningLoop();
    ReportText r;
    r.Line("    Loop as it runs digitally, Tz (rounded coefficients, delay, hold):");
    r.Rule();
    r.Line();
    if (a.crossings.empty()) {
        r.Line("        fc  ( Hz ) = no 0 dB crossing");
    } else {
        // Least() is asked only in this branch, where there is at least one crossing to choose
        // from.
        r.S("        fc  ( Hz ) = %s", a.Least().Fc);
        // The blank after \xBA also ends the hex escape: a digit or a letter from A to F right
        // behind it would be read as part of the character code.
        r.S("        PhM (\xBA ) = %s", a.Least().PhM);
    }
    // The gain margin of an unstable loop does not apply.
    if (!a.Stable()) {
        r.Line(CString("        GM  ( dB ) = ") + figure_names::kGainMarginUnstable);
    } else if (std::isfinite(a.gmLevelDb)) {
        r.S("        PhF ( Hz ) = %s", a.gmFrequency);
        // The margin is the level with its sign turned: a loop at -12 dB at this frequency has a
        // gain margin of 12 dB. A level that is not finite means there is no such passage to
        // measure, and the margin is given as unbounded.
        r.S("        GM  ( dB ) = %s", -a.gmLevelDb);
    } else {
        r.Line("        GM  ( dB ) = unbounded");
    }
    if (a.Stable()) {
        r.Line("        Closed loop: stable");
    } else {
        CString line;
        line.Format("        Closed loop: UNSTABLE, %d pole%s outside the unit circle", a.unstablePoles,
                    a.unstablePoles == 1 ? "" : "s");
        r.Line(line);
    }
    r.Line();
    return r.Text();
}

} // namespace

void CCtrolDoc::MakeOutputReport() { BuildResultsReport(GetActiveDocDat()); }

// Rebuilds the stored input report of the active loop. A record without a plant gets an empty
// text, so that the report of an earlier plant does not stay behind; design types not handled here
// keep what they had stored.
void CCtrolDoc::MakeInputReport()
{
    if (m_designType == kDesignSingleLoop || m_designType == kDesignPeakCurrentMode) {
        m_outerRecord.m_values.inputReport = HasPlant(m_outerRecord) ? BuildInputReport(0) : CString();
        return;
    }
    if (!IsDoubleLoopDesign(m_designType)) return;
    if (m_activeLoop == 1) {
        // With the inner loop active only its own report is stored; the outer record's joined text
        // is not rebuilt.
        m_innerRecord.m_values.inputReport = HasPlant(m_innerRecord) ? BuildInputReport(1) : CString();
    } else if (m_activeLoop == 0) {
        if (!HasPlant(m_outerRecord)) {
            m_outerRecord.m_values.inputReport.Empty();
            return;
        }
        // The outer loop's report carries the inner loop's below a separator. If the inner record
        // has no plant, BuildInputReport(1) returns nothing and the text ends after the separator
        // and a blank line.
        CString text = BuildInputReport(0);
        text += kCrLf;
        text += kLoopSeparator;
        text += kCrLf;
        text += kCrLf;
        text += BuildInputReport(1);
        m_outerRecord.m_values.inputReport = text;
    }
}

// Composes the input data of one loop (0 outer, 1 inner) and returns it; storing it is left to
// MakeInputReport. The result is empty when the loop has no plant, when loop 1 is asked of a
// design without an inner loop, or when the design type has no title.
CString CCtrolDoc::BuildInputReport(int loop)
{
    CDocDat* record = nullptr;
    if (loop == 0 && HasPlant(m_outerRecord))
        record = &m_outerRecord;
    else if (loop == 1 && IsDoubleLoopDesign(m_designType) && HasPlant(m_innerRecord))
        record = &m_innerRecord;
    if (!record) return CString();
    const CString title = GetDesignTypeTitle(m_designType, loop);
    if (title.IsEmpty()) return CString();

    CPlant& plant = *record->GetPlant();
    const CMetaFunci& sensor = record->m_sensor;
    const CMetaFunci& compensator = record->m_compensator;
    const int compensatorType = compensator.m_type;
    const CDat& point = record->m_dat;
    ReportText r;

    // Head.
    r.Line("INPUT DATA ");
    r.Line(title);
    r.Line();
    r.Rule();
    r.Line(CString("    Frequency range (Hz) : (") + rv::En(point.fmin) + ", " + rv::En(point.fmax) + ")");
    // For an equation compensator these two figures are not shown as input; BuildResultsReport
    // lists them among the results instead.
    if (!IsEquationCompensator(compensatorType)) {
        r.Line(CString("    Cross frequency (Hz) = ") + rv::En(point.getFc()));
        r.S("    Phase margin     (\xBA) = %s", point.getPhM());
    }

    // Plant. The plant that stands for the closed inner loop of a PFC or double-loop design is
    // only named.
    r.Line();
    r.Line("    Plant");
    r.Rule();
    r.Line(CString("        ") + (plant.m_outerLoop ? "(inner loop)" : "") + plant.GetTypeName());
    r.Line();
    // These plants have no parameter table to show. The three tests inside are independent, so
    // each kind adds only its own lines: the file name, the source text, or just the name already
    // written above.
    if (plant.m_outerLoop || plant.IsTxtFile() || plant.IsSourceCode()) {
        if (plant.m_outerLoop) r.Line("        ");
        if (plant.IsTxtFile()) r.Line(CString("        ") + rv::PlantFileName(plant));
        if (plant.IsSourceCode()) {
            r.Line();
            r.Append(PrefixLines(rv::PlantSource(plant), "        "));
            r.Line();
        }
    } else {
        // Names and values are two parallel lists matched by index; the loop stops at the shorter
        // one, so a name without a value is left out.
        const std::vector<CString> names = plant.GetInputNames();
        const std::vector<double> values = plant.GetInputValues();
        for (size_t i = 0; i < names.size() && i < values.size(); ++i)
            r.Line(NameValueLine(names[i], rv::En(values[i])));

        r.Line();
        r.Line("        Steady-state dc operating point");
        r.Line("        -----------------------------------");
        const std::vector<CString> opNames = plant.GetOperatingPointNames();
        const std::vector<double> opValues = plant.GetOperatingPointValues();
        const std::vector<CString> opTexts = plant.GetOperatingPointTexts();
        // Unlike the input list, every name gets a line here. A non-empty text wins over the
        // number at the same index, and with neither the value stays blank.
        for (size_t i = 0; i < opNames.size(); ++i) {
            CString value;
            if (i < opTexts.size() && !opTexts[i].IsEmpty()) value = opTexts[i];
            else if (i < opValues.size()) value = rv::En(opValues[i]);
            r.Line(NameValueLine(opNames[i], value));
        }

        if (plant.IsPCMC()) {
            r.Line();
            r.Line("        Embedded sensor");
            r.S("        Rs(Ohms)  = %s", rv::PcmcRs(*record));
            r.Line();
            r.Line("        Modulator");
            r.S("        Se (V/s) = %s", rv::PcmcSe(*record));
            r.S("        Atten    = %s", rv::PcmcAtten(*record));
        }

        // The compensator output that holds the operating point's duty cycle on the carrier.
        const bool singleLoopVcomp =
            plant.IsSingleLoop() && !IsDigitalCompensator(m_outerRecord.m_compensator.m_type);
        if (singleLoopVcomp || plant.IsDoubleLoop()) {
            // The carrier belongs to the inner compensator for a double-loop plant and to the
            // outer record's compensator otherwise, whichever loop this report is for.
            const CMetaFunci& carrier = plant.IsDoubleLoop() ? m_innerRecord.m_compensator : m_outerRecord.m_compensator;
            r.S("        Vcomp(V)  = %s", rv::SteadyControlVoltage(carrier, plant));
        }
    }

    // Sensor.
    if (!sensor.IsEmpty()) {
        r.Line();
        r.Line("    Sensor");
        r.Rule();
        // The first switch names the sensor and the second gives its values. A type unknown to
        // both leaves a blank line and no value.
        switch (sensor.m_type) {
        case 18: r.Line("        Voltage divider"); break;
        case 19: r.Line("        Embedded V.div."); break;
        case 20: r.Line("        Current sensor"); break;
        case 21: r.Line("        Hall effect sensor"); break;
        case 50: r.Line("        Isolated voltage sensor"); break;
        case 85: r.Line("        Equation"); break;
        default: r.Line(); break;
        }
        const double gain = rv::ConstantGain(sensor);
        switch (sensor.m_type) {
        case 18: r.S("        Vref/Vo  = %s", gain); break;
        case 19: {
            // The embedded divider is the compensator's own: its ratio is the reference over the
            // output voltage of the plant it senses.
            const CDocDat* sensed = nullptr;
            if (m_designType == kDesignSingleLoop) sensed = &m_outerRecord;
            else if (IsDoubleLoopDesign(m_designType)) sensed = &m_innerRecord;
            const CPlant* sensedPlant = sensed ? sensed->GetPlant() : nullptr;
            const double Vo = sensedPlant ? sensedPlant->GetParamA() : 0.0;
            // A zero output voltage, or no sensed plant at all, leaves the line out rather than
            // dividing by zero. A reference of 2.5 V over a 5 V output gives 0.5.
            if (Vo != 0) r.S("        Vref/Vo   = %s", rv::CompensatorReference(m_outerRecord.m_compensator) / Vo);
            break;
        }
        case 20: r.S("        Gain      = %s", gain); break;
        case 21:
            r.S("        Gain      = %s", gain);
            // The s coefficient of the denominator is taken as a time constant and turned into a
            // pole frequency, 1 / (2 pi T): 1.59155e-6 s gives about 100 kHz.
            r.S("        fphall(Hz)= %s", 1 / (kTwoPi * rv::DenominatorS1(sensor)));
            break;
        case 50:
            r.S("        Vref/Vo   = %s", gain);
            r.Line(CString("        HFPole(Hz)= ") + rv::En(rv::SensorPole(sensor)));
            break;
        case 85:
            r.Line();
            r.Append(PrefixLines(sensor.m_equation, "        "));
            r.Line();
            break;
        default: break;
        }
    }

    // Compensator.
    if (!compensator.IsEmpty()) {
        r.Line();
        r.Line("    Compensator");
        r.Rule();
        r.Line(CString("        ") + GetRegulatorComboName(compensatorType));
        const int loopKind = record->m_values.loopKind;
        const CMetaFunci& modulator = record->m_modulator;
        // Shared by several cases below because the modulator gain comes before R11 for some
        // compensators and after it for others. It writes nothing unless the modulator is of type
        // 23 and the loop kind is not 2.
        const auto gmodLine = [&] {
            if (!modulator.IsEmpty() && loopKind != 2 && modulator.m_type == 23)
                r.S("        Gmod      = %s", rv::ConstantGain(modulator));
        };
        switch (compensatorType) {
        case 4: case 17: case 34: case 35:
            gmodLine();
            // Only the label depends on the loop kind, R11i for kind 1 and R11 otherwise; the
            // value is the same field.
            r.S(loopKind == 1 ? "        R11i(Ohms)= %s" : "        R11(Ohms) = %s", compensator.m_R11);
            break;
        case 30: case 31: case 36: case 37:
            r.S(loopKind == 1 ? "        R11i(ohms)= %s" : "        R11(ohms) = %s", compensator.m_R11);
            gmodLine();
            break;
        case 39: gmodLine(); break;
        case 56: case 57: {
            const auto p = [&](rv::DigitalParam k) { return rv::Digital(compensator, k); };
            r.Line("        ---------------------ADC");
            r.S("        Vmin(V)   = %s", p(rv::kVmin));
            r.S("        Vmax(V)   = %s", p(rv::kVmax));
            r.D("        Nbits     = %d", p(rv::kNbits));
            r.S("        Fsamp(Hz) = %s", p(rv::kFsamp));
            r.S("        Vref_dig  = %s", p(rv::kVrefDigital));
            r.Line("        ------------COEFF.FORMAT");
            // The word sizes X and Y mean something only for the fixed-point format, so floating
            // point shows none. A format other than 0 or 1 leaves the heading with nothing under
            // it.
            if (p(rv::kCoefFormat) == 0) {
                r.Line("        Floating point");
            } else if (p(rv::kCoefFormat) == 1) {
                r.Line("        QX.Y");
                r.S("        X         = %s", p(rv::kX));
                r.S("        Y         = %s", p(rv::kY));
            }
            r.Line("        --------------------DPWM");
            const double dpwm = p(rv::kDpwmType);
            if (dpwm == 0) r.Line("        Trailing edge");
            else if (dpwm == 1) r.Line("        Leading edge");
            else if (dpwm == 2) r.Line("        Triangular");
            else if (dpwm == 3) r.Line("        Ad-hoc");
            r.D("        Nsteps    = %d", p(rv::kNsteps));
            r.S("        tsync(s)  = %s", p(rv::kTsync));
            break;
        }
        case 86: case 87:
            r.Line();
            r.Append(PrefixLines(compensator.m_equation, "        "));
            r.Line();
            break;
        default: break;
        }
        // The carrier's levels and rise time are listed with a single-loop design or with the
        // inner loop, but not with the outer loop of a double-loop or PFC design. Digital
        // compensators are left out: types 56 and 57 have listed their DPWM data above.
        if (!IsDigitalCompensator(compensatorType) && (m_designType == kDesignSingleLoop || loop == 1)) {
            r.S("        Vp(V)     = %s", rv::CarrierPeak(compensator));
            r.S("        Vv(V)     = %s", rv::CarrierValley(compensator));
            r.S("        tr(sec)   = %s", rv::CarrierRiseTime(compensator));
        }
        if (!IsDigitalCompensator(compensatorType) && loop != 1)
            r.S("        Vref(V)   = %s", GetReferenceVoltage());
        // A PFC design shows the compensator's own saturation level. A double-loop design shows
        // instead the least level it needs, 30 % above the inner loop's sensed level: 2 V sensed
        // gives 2.6 V.
        if (loop == 0 && !IsEquationCompensator(compensatorType)) {
            if (m_designType == kDesignPfc)
                r.S("        Vsat(V)   = %s", rv::Saturation(compensator));
            else if (m_designType == kDesignDoubleLoop)
                r.S("        Vsat_minimum(V) = %s", 1.3 * rv::InnerSensedLevel(m_innerRecord));
        }
    }

    // Steady-state levels of the compensator's capacitors (also without a compensator).
    if (!IsDigitalCompensator(compensatorType)) {
        const CString steady = GetSteadyStateText(loop);
        if (!steady.IsEmpty()) {
            // The levels come as a finished block, so it is appended whole and followed by one
            // blank line; an empty block leaves no gap.
            r.Append(steady);
            r.Line();
        }
    }

    // A digital flag left from before the compensator became another kind (an equation) stands
    // for nothing: no digital section.
    if (RunsAsDigitalVersion(compensator)) {
        r.Line();
        r.Line("    Digital control parameters");
        r.Rule();
        r.S("        Sampling frequency (Hz) = %s", compensator.m_fs);
        r.D("        Bits number             = %d", compensator.m_bits);
        r.S("        Accumulated delay  (s)  = %s", compensator.m_td);
    }
    return r.Text();
}

// Composes the results of a record and stores them in that same record. A null record is ignored,
// which covers a document with no active loop, and a record without a compensator has its old
// report cleared.
void CCtrolDoc::BuildResultsReport(CDocDat* record)
{
    if (!record) return;
    const CMetaFunci& compensator = record->m_compensator;
    if (compensator.IsEmpty()) {
        record->m_values.resultsReport.Empty();
        return;
    }
    const int type = compensator.m_type;
    const DocDatValues& v = record->m_values;
    ReportText r;
    r.Line("RESULTS");
    r.Line();

    if (IsDigitalCompensator(type)) {
        // Of the digital kinds only 56 and 57 have titles of their own; any other takes the
        // equation title.
        r.Line(type == 56   ? "    Compensator (PI-digital):"
               : type == 57 ? "    Compensator (PID-digital):"
                            : "    Compensator (Equation digital):");
        r.Rule();
        r.Line();
        r.Append(compensator.DigitalCoefsReport2());
        r.Line();
    } else if (RunsAsDigitalVersion(compensator)) {
        // An analog kind that runs as its digital version reports the digital coefficients in
        // place of the components and of the analog polynomial coefficients.
        r.Line("    Compensator (Digital):");
        r.Rule();
        r.Line();
        r.Append(compensator.DigitalCoefsReport3());
        r.Line();
    } else {
        r.Line("    Compensator (Analog):");
        r.Rule();
        r.Line();
        if (type == 30 || type == 36 || type == 39) {
            r.S("        Kp         = %s", v.piGain);
            // For these three types the record's kFactor field is what the report gives as the
            // time Ti.
            r.S("        Ti(s)      = %s", v.kFactor);
            r.Line();
        }
        if (type == 86) {
            std::vector<CString> names;
            std::vector<double> values;
            // An equation compensator has no components or standard coefficients to list, so the
            // parameters found in its equation stand in for them. If they cannot be read from the
            // text, the section stays empty under its title.
            if (GetInputParameters(compensator.m_equation, names, values)) {
                for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
                    CString line;
                    line.Format("        %s = %s", names[i].c_str(), rv::En(values[i]).c_str());
                    r.Line(line);
                }
                r.Line();
            }
        } else {
            r.Append(record->m_ccc.GetComponentsText());
            r.Line(GetKgainLine(*record, "     "));
            r.Line();
            r.Append(GetCompensatorCoefficientsText(*record));
            r.Line();
            // The inner loop is recognised by m_activeLoop and not by the record passed in, so the
            // record must be the active one, as it is when MakeOutputReport calls.
            if (m_designType == kDesignPfc && m_activeLoop == 1 && m_outerRecord.m_multiplier.m_type == 62) {
                r.S("       Ct      (F) = %s", rv::OscillatorCt(compensator));
                r.S("       Rset (Ohms) = %s", rv::OscillatorRset(compensator));
            }
            r.Line();
        }
    }

    // Only a voltage divider, type 18, has resistors to report with their values and dissipation;
    // other sensors get no section here.
    if (record->m_sensor.m_type == 18) {
        const CMetaFunci& sensor = record->m_sensor;
        r.Line("    Sensor:");
        r.Rule();
        r.Line();
        r.S("        Ra  (Ohms) = %s", rv::DividerUpper(sensor));
        r.S("        Rb  (Ohms) = %s", rv::DividerLower(sensor));
        r.Line();
        r.S("        Pa (Watts) = %s", rv::DividerUpperPower(sensor));
        r.S("        Pb (Watts) = %s", rv::DividerLowerPower(sensor));
        r.Line();
    }

    const CDat& point = record->m_dat;
    // A design run digitally tells the analog loop it was designed as apart from the loop it runs.
    const bool runsDigitally = record->RunsDigitalVersion();
    r.Line(runsDigitally ? "    Loop performance parameters of the analog loop T(s):" : "    Loop performance parameters:");
    r.Rule();
    r.Line();
    if (IsEquationCompensator(type)) {
        r.Line(CString("    Crossover frequency (Hz) = ") + rv::En(point.getFc()));
        r.S("    Phase margin (\xBA) = %s", point.getPhM());
        r.Line();
    }
    // The gain margin of a loop whose closed loop is unstable does not apply.
    const CPlant* plant = record->GetPlant();
    const bool doubleLoop = m_designType == kDesignDoubleLoop || m_designType == kDesignPfc;
    // Stability is judged only when plant, sensor and modulator are all there; with one missing
    // the loop is not called unstable and the margin lines go by the crossover alone. The outer
    // loop of a double-loop or PFC design is judged together with the inner record, other loops by
    // themselves.
    const bool unstable = plant && !plant->IsEmpty() && !record->m_sensor.IsEmpty() &&
                          !record->m_modulator.IsEmpty() && !record->IsClosedLoopStable(doubleLoop && record != &m_innerRecord ? &m_innerRecord : nullptr);
    // A phase crossover of zero or less stands for none found in the frequency range, so neither a
    // frequency nor a margin is printed for it.
    if (v.phaseCrossover > 0)
        r.S("        PhF ( Hz ) = %s", v.phaseCrossover);
    else
        r.Line("        PhF ( Hz ) = out of frequency range under study");
    // Instability is tested first and overrides a stored margin: an unstable loop with a crossover
    // at 20 kHz still shows that frequency, but no margin in dB.
    if (unstable) r.Line(CString("        GM  ( dB ) = ") + figure_names::kGainMarginUnstable);
    else if (v.phaseCrossover > 0) r.S("        GM  ( dB ) = %s", v.gainMargin);
    else r.Line("        GM  ( dB ) = ...");
    // An attenuation that does not apply (no switching frequency) is left empty.
    const double attenuation = point.getAttenuationFsw();
    // Both tests are needed, since the marker for no value and a result that is not finite would
    // otherwise be printed as if they were attenuations.
    if (attenuation != kStatusNoValue && std::isfinite(attenuation))
        r.S("        Ripple gain ( dB ) = %s", attenuation);
    else
        r.Line("        Ripple gain ( dB ) =");
    r.Line();
    // The figures above belong to the analog loop, so the loop that really runs adds its own
    // crossing, margins and stability after them.
    if (runsDigitally) r.Append(RunningLoopText(*record));
    if (IsPfcSinglePole()) {
        const CPlant* outerPlant = m_outerRecord.GetPlant();
        // An outer record without a plant prints 0 here rather than dropping the line.
        r.S("       Voest( V  ) = %s", outerPlant ? rv::EstimatedOutputVoltage(*outerPlant) : 0.0);
    }
    // The text is stored in one step at the end, so the record keeps its previous report until the
    // new one is complete.
    record->m_values.resultsReport = r.Text();
}

CString CCtrolDoc::GetCompensatorCoefficientsText(const CDocDat& record) const
{
    // Row 2 holds the numerator and row 3 the denominator, with powers of s falling as the index
    // rises: index 4 is the constant term and index 1 is s^3. A denominator of {0, 1e-9, 2e-5, 1,
    // 0} therefore prints a3 = 1e-09, a2 = 2e-05, a1 = 1 and a0 = 0.
    const double(&num)[CMetaFunci::kPolyLength] = record.m_compensator.m_poly[2];
    const double(&den)[CMetaFunci::kPolyLength] = record.m_compensator.m_poly[3];
    ReportText r;
    const auto line = [&r](const char* format, double value) {
        CString text;
        // Two arguments follow the format, a text and then the number, so each format given to
        // this helper must hold one %s ahead of its %g.
        text.Format(format, "", value);
        r.Line(text);
    };
    line("        b2%s  ( s^2) = %g", num[2]);
    line("        b1%s  ( s  ) = %g", num[3]);
    line("        b0%s         = %g", num[4]);
    r.Line();
    line("        a3%s  ( s^3) = %g", den[1]);
    line("        a2%s  ( s^2) = %g", den[2]);
    line("        a1%s  ( s  ) = %g", den[3]);
    line("        a0%s         = %g", den[4]);
    return r.Text();
}

// Replaces the caller's text with the input and results reports under their banners. The report
// getters take no loop argument, so for a two-loop design each loop is made active before its
// sections are gathered. A design type not handled here leaves the text empty.
void CCtrolDoc::GetFullReportText(CString& text)
{
    text.Empty();
    const auto section = [&text](const char* banner, const CString& body) {
        text += banner;
        text += kCrLf;
        text += body;
        text += kCrLf;
        text += kCrLf;
    };
    if (m_designType == kDesignSingleLoop || m_designType == kDesignThreePhasePfc ||
        m_designType == kDesignPeakCurrentMode) {
        section("<<<<<<<<<<<<<<<<  INPUT DATA >>>>>>>>>>>>>>>>", GetInputReport());
        section("<<<<<<<<<<<<<<<<  RESULTS >>>>>>>>>>>>>>>>>>>", GetOutputReport());
        return;
    }
    if (!IsDoubleLoopDesign(m_designType)) return;
    // The gathering below changes the active loop, so the user's choice is kept to be put back at
    // the end.
    const int remembered = m_activeLoop;
    SelectInnerLoop();
    section("<<<<<<<<<<<<<<<<  INNER LOOP INPUT DATA >>>>>>>>>>>>>>>>", GetInputReport());
    section("<<<<<<<<<<<<<<<<  INNER LOOP RESULTS >>>>>>>>>>>>>>>>>>>", GetOutputReport());
    SelectOuterLoop();
    section("<<<<<<<<<<<<<<<<  OUTER LOOP INPUT DATA >>>>>>>>>>>>>>>>", GetInputReport());
    section("<<<<<<<<<<<<<<<<  OUTER LOOP RESULTS >>>>>>>>>>>>>>>>>>>", GetOutputReport());
    // The outer loop was selected last, so only an inner loop that was active before has to be
    // selected again.
    if (remembered == 1) SelectInnerLoop();
}
