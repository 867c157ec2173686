/*
 * Keeps the design's configuration in one Fields struct and presents it as dialog lists, a check
 * box, report text, a picture id and an archive record. A field's number is at once the enum
 * value, the index into its dialog list and report table, and the number written to the archive,
 * so these must keep the same order. The setters store first and notify afterwards, which lets an
 * observer read the new configuration from inside its callback. Loading and AssignFrom replace the
 * fields without sending an event.
 */
#include "blocks/Unifilar.h"

#include "blocks/EntityEvents.h"
#include "platform/base/Archive.h"

#include <cstdint>

namespace {

// Value text of index i of a report line; an index no case names (a damaged file) shows nothing.
template <size_t N>
const char* TextOf(const char* const (&texts)[N], int i)
{
    return i >= 0 && i < static_cast<int>(N) ? texts[i] : "";
}

// Unlike the dialog list, this table has an entry for kSynchNone, so the report can name a design
// without a phase-locked loop.
const char* const kSynchReport[] = {"SRFPLL", "QSG_SRFPLL", "None"};
const char* const kEMIReport[] = {"Structure 1", "Structure 2", "Structure 3", "Structure 4", "None"};
const char* const kFilterReport[] = {"L", "LCL", "LCL with active damping", "LCL with passive damping"};
const char* const kControlReport[] = {"alpha-beta PI Current Compensator", "alpha-beta P Resonant Current Compensator",
                                      "dq control PI Current Compensator"};
const char* const kLoadReport[] = {"R", "CPL", "I constant"};
const char* const kModulatorReport[] = {"PWM", "SVPWM", "Discontinuous 1", "Discontinuous Max", "Discontinuous Min"};

} // namespace

// The starting configuration comes from the defaults in Fields: dq control with the SRF loop,
// which agrees with the rule that SetControl keeps.
CUnifilar::CUnifilar(CConverter* owner) : CEntity(0, owner) {}

void CUnifilar::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    // A source of another block type changes only what the base class copies; the configuration
    // here then stays as it was.
    if (const auto* same = dynamic_cast<const CUnifilar*>(&other)) m_fields = same->m_fields;
}

CString CUnifilar::GetName() { return "Single-Line Diagram"; }

int CUnifilar::GetPictureId()
{
    // The damped variants' pictures do not follow the option order.
    switch (m_fields.mainFilter) {
    // For example, active damping is value 2 but picture 104, and passive damping is value 3 but
    // picture 103, so adding the value to 101 would swap the two. A value outside the enum falls
    // back to the picture of the L filter.
    case kFilterLCL: return 102;
    case kFilterLCLActive: return 104;
    case kFilterLCLPassive: return 103;
    default: return 101;
    }
}

void CUnifilar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The record is six 32-bit integers and then the digital flag, without names or tags. The
        // reading branch must take them in this same order, and the fixed width keeps the layout
        // independent of the size of int.
        ar << std::int32_t(m_fields.synch) << std::int32_t(m_fields.mainFilter) << std::int32_t(m_fields.control)
           << std::int32_t(m_fields.load) << std::int32_t(m_fields.emiStructure) << std::int32_t(m_fields.modulator)
           << m_fields.digital;
    } else {
        // Read into a copy: a short record leaves the block as it was.
        Fields read;
        std::int32_t v[6];
        for (std::int32_t& x : v) ar >> x;
        ar >> read.digital;
        read.synch = v[0];
        read.mainFilter = v[1];
        read.control = v[2];
        read.load = v[3];
        read.emiStructure = v[4];
        read.modulator = v[5];
        // Reached only after the reads have gone through, so the fields change together or not at
        // all.
        m_fields = read;
    }
}

CString CUnifilar::GetReport()
{
    CString r = "\r\nSingle-Line Diagram\r\n--------------------------------------------\r\n\r\n";
    // The number of tabs varies with the length of the label so that the values line up in one
    // column.
    r += CString("\tSynch Type:\t\t") + TextOf(kSynchReport, m_fields.synch) + "\r\n";
    r += CString("\tEMI Filter Type:\t") + TextOf(kEMIReport, m_fields.emiStructure) + "\r\n";
    r += CString("\tMain Filter Type:\t") + TextOf(kFilterReport, m_fields.mainFilter) + "\r\n";
    r += CString("\tControl Type:\t\t") + TextOf(kControlReport, m_fields.control) + "\r\n";
    r += CString("\tLoad Type:\t\t") + TextOf(kLoadReport, m_fields.load) + "\r\n";
    r += CString("\tModulator Type:\t\t") + TextOf(kModulatorReport, m_fields.modulator) + "\r\n";
    r += CString("\tMode:\t\t\t") + (m_fields.digital ? "Digital" : "Analog") + "\r\n";
    return r;
}

