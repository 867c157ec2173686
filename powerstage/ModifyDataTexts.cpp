/*
 * Builds the dialog's text tabs as ordered lists of coloured runs, without touching a window.
 * Headings are blue and lines black, and the runs carry their own line breaks, so putting them one
 * after another gives the finished text. The part list goes through a small local writer that
 * collects the runs section by section, while the coefficient list fills its runs directly.
 * Numbers become text here, either in engineering notation or as %g, and the unit is joined on by
 * one shared rule.
 */
#include "powerstage/ModifyDataTexts.h"

#include "libs/nimbrel/Nimbrel.h"

namespace modify_data {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class Writer {
public:
    // Adds no line break, unlike Line, so the caller's text must end in "\n" or the next run
    // continues on the heading's line.
    void Heading(const char* text) { m_runs.push_back({text, kHeadingBlue}); }
    void Line(const CString& text) { m_runs.push_back({text + "\n", kBlack}); }
    // "label" followed by the value in engineering notation and its unit.
    void Value(const char* label, double value, const char* unit = "")
    {
        // Without a unit AppendUnit is skipped, since it would leave a trailing blank after a
        // value ending in a digit.
        Line(CString(label) + (*unit ? AppendUnit(NumbToElect(value), unit) : NumbToElect(value)));
    }
    // "label" followed by the value as %g and its unit.
    void Plain(const char* label, double value, const char* unit)
    {
        CString text;
        text.Format("%g", value);
        Line(CString(label) + AppendUnit(text, unit));
    }
    void NotFound(const char* part) { Line(CString("It wasn't found an appropriate ") + part + " in the zurorezor"); }
    void End() { m_runs.push_back({"\n", kBlack}); }
    TextRuns m_runs;
};

} // namespace

CString AppendUnit(const CString& text, const char* unit)
{
    const int n = text.GetLength();
    // The length test comes first, so an empty text never reaches GetAt(-1); it yields the bare
    // unit.
    if (n > 0 && text.GetAt(n - 1) >= '0' && text.GetAt(n - 1) <= '9') return text + " " + unit;
    return text + unit;
}

TextRuns CoefficientsText(const std::array<double, 7>& c)
{
    // The order must match that of the coefficients in c, as both are read with the same index.
    // Each entry takes exactly one double and ends its own line.
    static const char* const kLines[7] = {"b2 = %g s^2\n", "b1 = %g s\n",   "b0 = %g\n", "a3 = %g s^3\n",
                                          "a2 = %g s^2\n", "a1 = %g s\n", "a0 = %g\n"};
    TextRuns runs{{"COEFFICIENTS\n", kHeadingBlue}};
    for (int i = 0; i < 7; ++i) {
        CString line;
        line.Format(kLines[i], c[i]);
        runs.push_back({line, kBlack});
    }
    return runs;
}

TextRuns PartListText(const PartListValues& v)
{
    Writer w;
    w.Heading("TOPOLOGY\n");
    w.Line(v.topology);
    w.End();

    w.Heading("MOSFET\n");
    if (v.mosfet.IsEmpty()) w.NotFound("mosfet");
    else w.Line("Name   = " + v.mosfet);
    w.End();

    w.Heading("DIODE\n");
    if (v.diode.IsEmpty()) w.NotFound("diode");
    else w.Line("Name   = " + v.diode);
    w.End();

    w.Heading("CAPACITOR\n");
    w.Line("(calculated)");
    w.Value("Cr     = ", v.capC, "F");
    w.Value("Vr     = ", v.capV, "V");
    w.Value("Ir     = ", v.capI, "A");
    // The calculated values above are listed either way; an empty name replaces only the chosen
    // part's lines, whose fields are then not read.
    if (v.capName.IsEmpty()) {
        w.NotFound("capacitor");
    } else {
        w.Line("(chosen from the warehouse)");
        w.Line("Name   = " + v.capName);
        CString count;
        count.Format("np     = %d", v.capParallel);
        w.Line(count);
        // These are printed as given, not multiplied by np: two 10uF parts show np = 2 and Cr_sel
        // = 10uF.
        w.Value("Cr_sel = ", v.capCr, "F");
        w.Value("Vr_sel = ", v.capVr, "V");
        w.Value("Ir_sel = ", v.capIr, "A");
        w.Value("ESR_sel= ", v.capESR, "Ohms");
    }
    w.End();

    w.Heading("INDUCTOR CORE MATERIAL\n");
    if (v.material.IsEmpty()) {
        w.NotFound("core material");
    } else {
        w.Line("Name   = " + v.material);
        w.Value("Bsat   = ", v.Bsat, "T");
        w.Value("Kc     = ", v.Kc);
        w.Value("alpha  = ", v.alfa);
        w.Value("beta   = ", v.beta);
    }
    w.End();

    w.Heading("INDUCTOR CORE GEOMETRY\n");
    if (v.core.IsEmpty()) {
        w.NotFound("core geometry");
    } else {
        w.Line("Name    = " + v.core);
        w.Value("Nv     = ", v.turns);
        w.Value("Fill   = ", v.fill);
        w.Value("G      = ", v.gap, "m");
        w.Value("L      = ", v.L, "H");
        w.Plain("Ae     = ", v.Ae, "m^2");
        w.Plain("Wa     = ", v.Wa, "m^2");
        w.Value("le     = ", v.le, "m");
        w.Plain("Cf     = ", v.Cf, "m^-1");
        w.Plain("Ve     = ", v.Ve, "m^3");
        w.Value("lm     = ", v.lm, "m");
        w.Value("lw     = ", v.lw, "m");
    }
    w.End();

    w.Heading("INDUCTOR CONDUCTOR\n");
    if (v.conductor.IsEmpty()) {
        w.NotFound("conductor");
    } else {
        w.Line("Name    = " + v.conductor);
        w.Value("n_c    = ", v.strands);
        w.Value("D      = ", v.D, "m");
        w.Value("D_ext  = ", v.Dext, "m");
    }
    w.End();

    // The flag alone decides this section; for other topologies the snubber fields are ignored.
    if (v.flyback) {
        w.Heading("SNUBBER\n");
        w.Value("Rs     = ", v.snubR, "Ohms");
        w.Value("Cs     = ", v.snubC, "F");
        w.Value("Snb.co.= ", v.snubCoefficient);
        w.End();
    }
    return w.m_runs;
}

// Colours are dropped and no separator is added, so line breaks come only from the runs; no runs
// give an empty text.
CString Joined(const TextRuns& runs)
{
    CString all;
    for (const TextRun& r : runs) all += r.text;
    return all;
}

} // namespace modify_data
