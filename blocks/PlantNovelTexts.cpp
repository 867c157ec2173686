// CPlantNovel: the power stage's section of the design report, of the C-code parameters and of the
// simulator script.
#include "blocks/Converter.h"
#include "blocks/PlantNovel.h"
#include "libs/nimbrel/Nimbrel.h"

namespace {

// One line: the label, the value in engineering notation, CR LF. The value text is appended, so a
// '%' in it stays as it is.
void Line(CString& text, const char* label, double value)
{
    text += label;
    text += NumbToElect(value, true);
    text += "\r\n";
}

// A line of the C code, which the circuit simulator reads: its numbers keep the form they always had.
void CodeLine(CString& text, const char* label, double value)
{
    text += label;
    text += NumbToElectForFiles(value, true);
    text += "\r\n";
}

// One script line: the label's "%e" conversion of the value, CR LF.
void ScriptLine(CString& text, const char* name, double value)
{
    CString line;
    line.Format("%s = %e\r\n", name, value);
    text += line;
}

} // namespace

// The filter's values in text order, with their report and C-code labels: the grid inductor of
// the "L" filter, or both inductors and the capacitor of an LCL filter with its damping.
std::vector<CPlantNovel::TextValue> CPlantNovel::FilterTextValues()
{
    const Values& v = m_values;
    if (FilterL()) return {{"\tRL (Ohms)\t= ", "rL = ", v.RL}, {"\tL (H)\t\t= ", "L = ", v.L}};
    std::vector<TextValue> values{{"\tRL1 (Ohms)\t= ", "rL1 = ", v.RL1}, {"\tL1 (H)\t\t= ", "L1 = ", v.L1},
                                  {"\tRL2 (Ohms)\t= ", "rL2 = ", v.RL2}, {"\tL2 (H)\t\t= ", "L2 = ", v.L2},
                                  {"\tRCf (Ohms)\t= ", "rCf = ", v.Rcf}, {"\tCf (F)\t\t= ", "Cf = ", v.Cf}};
    if (FilterLCLActive()) values.push_back({"\tKd\t\t= ", "Kd = ", v.Kd});
    if (FilterLCLPassive()) {
        values.push_back({"\tRd (Ohms)\t= ", "Rd = ", v.Rd});
        values.push_back({"\tCd (F)\t\t= ", "Cd = ", v.Cd});
    }
    return values;
}

CString CPlantNovel::GetReport()
{
    const Values& v = m_values;
    CString r = "\r\nPlant\r\n--------------------------------------------\r\n\tPower Stage\r\n\r\n";
    // The grid as the dialog asks for it: the line-to-line RMS voltage and its frequency.
    Line(r, "\tE (V, L-L RMS)\t= ", v.E);
    Line(r, "\tfline (Hz)\t= ", v.fline);
    for (const TextValue& t : FilterTextValues()) Line(r, t.reportLabel, t.value);
    Line(r, "\tRc (Ohms)\t= ", v.Rc);
    Line(r, "\tC (F)\t\t= ", v.C);
    Line(r, "\tPo (W)\t\t= ", v.Po);
    Line(r, "\tFsw (Hz)\t= ", v.Fsw);
    Line(r, "\tVo (V)\t\t= ", v.Vo);
    return r;
}

CString CPlantNovel::GetCCodeBlock()
{
    const Values& v = m_values;
    CString c = "// Power Stage\r\n";
    CodeLine(c, "E = ", v.E);
    CodeLine(c, "Fline = ", v.fline);
    for (const TextValue& t : FilterTextValues()) Line(c, t.codeLabel, t.value);
    CodeLine(c, "rCfo = ", v.Rc);
    CodeLine(c, "Cfo = ", v.C);
    CodeLine(c, "R = ", GetRload());
    CodeLine(c, "Vo = ", v.Vo);
    return c;
}

CString CPlantNovel::GetPythonBlock(CString)
{
    const Values& v = m_values;
    const bool l = FilterL();
    const bool passive = FilterLCLPassive();
    const char* module = l         ? "three_phase_boost_pfc_L_filter"
                         : passive ? "three_phase_boost_pfc_LCL_filter_passive_1"
                                   : "three_phase_boost_pfc_LCL_filter";
    CString p = CString("from ") + module + " import " + module + "\r\n\r\n";
    p += "#Power stage parameters\r\n";
    ScriptLine(p, "Ean", GetEpeak());
    ScriptLine(p, "Fline", v.fline);
    ScriptLine(p, "rCfo", v.Rc);
    ScriptLine(p, "Cfo", v.C);
    ScriptLine(p, "R", GetRload());
    ScriptLine(p, "Vo", v.Vo);
    if (l) {
        ScriptLine(p, "rL", v.RL);
        ScriptLine(p, "L", v.L);
        p += "\r\nthree_phase_boost_pfc_L_filter(circuit, Ean, Fline, rL, L, rCfo, Cfo, R, Vo, EMI_sub, cr_gnd, Cmos)";
    } else {
        ScriptLine(p, "rL1", v.RL1);
        ScriptLine(p, "L1", v.L1);
        ScriptLine(p, "rL2", v.RL2);
        ScriptLine(p, "L2", v.L2);
        ScriptLine(p, "rCf", v.Rcf);
        ScriptLine(p, "Cf", v.Cf);
        ScriptLine(p, "Kdamp_LCL", GetKd());
        if (passive) {
            ScriptLine(p, "Rd", v.Rd);
            ScriptLine(p, "Cd", v.Cd);
            p += "\r\nthree_phase_boost_pfc_LCL_filter_passive_1(circuit, Ean, Fline, rL1, L1, rCf, Cf, rL2, L2, rCfo, "
                 "Cfo, R, Vo, Cd, Rd, EMI_sub, cr_gnd, Cmos)";
        } else {
            p += "\r\nthree_phase_boost_pfc_LCL_filter(circuit, Ean, Fline, rL1, L1, rCf, Cf, rL2, L2, rCfo, Cfo, R, "
                 "Vo, EMI_sub, cr_gnd, Cmos)";
        }
    }
    p += "\r\n\r\n";
    return p;
}
