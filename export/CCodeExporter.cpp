/*
 * Chooses the C code templates for a converter's controller by turning the converter's
 * configuration flags into template paths. Two classifications drive the choice: the filter group
 * and the control scheme. Their enumerators serve as row and column of the path tables for the top
 * header and the control body, while the PLL piece uses the scheme alone and the lower header the
 * group and the dq flag. The modulator is picked from its own flags. The only state is the
 * converter pointer, so the methods can be called in any order.
 */
#include "export/CCodeExporter.h"

#include "blocks/Converter.h"

CCCodeExporter::CCCodeExporter(CConverter* converter) : m_converter(converter) {}

CCCodeExporter::~CCCodeExporter() = default;

// An empty piece is pushed like the others, not skipped, so a piece is known by its position. With
// alpha-beta control the second of the five added entries is empty and the control body is still
// the third.
void CCCodeExporter::GetTemplateFiles(std::vector<CString>& files)
{
    files.push_back(GetTopHeader());
    files.push_back(GetPLLVariant());
    files.push_back(GetControlBody());
    files.push_back(GetModulator());
    files.push_back(GetLowerHeader());
}

// An LCL filter without damping shares the passive templates: its controller is the same.
CCCodeExporter::FilterGroup CCCodeExporter::GetFilterGroup()
{
    // Active is the fallback, not a tested case: a filter that answers no to all three questions
    // here gets the active damping templates. A new filter kind needs its own test above that
    // line.
    if (m_converter->IsFilterL()) return FilterGroup::L;
    if (m_converter->IsFilterLCL() || m_converter->IsFilterLCLPassive()) return FilterGroup::Passive;
    return FilterGroup::Active;
}

// The dq question comes first, so the PLL alignment counts only under dq control and the PI flag
// only outside it. Each branch has a fallback: dq that is not aligned to d is taken as aligned to
// q, and alpha-beta without PI as P-resonant.
CCCodeExporter::Scheme CCCodeExporter::GetScheme()
{
    if (m_converter->IsDqControl()) return m_converter->IsPLLAlignD() ? Scheme::DqAlignD : Scheme::DqAlignQ;
    return m_converter->IsAlphaBetaPI() ? Scheme::AlphaBetaPI : Scheme::AlphaBetaPR;
}

CString CCCodeExporter::GetTopHeader()
{
    // Rows: filter group; columns: dq aligned d, dq aligned q, alpha-beta PI, alpha-beta P-resonant.
    static const char* const names[3][4] = {
        {"Headers\\Filter_L\\dq_control\\Top_header_dq_control_L_filter_align_d",
         "Headers\\Filter_L\\dq_control\\Top_header_dq_control_L_filter_align_q",
         "Headers\\Filter_L\\Alpha_beta\\Top_header_alpha_beta_control_PI_L_filter",
         "Headers\\Filter_L\\Alpha_beta\\Top_header_alpha_beta_control_P_resonant_L_filter"},
        {"Headers\\Filter_LCL\\Passive\\dq_control\\Top_header_dq_control_LCL_filter_align_d",
         "Headers\\Filter_LCL\\Passive\\dq_control\\Top_header_dq_control_LCL_filter_align_q",
         "Headers\\Filter_LCL\\Passive\\Alpha_beta\\Top_header_alpha_beta_control_PI_LCL_filter",
         "Headers\\Filter_LCL\\Passive\\Alpha_beta\\Top_header_alpha_beta_control_P_resonant_LCL_filter"},
        {"Headers\\Filter_LCL\\Active\\dq_control\\Top_header_dq_control_LCL_filter_align_d_active",
         "Headers\\Filter_LCL\\Active\\dq_control\\Top_header_dq_control_LCL_filter_align_q_active",
         "Headers\\Filter_LCL\\Active\\Alpha_beta\\Top_header_alpha_beta_control_PI_LCL_filter_active",
         "Headers\\Filter_LCL\\Active\\Alpha_beta\\Top_header_alpha_beta_control_P_resonant_LCL_filter_active"}};
    // The casts tie the table to the declaration order of both enums: reordering FilterGroup or
    // Scheme would silently pick wrong paths. For example, a passive LCL filter under dq control
    // aligned to q reads row 1, column 1.
    return names[static_cast<int>(GetFilterGroup())][static_cast<int>(GetScheme())];
}

