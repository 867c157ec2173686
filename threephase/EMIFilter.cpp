/*
 * Holds the component values of an input filter block and turns them into its dialog fields,
 * report, C-code and script text, stored record and frequency curves. The values sit in one struct
 * that Field() exposes by index, and the text table uses the same indexes, so one number ties a
 * value to its labels. Which of the four structures applies is asked of the owning converter on
 * each use, and VisibleFields() derives from it the values that the dialog, report and C code
 * show. The curves pass the same values and structure to the emi functions, with impedances taken
 * from the converter where attenuation is wanted.
 */
#include "threephase/EMIFilter.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"

namespace {

// One stored value: its dialog label, its report label, its C-code name and its script name.
struct FieldText {
    const char* label;
    const char* report;
    const char* ccode;
    // Must match the argument names in kCalls, since the script assigns these names first and then
    // passes them to the call.
    const char* python;
};

// Fields 0..19 in record order (the three of the measuring network are neither shown nor written).
const FieldText kFields[20] = {
    {"Ldm1 (H)", "\tLdm1 (H)\t= ", "Ldm1 = ", "Ldm1"},
    {"rLdm1 (Ohms)", "\trLdm1 (Ohms)\t= ", "rLdm1 = ", "rLdm1"},
    {"rCdm1 (Ohms)", "\trCdm1 (Ohms)\t= ", "rCdm1 = ", "rCdm1"},
    {"Cdm1 (F)", "\tCdm1 (F)\t= ", "Cdm1 = ", "Cdm1"},
    {"Lcm1 (H)", "\tLcm1 (H)\t= ", "Lcm1 = ", "Lcm1"},
    {"Llk,cm1 (H)", "\tLlk,cm1 (H)\t= ", "Llk_cm1 = ", "Llk1"},
    {"rCcm1 (Ohms)", "\trCcm1 (Ohms)\t= ", "rCcm1 = ", "RCcm1"},
    {"Ccm1 (F)", "\tCcm1 (F)\t= ", "Ccm1 = ", "Ccm1"},
    {"Cmos (F)", "\tCmos (F)\t= ", "Cmos = ", "Cmos"},
    {"Cr_gnd (F)", "\tCr_gnd (F)\t= ", "Cr_gnd = ", "cr_gnd"},
    {"rCdamp (Ohms)", "\trCdamp (Ohms)\t= ", "rCdamp = ", "rCdamp"},
    {"Cdamp (F)", "\tCdamp (F)\t= ", "Cdamp = ", "Cdamp"},
    {"Ldm2 (H)", "\tLdm2 (H)\t= ", "Ldm2 = ", "Ldm2"},
    {"rLdm2 (Ohms)", "\trLdm2 (Ohms)\t= ", "rLdm2 = ", "rLdm2"},
    {"rCdm2 (Ohms)", "\trCdm2 (Ohms)\t= ", "rCdm2 = ", "rCdm2"},
    {"Cdm2 (F)", "\tCdm2 (F)\t= ", "Cdm2 = ", "Cdm2"},
    {"Lcm2 (H)", "\tLcm2 (H)\t= ", "Lcm2 = ", "Lcm2"},
    {"Llk,cm2 (H)", "\tLlk,cm2 (H)\t= ", "Llk_cm2\t= ", "Llk2"},
    {"rCcm2 (Ohms)", "\trCcm2 (Ohms)\t= ", "rCcm2 = ", "RCcm2"},
    {"Ccm2 (F)", "\tCcm2 (F)\t= ", "Ccm2 = ", "Ccm2"},
};

// The script's order of the first stage differs from the record's: resistance before inductance,
// and the ground capacitance before the switches'.
const int kPythonFirstStage[] = {1, 0, 2, 3, 4, 5, 6, 7, 9, 8};
// VisibleFields() uses this list too, so a new order here would also reorder the dialog, the
// report and the C code.
const int kPythonSecondStage[] = {12, 13, 14, 15, 16, 17, 18, 19};

// Indexed by the structure value, which therefore runs from 0 for the first structure to 3 for the
// fourth; callers must rule out kNone before indexing.
const char* const kStructureNames[] = {"Structure 1", "Structure 2", "Structure 3", "Structure 4"};

// Indexed like the names above. Each call takes the first stage's values except Cmos and Cr_gnd,
// which the script assigns but does not pass here.
const char* const kCalls[] = {
    "EMI_sub = EMI_filter_structure_1(circuit, rLdm1, Ldm1, rCdm1, Cdm1, Lcm1, Llk1, RCcm1, Ccm1)",
    "EMI_sub = EMI_filter_structure_2(circuit, rLdm1, Ldm1, rCdm1, Cdm1, Lcm1, Llk1, RCcm1, Ccm1, Cdamp, rCdamp)",
    "EMI_sub = EMI_filter_structure_3(circuit, rLdm1, Ldm1, rCdm1, Cdm1, Lcm1, Llk1, RCcm1, Ccm1, rLdm2, Ldm2, "
    "rCdm2, Cdm2, Lcm2, Llk2, RCcm2, Ccm2)",
    "EMI_sub = EMI_filter_structure_4(circuit, rLdm1, Ldm1, rCdm1, Cdm1, Lcm1, Llk1, RCcm1, Ccm1, rLdm2, Ldm2, "
    "rCdm2, Cdm2, Lcm2, Llk2, RCcm2, Ccm2)",
};

} // namespace