int CUnifilar::GetHelpId() { return 37; }

int CUnifilar::GetPictureCount() { return 1; }

std::map<int, CInputInterface::ComboOption> CUnifilar::GetComboOptions()
{
    // The position of a text in its list is the value stored in the field: "LCL passive damping"
    // is entry 3, which is kFilterLCLPassive. Reordering a list would change the meaning of the
    // user's choice and of stored designs.
    return {
        {kOptionSynch, {"Phase-Locked Loop", {"SRFPLL", "QSG-SRFPLL"}}},
        {kOptionEMI, {"EMI Filter", {"Structure 1", "Structure 2", "Structure 3", "Structure 4", "N/A"}}},
        {kOptionMainFilter, {"Main Filter", {"L", "LCL", "LCL active damping", "LCL passive damping"}}},
        {kOptionModulator, {"Modulator", {"PWM", "SVPWM", "Discontinuous 1", "Discontinuous Max", "Discontinuous Min"}}},
        {kOptionControl,
         {"Control",
          {"Alpha-Beta + PI current compensator", "Alpha-Beta + PR current compensator",
           "DQ control + PI current compensator"}}},
        {kOptionLoad, {"Load", {"R", "CPL", "I constant"}}},
    };
}

// These ids must match the keys of GetComboOptions and GetComboSelections; a new option needs an
// entry in each of the three.
std::vector<int> CUnifilar::GetComboIds()
{
    return {kOptionSynch, kOptionEMI, kOptionMainFilter, kOptionModulator, kOptionControl, kOptionLoad};
}

// Synchronisation none (2) is past the list's two entries, so the list shows no choice.
std::map<int, int> CUnifilar::GetComboSelections()
{
    return {{kOptionSynch, m_fields.synch},      {kOptionEMI, m_fields.emiStructure},
            {kOptionMainFilter, m_fields.mainFilter}, {kOptionModulator, m_fields.modulator},
            {kOptionControl, m_fields.control},  {kOptionLoad, m_fields.load}};
}

std::map<int, CString> CUnifilar::GetCheckOptions() { return {{kCheckDigital, "Digital"}}; }

std::vector<int> CUnifilar::GetCheckIds() { return {kCheckDigital}; }

std::map<int, bool> CUnifilar::GetCheckStates() { return {{kCheckDigital, m_fields.digital}}; }

void CUnifilar::SetMainFilter(int value)
{
    m_fields.mainFilter = value;
    Notify(entity_event::kMainFilterChanged);
}

void CUnifilar::SetControl(int value)
{
    // Tested against the old control value, so it must come before the assignment below. Going
    // from dq to alpha-beta PI turns synchronisation 0 into 2, and observers of kControlChanged
    // already see both changes. Going back to dq does not bring the earlier synchronisation back;
    // that takes a call of SetSynch.
    if (m_fields.control == kControlDq && value != kControlDq) m_fields.synch = kSynchNone;
    m_fields.control = value;
    Notify(entity_event::kControlChanged);
}

void CUnifilar::SetSynch(int value)
{
    m_fields.synch = value;
    Notify(entity_event::kSynchChanged);
}

void CUnifilar::SetLoad(int value)
{
    m_fields.load = value;
    Notify(entity_event::kLoadChanged);
}

void CUnifilar::SetEMIStructure(int value)
{
    m_fields.emiStructure = value;
    Notify(entity_event::kEMIStructureChanged);
}

void CUnifilar::SetModulator(int value)
{
    m_fields.modulator = value;
    Notify(entity_event::kModulatorChanged);
}

void CUnifilar::SetDigital(bool value)
{
    m_fields.digital = value;
    Notify(entity_event::kDigitalChanged);
}
