// CModulator: the report, the C-code parameters and the simulation script block.
#include "threephase/Modulator.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Paths.h"

#include <filesystem>
#include <system_error>

namespace {

// A Python string literal in single quotes: the text may hold quotes, backslashes or line
// breaks, and the script is run, so nothing of it may end the literal or begin code.
CString PythonLiteral(const CString& text)
{
    // The result opens and closes with its own quote, so callers paste it in as a complete
    // expression.
    CString r = "'";
    for (const char* p = text.c_str(); *p; ++p) {
        // Read as unsigned, a byte above 0x7f stays above 0x7f and is copied unchanged; as a
        // negative char it would pass the test for control characters below.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\'': r += "\\'"; break;
        // Without the doubling, a folder such as C:\new would reach Python with its \n read as a
        // line break.
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            // Python takes exactly two hex digits after \x, so the fixed width keeps a digit that
            // follows in the text from joining the escape: byte 1 before "5" gives \x015.
            if (c < 0x20 || c == 0x7f)
                r.AppendFormat("\\x%02x", c);
            else
                r += static_cast<char>(c);
        }
    }
    return r + "'";
}

} // namespace

CString CModulator::GetReport()
{
    // Without an owner, or with a scheme none of the tests knows, the name stays empty and the
    // rest of the section is still written.
    CConverter* c = GetOwner();
    const char* scheme = "";
    if (c) {
        if (c->IsModulatorPWM()) scheme = "PWM";
        else if (c->IsModulatorSVPWM()) scheme = "SVPWM";
        else if (c->IsModulatorDPWM1()) scheme = "Discontinuous 1";
        else if (c->IsModulatorDPWMMax()) scheme = "Discontinuous Max";
        else if (c->IsModulatorDPWMMin()) scheme = "Discontinuous Min";
    }
    CString r = CString("\r\nModulator\r\n--------------------------------------------\r\n\t") + scheme + "\r\n\r\n";
    if (IsDigitalDesign())
        r += CString("\tNr\t= ") + NumbToElect(m_Nr, true) + "\r\n";
    else
        r += CString("\tVp\t= ") + NumbToElect(m_Vp, true) + "\r\n";
    return r;
}

CString CModulator::GetCCodeBlock()
{
    CString r = "// Modulator\r\n";
    if (IsDigitalDesign())
        r += CString("Nr = ") + NumbToElectForFiles(m_Nr, true) + "\r\n";
    else
        r += CString("Vp = ") + NumbToElectForFiles(m_Vp, true) + "\r\n";
    r += CString("Fsw = ") + NumbToElectForFiles(GetOwner() ? GetOwner()->GetFsw() : 0.0, true) + "\r\n";
    return r + "\r\n";
}

CString CModulator::GetTemplateFileName()
{
    CConverter* c = GetOwner();
    // A block without an owner counts as PWM, so GetPythonBlock then copies no file. DPWMMin is
    // the answer for whatever scheme the tests do not match.
    if (!c || c->IsModulatorPWM())
        return CString();
    if (c->IsModulatorSVPWM()) return "SVPWM.c";
    if (c->IsModulatorDPWM1()) return "DPWM1.c";
    if (c->IsModulatorDPWMMax()) return "DPWMMax.c";
    return "DPWMMin.c";
}

CString CModulator::GetPythonBlock(CString folder)
{
    const CString file = GetTemplateFileName();
    const bool pwm = file.IsEmpty();
    CString r = pwm ? "from Three_phase_PWM import Three_phase_PWM\r\n\r\n" : "from Three_phase_ZSS import Three_phase_ZSS\r\n\r\n";
    r += "#Modulator parameters\r\n";
    // The script's variable is called Nr in both designs; in an analog one it carries Vp.
    r.AppendFormat("Nr = %e\r\n", GetCarrierPeak());
    r.AppendFormat("fsw = %e\r\n\r\n", GetOwner() ? GetOwner()->GetFsw() : 0.0);
    if (pwm) {
        r += "Three_phase_PWM(circuit, Nr, fsw)\r\n";
    } else {
        const CString source = dv::JoinPath(dv::InstalledDataFolder(), "SIMBA/Templates_DVL_PFC/Modulators/" + file);
        const CString target = dv::JoinPath(dv::NormalizePath(folder), file);
        // With an error code the copy does not throw its own exception, so a failure leaves here
        // as a CFileException naming the target. Overwriting lets the script be written again into
        // the same folder.
        std::error_code ec;
        std::filesystem::copy_file(source.c_str(), target.c_str(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            throw CFileException(CFileException::CauseFromErrno(ec.value()), ec.value(), target);
        // The script gets the folder as the caller gave it, with forward slashes, while the copy
        // uses the normalized path: C:\out becomes 'C:/out/SVPWM.c'.
        CString slashed = folder;
        slashed.Replace("\\", "/");
        r += "path_file = " + PythonLiteral(slashed + "/" + file) + "\r\n";
        r += "Three_phase_ZSS(circuit, Nr, fsw, path_file)\r\n";
    }
    return r + "\r\n";
}