CString CCCodeExporter::GetPLLVariant()
{
    const Scheme scheme = GetScheme();
    // The alpha-beta schemes take no PLL template and leave this entry empty.
    if (scheme != Scheme::DqAlignD && scheme != Scheme::DqAlignQ) return CString();
    const bool d = scheme == Scheme::DqAlignD;
    if (m_converter->IsPLLNormalized())
        return d ? "SRF_PLL\\SRF_PLL_align_d_norm_amplitude" : "SRF_PLL\\SRF_PLL_align_q_norm_amplitude";
    return d ? "SRF_PLL\\SRF_PLL_align_d_amplitude" : "SRF_PLL\\SRF_PLL_align_q_amplitude";
}

CString CCCodeExporter::GetControlBody()
{
    static const char* const names[3][4] = {
        {"Control\\Filter_L\\dq_control_align_d", "Control\\Filter_L\\dq_control_align_q",
         "Control\\Filter_L\\alpha_beta_control_PI", "Control\\Filter_L\\alpha_beta_control_P_resonant"},
        {"Control\\Filter_LCL\\Passive\\dq_control_LCL_align_d", "Control\\Filter_LCL\\Passive\\dq_control_LCL_align_q",
         "Control\\Filter_LCL\\Passive\\alpha_beta_control_LCL_PI",
         "Control\\Filter_LCL\\Passive\\alpha_beta_control_LCL_P_resonant"},
        {"Control\\Filter_LCL\\Active\\dq_control_LCL_align_d_active",
         "Control\\Filter_LCL\\Active\\dq_control_LCL_align_q_active",
         "Control\\Filter_LCL\\Active\\alpha_beta_control_LCL_PI_active",
         "Control\\Filter_LCL\\Active\\alpha_beta_control_LCL_P_resonant_active"}};
    // Same row and column order as the table in GetTopHeader, so header and body agree on filter
    // and scheme. A new group or scheme must be added to both tables.
    return names[static_cast<int>(GetFilterGroup())][static_cast<int>(GetScheme())];
}

// The first flag that is set wins, and the entry stays empty when the converter reports none of
// these five modulators.
CString CCCodeExporter::GetModulator()
{
    if (m_converter->IsModulatorPWM()) return "Modulator\\PWM";
    if (m_converter->IsModulatorSVPWM()) return "Modulator\\SVPWM";
    if (m_converter->IsModulatorDPWM1()) return "Modulator\\DPWM1";
    if (m_converter->IsModulatorDPWMMax()) return "Modulator\\DPWMMax";
    if (m_converter->IsModulatorDPWMMin()) return "Modulator\\DPWMMin";
    return CString();
}

// The lower header closes the file: it depends only on the filter group and on dq versus
// alpha-beta, because the PLL and the compensator kind live in the pieces above it.
CString CCCodeExporter::GetLowerHeader()
{
    const bool dq = m_converter->IsDqControl();
    switch (GetFilterGroup()) {
    case FilterGroup::L:
        return dq ? "Headers\\Filter_L\\dq_control\\Lower_header_dq_control_L_filter"
                  : "Headers\\Filter_L\\Alpha_beta\\Lower_header_alpha_beta_control_L_filter";
    case FilterGroup::Passive:
        return dq ? "Headers\\Filter_LCL\\Passive\\dq_control\\Lower_header_dq_control_LCL_filter"
                  : "Headers\\Filter_LCL\\Passive\\Alpha_beta\\Lower_header_alpha_beta_control_LCL_filter";
    // Active leaves the switch for the return below it, which also gives the function a value on
    // every path.
    case FilterGroup::Active:
        break;
    }
    return dq ? "Headers\\Filter_LCL\\Active\\dq_control\\Lower_header_dq_control_LCL_filter_active"
              : "Headers\\Filter_LCL\\Active\\Alpha_beta\\Lower_header_alpha_beta_control_LCL_filter_active";
}