CEMIFilter::CEMIFilter(int type, CConverter* owner) : CEntity(type, owner)
{
    Observe(0, entity_event::kMainFilterChanged, {11, 12});
    Observe(0, entity_event::kEMIStructureChanged, {11, 66, 12, 9});
    Observe(1, 7, {11, 12});
}

void CEMIFilter::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    // A block of another type gives only what the base class copies, and the component values here
    // stay as they were.
    if (const auto* same = dynamic_cast<const CEMIFilter*>(&other)) m_values = same->m_values;
}

// The structure is not kept in the block, so switching it in the converter leaves the values of
// hidden fields intact. A block without an owner counts as having no filter.
int CEMIFilter::GetStructure() const
{
    CConverter* c = GetOwner();
    if (!c) return emi::kNone;
    if (c->IsEMIStructure1()) return emi::kStructure1;
    if (c->IsEMIStructure2()) return emi::kStructure2;
    if (c->IsEMIStructure3()) return emi::kStructure3;
    if (c->IsEMIStructure4()) return emi::kStructure4;
    return emi::kNone;
}

// The order is both the stored record's and that of kFields, so moving an entry breaks existing
// files and mislabels values. Indexes 20 to 22, the measuring network, have no entry in kFields.
// The index is not checked and must be 0 to 22.
double* CEMIFilter::Field(int index)
{
    emi::Components& v = m_values;
    double* const all[23] = {&v.Ldm1,  &v.rLdm1, &v.rCdm1,  &v.Cdm1,  &v.Lcm1,  &v.Llk_cm1, &v.rCcm1, &v.Ccm1,
                             &v.Cmos,  &v.Cr_gnd, &v.rCdamp, &v.Cdamp, &v.Ldm2,  &v.rLdm2,   &v.rCdm2, &v.Cdm2,
                             &v.Lcm2,  &v.Llk_cm2, &v.rCcm2, &v.Ccm2,  &v.Llisn, &v.Clisn,   &v.Rlisn};
    return all[index];
}

// The first stage's ten fields are listed even without a structure. Structure 2 adds the two
// damping values, making 12, and structures 3 and 4 add the second stage, making 18.
std::vector<int> CEMIFilter::VisibleFields() const
{
    std::vector<int> fields{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int structure = GetStructure();
    if (structure == emi::kStructure2) {
        fields.insert(fields.end(), {10, 11});
    } else if (structure == emi::kStructure3 || structure == emi::kStructure4) {
        fields.insert(fields.end(), std::begin(kPythonSecondStage), std::end(kPythonSecondStage));
    }
    return fields;
}

CString CEMIFilter::GetName() { return "EMI Filter"; }

int CEMIFilter::GetPictureId()
{
    const int structure = GetStructure();
    // The four structures give pictures 901 to 904.
    return structure == emi::kNone ? kDefaultPictureId : 901 + structure;
}

void CEMIFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // All 23 values are written whatever the structure, so the record has a fixed layout and
        // hidden values survive saving.
        for (int i = 0; i < 23; ++i) ar << *Field(i);
    } else {
        // Read into a copy: a short record leaves the block as it was.
        CEMIFilter read(GetType(), GetOwner());
        for (int i = 0; i < 23; ++i) ar >> *read.Field(i);
        m_values = read.m_values;
    }
}

void CEMIFilter::NotifyInputsChanged() { Notify(std::vector<int>{10, 11, 12}); }

int CEMIFilter::GetHelpId()
{
    const int structure = GetStructure();
    return structure <= emi::kStructure3 ? 43 + structure : 46;
}

CString CEMIFilter::GetReport()
{
    const int structure = GetStructure();
    // Leaving here also keeps kNone from being used as an index into kStructureNames.
    if (structure == emi::kNone) return CString();
    CString r = CString("\r\nEMI Filter\r\n--------------------------------------------\r\n\t") +
                kStructureNames[structure] + "\r\n\r\n";
    for (int i : VisibleFields()) r += CString(kFields[i].report) + NumbToElect(*Field(i), true) + "\r\n";
    return r;
}

CString CEMIFilter::GetCCodeBlock()
{
    if (GetStructure() == emi::kNone) return "\r\n";
    CString r = "\r\n// EMI Filter\r\n";
    for (int i : VisibleFields()) r += CString(kFields[i].ccode) + NumbToElectForFiles(*Field(i), true) + "\r\n";
    return r + "\r\n";
}

CString CEMIFilter::GetPythonBlock(CString)
{
    const int structure = GetStructure();
    // The ground and switch capacitances are still defined, as zero, so both names exist in the
    // script with or without a filter.
    if (structure == emi::kNone) return "EMI_sub = 0\r\ncr_gnd = 0\r\nCmos = 0\r\n\r\n";
    CString r;
    // The structure value counts from 0 and the script modules from 1: value 2 imports
    // EMI_filter_structure_3.
    r.Format("from EMI_filter_structure_%d import EMI_filter_structure_%d\r\n\r\n#EMI filter parameters\r\n",
             structure + 1, structure + 1);
    std::vector<int> order(std::begin(kPythonFirstStage), std::end(kPythonFirstStage));
    if (structure == emi::kStructure2) {
        order.insert(order.end(), {10, 11});
    } else if (structure != emi::kStructure1) {
        order.insert(order.end(), std::begin(kPythonSecondStage), std::end(kPythonSecondStage));
    }
    // The values are written in exponent form under their script names, before the call that reads
    // them.
    for (int i : order) r.AppendFormat("%s = %e\r\n", kFields[i].python, *Field(i));
    return r + "\r\n" + kCalls[structure] + "\r\n\r\n";
}

std::vector<CString> CEMIFilter::GetInputNames()
{
    std::vector<CString> names;
    for (int i : VisibleFields()) names.emplace_back(kFields[i].label);
    return names;
}

// Built from the same list as GetInputNames(), so name and pointer agree by position. The pointers
// lead into this block's own values, and the set changes with the structure.
std::vector<double*> CEMIFilter::GetInputPtrs()
{
    std::vector<double*> ptrs;
    for (int i : VisibleFields()) ptrs.push_back(Field(i));
    return ptrs;
}

std::vector<double> CEMIFilter::GetDefaultValues()
{
    // A fresh block supplies the initial values, so they are defined only where the struct is
    // initialised. It needs no owner because Field() does not consult one.
    CEMIFilter defaults(GetType(), nullptr);
    std::vector<double> values;
    for (int i = 0; i < 20; ++i) values.push_back(*defaults.Field(i));
    return values;
}

// Same 20 indexes and order as GetDefaultValues(), so the two lists pair up by position; hidden
// fields are included and the measuring network is left out.
std::vector<double*> CEMIFilter::GetAllValuePtrs()
{
    std::vector<double*> ptrs;
    for (int i = 0; i < 20; ++i) ptrs.push_back(Field(i));
    return ptrs;
}

std::vector<int> CEMIFilter::GetCurveIds() { return {kCurveZoEMI}; }

bool CEMIFilter::HasCurves(int functionId)
{
    // Only the impedance curve depends on a structure being chosen; any other id yields true.
    return !(functionId == kCurveZoEMI && GetStructure() == emi::kNone);
}

CGraphicInterface::Complex CEMIFilter::EvaluateCurve(int functionId, Complex s)
{
    if (functionId != kCurveZoEMI) return {};
    CConverter* c = GetOwner();
    return emi::OutputImpedanceDq(m_values, GetStructure(), c ? c->GetFline() : 0.0, s);
}

std::vector<int> CEMIFilter::GetMagnitudeCurveIds() { return {kCurveAttDM, kCurveAttCM}; }

CGraphicInterface::Complex CEMIFilter::EvaluateMagnitudeCurve(int functionId, Complex s)
{
    if (functionId != kCurveAttDM && functionId != kCurveAttCM) return {};
    CConverter* c = GetOwner();
    const int structure = GetStructure();
    // Both the converter's impedances and a structure are needed, so lacking either gives a zero
    // value.
    if (!c || structure == emi::kNone) return {};
    // The stage's impedances are taken at the same s as the attenuation, so it is built anew for
    // each point.
    const emi::Stage stage{c->GetZLgrid(s), c->GetZL1L2(s), c->GetZLCL(s), c->IsFilterL()};
    return functionId == kCurveAttDM ? emi::AttenuationDM(m_values, structure, stage, s)
                                     : emi::AttenuationCM(m_values, structure, stage, s);
}
