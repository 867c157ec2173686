/*
 * Holds the settings of a measuring chain (transducer, conditioning, low-pass filter, sampling and
 * digital filter) and turns them into a response, input rows, pictures, reports, code text and an
 * archive record. The values live in m_fields, while m_profile supplies the labels, event ids,
 * picture ids and suffix that tell one kind of sensor from another. Setters store a value and then
 * notify, and GetChain copies the fields into a SensorChain for the calculations. The owner
 * decides between analog and digital, which governs the rows, check boxes and pictures offered.
 * Input names and pointers are built from one row list, and defaults and value pointers from
 * another, so each pair must keep its order.
 */
#include "threephase/SensorBlock.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"

namespace {

constexpr double kPi = 3.141592653589793;
const char* const kDashes = "--------------------------------------------";

CString Line(const char* label, double value) { return CString(label) + NumbToElect(value, true) + "\r\n"; }
// A line of the C code, which the circuit simulator reads: its numbers keep the form they always had.
CString CodeLine(const CString& label, double value)
{
    return label + NumbToElectForFiles(value, true) + "\r\n";
}

const char* YesNo(bool b) { return b ? "Yes" : "No"; }

} // namespace

CSensorBlock::CSensorBlock(int type, CConverter* owner, const Profile& profile)
    : CEntity(type, owner), m_profile(profile)
{
    // The profile sets this default, and AllRows offers the same number as the row's default, so a
    // new block and a reset one agree.
    m_fields.Fsc = profile.defaultFsc;
}

void CSensorBlock::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    // Another kind of entity gives only its base part. The profile is not copied, so this block
    // keeps its own labels, events and pictures even when the source has different ones.
    if (const auto* same = dynamic_cast<const CSensorBlock*>(&other)) m_fields = same->m_fields;
}

// A block without an owner counts as analog; a true answer therefore also tells the callers that
// the owner exists.
bool CSensorBlock::IsDigitalDesign() { return GetOwner() && GetOwner()->IsDigital(); }

// The chain is a snapshot: later edits to the fields do not reach it, so it must be made again
// after a change. The converter's part comes in through the arguments, which lets a caller ask for
// a chain under other conditions than the present ones.
SensorChain CSensorBlock::MakeChain(double Ts, bool digital, bool singleUpdate) const
{
    SensorChain c;
    c.Kt = m_fields.Kt;
    c.Ft = m_fields.Ft;
    c.conditioning = m_fields.conditioning;
    c.Ksc = m_fields.Ksc;
    c.Fsc = m_fields.Fsc;
    c.lowPass = m_fields.lowPass;
    c.Klpf = m_fields.Klpf;
    c.Flpf = m_fields.Flpf;
    c.Dlpf = m_fields.Dlpf;
    c.unityGain = m_fields.unityGain;
    c.digital = digital;
    c.Ts = Ts;
    c.Vmin = m_fields.Vmin;
    c.Vmax = m_fields.Vmax;
    c.Nbits = m_fields.Nbits;
    c.digitalFilter = m_fields.digitalFilter;
    c.filterType = m_fields.filterType;
    c.Kdf = m_fields.Kdf;
    c.Fdf = m_fields.Fdf;
    c.Ddf = m_fields.Ddf;
    c.Ns = m_fields.Ns;
    // The chain knows only a yes or no here, so a sampling value other than kOversampling counts
    // as synchronized.
    c.oversampling = m_fields.sampling == kOversampling;
    c.singleUpdate = singleUpdate;
    return c;
}

SensorChain CSensorBlock::GetChain()
{
    // GetOwner may be called without a check in the digital branch because IsDigitalDesign has
    // already required it. A switching frequency of 100 kHz gives Ts = 1e-5 s; an analog chain
    // gets 0.
    const bool digital = IsDigitalDesign();
    // The switching period is read only in a digital design.
    const double Ts = digital ? 1.0 / GetOwner()->GetFsw() : 0.0;
    return MakeChain(Ts, digital, IsSingleUpdateForChain());
}

// The value is stored before Notify, so a listener that reads the block back finds the new one.
// Two events go out, one for the setting itself and one for the response that depends on it; the
// other setters follow the same pattern.
void CSensorBlock::SetSamplingTechnique(int value)
{
    m_fields.sampling = value;
    Notify(std::vector<int>{m_profile.samplingEvent, m_profile.responseEvent});
}

void CSensorBlock::SetDigitalFilterType(int value)
{
    m_fields.filterType = value;
    Notify(std::vector<int>{m_profile.filterTypeEvent, m_profile.responseEvent});
}

void CSensorBlock::SetSignalConditioning(bool value)
{
    m_fields.conditioning = value;
    Notify(std::vector<int>{m_profile.conditioningEvent, m_profile.responseEvent});
}

void CSensorBlock::SetLowPassFilter(bool value)
{
    m_fields.lowPass = value;
    Notify(std::vector<int>{m_profile.lowPassEvent, m_profile.responseEvent});
}

void CSensorBlock::SetUnityGainFeedback(bool value)
{
    m_fields.unityGain = value;
    Notify(std::vector<int>{m_profile.unityEvent, m_profile.responseEvent});
}

void CSensorBlock::SetDigitalFilter(bool value)
{
    m_fields.digitalFilter = value;
    Notify(std::vector<int>{m_profile.digitalFilterEvent, m_profile.responseEvent});
}

// The moving average is offered only with oversampling, so a change to synchronized sampling
// replaces it with the first-order filter. SetSamplingTechnique alone leaves the filter type as it
// was. The replacement goes through its own setter and so sends a second pair of events.
void CSensorBlock::ChooseSamplingTechnique(int value)
{
    SetSamplingTechnique(value);
    if (m_fields.sampling == kSynchronized && m_fields.filterType == SensorChain::kFIRMovingAverage)
        SetDigitalFilterType(SensorChain::kIIRFirstOrder);
}

std::vector<CString> CSensorBlock::GetFilterChoices() const
{
    // The order matches the names ReportText looks up by filterType. The moving average stands
    // last, so leaving it out does not shift the positions of the other two.
    std::vector<CString> choices{"IIR First order", "IIR Second order"};
    if (m_fields.sampling == kOversampling) choices.push_back("FIR Moving average");
    return choices;
}

void CSensorBlock::NotifyInputsChanged()
{
    Notify(std::vector<int>{m_profile.inputsEvent, m_profile.responseEvent});
}

int CSensorBlock::GetPictureId()
{
    // The three flags form a number from 0 to 7, with conditioning worth 4, the low-pass filter 2
    // and unity gain 1. Picture ids run downwards from the base: conditioning with unity gain
    // gives k = 5 and the picture base - 5.
    const int k = 4 * m_fields.conditioning + 2 * m_fields.lowPass + m_fields.unityGain;
    // A profile may name a separate picture for the chain with no options; where that id is 0, the
    // base itself serves.
    if (!IsDigitalDesign())
        return k == 0 && m_profile.analogPlain ? m_profile.analogPlain : m_profile.analogBase - k;
    if (!m_fields.digitalFilter)
        return k == 0 && m_profile.digitalPlain ? m_profile.digitalPlain : m_profile.digitalBase - k;
    // Each k has five pictures: m is 0 or 1 for synchronized sampling and 2 to 4 for oversampling
    // with filter types 0 to 2. With k = 5, oversampling and filter type 1, m is 3 and the id is
    // filterBase - 25 - 3 = filterBase - 28.
    int m;
    if (m_fields.sampling == kOversampling)
        m = 2 + m_fields.filterType;
    else
        m = m_fields.filterType == SensorChain::kIIRFirstOrder ? 0 : 1;
    return m_profile.filterBase - 5 * k - m;
}

// The rows the user can edit under the present options. GetInputNames and GetInputPtrs each call
// it afresh, so a list fetched before an option changes may no longer match one fetched after. The
// pointers lead straight into m_fields, and a write through them sends no event until
// NotifyInputsChanged is called.
std::vector<CSensorBlock::Row> CSensorBlock::VisibleRows()
{
    std::vector<Row> rows{{m_profile.labelKt, &m_fields.Kt}, {m_profile.labelFt, &m_fields.Ft}};
    AddOwnRows(rows);
    if (m_fields.conditioning) {
        rows.push_back({"Ksc:Gain", &m_fields.Ksc});
        rows.push_back({"Fsc:Bandwidth (Hz)", &m_fields.Fsc});
    }
    if (m_fields.lowPass) {
        rows.push_back({"Klpf:Gain", &m_fields.Klpf});
        rows.push_back({"Flpf:Cut-off freq. (Hz)", &m_fields.Flpf});
        rows.push_back({"Dlpf:Damping", &m_fields.Dlpf});
    }
    if (IsDigitalDesign()) {
        rows.push_back({"Vmin (V)", &m_fields.Vmin});
        rows.push_back({"Vmax (V)", &m_fields.Vmax});
        rows.push_back({"Nbits", &m_fields.Nbits});
        // The moving average has no gain, cut-off or damping row.
        if (m_fields.digitalFilter && m_fields.filterType != SensorChain::kFIRMovingAverage) {
            rows.push_back({"Kdf:Gain", &m_fields.Kdf});
            rows.push_back({"Fdf:Cut-off freq. (Hz)", &m_fields.Fdf});
            if (m_fields.filterType == SensorChain::kIIRSecondOrder)
                rows.push_back({"Ddf:Damping", &m_fields.Ddf});
        }
        // Ns belongs to the sampling, not to the filter, so it shows under oversampling even with
        // the digital filter off.
        if (m_fields.sampling == kOversampling)
            rows.push_back({"Ns:No. of samples", &m_fields.Ns});
    }
    return rows;
}

std::vector<CString> CSensorBlock::GetInputNames()
{
    std::vector<CString> names;
    for (const Row& r : VisibleRows()) names.push_back(r.label);
    return names;
}

std::vector<double*> CSensorBlock::GetInputPtrs()
{
    std::vector<double*> ptrs;
    for (const Row& r : VisibleRows()) ptrs.push_back(r.value);
    return ptrs;
}

// Default i belongs to pointer i of GetAllValuePtrs, since both walk AllRows. These lists are
// longer than the input lists whenever some rows are hidden, so their positions must not be mixed.
std::vector<double> CSensorBlock::GetDefaultValues()
{
    std::vector<double> values;
    for (const Row& r : AllRows()) values.push_back(r.defaultValue);
    return values;
}

std::vector<double*> CSensorBlock::GetAllValuePtrs()
{
    std::vector<double*> ptrs;
    for (const Row& r : AllRows()) ptrs.push_back(r.value);
    return ptrs;
}

// Hidden values are included here whatever the options, so the list does not change its layout
// when a check box or the design type does. A new field needs a row here as well as in
// VisibleRows.
std::vector<CSensorBlock::Row> CSensorBlock::AllRows()
{
    std::vector<Row> rows{{m_profile.labelKt, &m_fields.Kt, 1.0}, {m_profile.labelFt, &m_fields.Ft, 100000.0}};
    AddOwnRows(rows);
    const std::vector<Row> rest{
        {"Ksc:Gain", &m_fields.Ksc, 1.0},          {"Fsc:Bandwidth (Hz)", &m_fields.Fsc, m_profile.defaultFsc},
        {"Klpf:Gain", &m_fields.Klpf, 1.0},        {"Flpf:Cut-off freq. (Hz)", &m_fields.Flpf, 50000.0},
        {"Dlpf:Damping", &m_fields.Dlpf, 0.7},     {"Vmin (V)", &m_fields.Vmin, 0.0},
        {"Vmax (V)", &m_fields.Vmax, 3.3},         {"Nbits", &m_fields.Nbits, 12.0},
        {"Kdf:Gain", &m_fields.Kdf, 1.0},          {"Fdf:Cut-off freq. (Hz)", &m_fields.Fdf, 300000.0},
        {"Ddf:Damping", &m_fields.Ddf, 0.3},       {"Ns:No. of samples", &m_fields.Ns, 4.0},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// The labels and the states cover all four boxes in both designs; GetCheckIds alone decides which
// of them apply.
std::map<int, CString> CSensorBlock::GetCheckOptions()
{
    return {{kCheckConditioning, "Signal Conditioning"},
            {kCheckLowPass, "Low-pass Filter"},
            {kCheckUnityGain, "Unity Gain Feedback"},
            {kCheckDigitalFilter, "Digital Filter"}};
}

std::vector<int> CSensorBlock::GetCheckIds()
{
    if (IsDigitalDesign())
        return {kCheckConditioning, kCheckLowPass, kCheckUnityGain, kCheckDigitalFilter};
    return {kCheckConditioning, kCheckLowPass, kCheckUnityGain};
}

std::map<int, bool> CSensorBlock::GetCheckStates()
{
    return {{kCheckConditioning, m_fields.conditioning},
            {kCheckLowPass, m_fields.lowPass},
            {kCheckUnityGain, m_fields.unityGain},
            {kCheckDigitalFilter, m_fields.digitalFilter}};
}

std::vector<int> CSensorBlock::GetCurveIds() { return {m_profile.curveId}; }

CSensorBlock::Complex CSensorBlock::EvaluateCurve(int id, Complex s)
{
    // An id that is not this block's curve gives a zero response instead of an error.
    return id == m_profile.curveId ? Evaluate(s) : Complex(0.0);
}

// --- Texts -----------------------------------------------------------------------------------------

CString CSensorBlock::ReportText()
{
    const bool digital = IsDigitalDesign();
    CString r = CString("\r\n") + m_profile.title + "\r\n" + kDashes + "\r\n" + m_profile.transducer + "\r\n\r\n";
    if (digital) {
        r += CString("\tSampling Technique:\t") + (m_fields.sampling == kOversampling ? "Oversampling" : "Synchronized") +
             "\r\n";
        r += ReportTechniqueLines();
        static const char* const kFilters[] = {"First order", "Second order", "Moving average"};
        const int t = m_fields.filterType;
        // The type is checked against the table's three names before it is used as an index;
        // outside 0 to 2 the line is written with an empty name.
        r += CString("\tDigital Filter:\t\t") +
             (m_fields.digitalFilter ? (t >= 0 && t <= 2 ? kFilters[t] : "") : "None") + "\r\n";
    }
    r += CString("\tSignal Conditioning:\t") + YesNo(m_fields.conditioning) + "\r\n";
    r += CString("\tLowpass Filter:\t\t") + YesNo(m_fields.lowPass) + "\r\n";
    r += CString("\tUnity Gain Feedback:\t") + YesNo(m_fields.unityGain) + "\r\n";
    r += Line(m_profile.gainLine, m_fields.Kt);
    r += Line(m_profile.bandLine, m_fields.Ft);
    r += ReportOwnValueLines();
    if (m_fields.conditioning) {
        r += Line("\tKsc: Gain\t\t= ", m_fields.Ksc);
        r += Line("\tFsc: Bandwidth (Hz)\t= ", m_fields.Fsc);
    }
    if (m_fields.lowPass) {
        r += Line("\tKlpf: Gain\t\t= ", m_fields.Klpf);
        r += Line("\tFlpf: Cut-off freq (Hz)\t= ", m_fields.Flpf);
        r += Line("\tDlpf: Damping\t\t= ", m_fields.Dlpf);
    }
    if (digital) {
        r += Line("\tVmin (V)\t\t= ", m_fields.Vmin);
        r += Line("\tVmax (V)\t\t= ", m_fields.Vmax);
        r += Line("\tNbits\t\t\t= ", m_fields.Nbits);
        // These conditions repeat those of VisibleRows, so the report prints the values the user
        // could edit; a change to one needs the same change in the other.
        if (m_fields.digitalFilter && m_fields.filterType != SensorChain::kFIRMovingAverage) {
            r += Line("\tKdf: Gain\t\t= ", m_fields.Kdf);
            r += Line("\tFdf: Cut-off freq. (Hz)\t= ", m_fields.Fdf);
            if (m_fields.filterType == SensorChain::kIIRSecondOrder)
                r += Line("\tDdf: Damping\t\t= ", m_fields.Ddf);
        }
        if (m_fields.sampling == kOversampling)
            r += Line("\tNs: Number of samples\t= ", m_fields.Ns);
    }
    return r;
}

CString CSensorBlock::GetReportDetails()
{
    // The inverse gain is the only detail given here, and it is calculated from the chain, not
    // stored, so without unity gain the whole section is dropped, heading included.
    if (!m_fields.unityGain)
        return CString();
    return CString("\r\n") + m_profile.title + "\r\n" + kDashes + "\r\n\r\n" +
           Line("\tInverse gain\t= ", GetChain().InverseGain());
}

// The names in the code are numbered by stage and do not follow the field names: Ksc_ takes the
// transducer gain Kt, Ksc2_ the conditioning gain Ksc and Ksc3_ the low-pass gain Klpf. Stages
// that are off are left out, and the sampling and digital filter values are not written.
CString CSensorBlock::CCodeText()
{
    const CString sfx = m_profile.suffix;
    CString r = CString("// ") + m_profile.title + "\r\n";
    r += CodeLine("Ksc_" + sfx + " = ", m_fields.Kt);
    r += CodeLine("Fsc_" + sfx + " = ", m_fields.Ft);
    if (m_fields.unityGain)
        r += CodeLine("Kinv_" + sfx + " = ", GetChain().InverseGain());
    if (m_fields.conditioning) {
        r += CodeLine("Ksc2_" + sfx + " = ", m_fields.Ksc);
        r += CodeLine("Fsc2_" + sfx + " = ", m_fields.Fsc);
    }
    if (m_fields.lowPass) {
        r += CodeLine("Ksc3_" + sfx + " = ", m_fields.Klpf);
        r += CodeLine("Fsc3_" + sfx + " = ", m_fields.Flpf);
        r += CodeLine("damp_" + sfx + " = ", m_fields.Dlpf);
    }
    return r + "\r\n";
}

// Unlike CCodeText, this writes the values of every analog stage even when it is off, and the 0 or
// 1 flags at the end tell the script which stages count. Band limits go out in rad/s under W
// names: an Ft of 100000 Hz becomes 6.283185e+05.
CString CSensorBlock::PythonParameters(const char* parameterTitle, const char* configurationTitle)
{
    const char* s = m_profile.suffix;
    CString r = CString("\r\n") + parameterTitle + "\r\n";
    r.AppendFormat("Ksc_%s = %e\r\n", s, m_fields.Kt);
    r.AppendFormat("Wsc_%s = %e\r\n", s, m_fields.Ft * 2.0 * kPi);
    r.AppendFormat("Ksc2_%s = %e\r\n", s, m_fields.Ksc);
    r.AppendFormat("Wsc2_%s = %e\r\n", s, m_fields.Fsc * 2.0 * kPi);
    r.AppendFormat("Ksc3_%s = %e\r\n", s, m_fields.Klpf);
    r.AppendFormat("Wsc3_%s = %e\r\n", s, m_fields.Flpf * 2.0 * kPi);
    r.AppendFormat("damp_%s = %e\r\n", s, m_fields.Dlpf);
    r += CString(configurationTitle) + "\r\n";
    r.AppendFormat("SC_%s = %d\r\n", s, m_fields.conditioning ? 1 : 0);
    r.AppendFormat("LPF_%s = %d\r\n", s, m_fields.lowPass ? 1 : 0);
    r.AppendFormat("Unity_%s = %d\r\n", s, m_fields.unityGain ? 1 : 0);
    return r + "\r\n";
}

// --- Record ----------------------------------------------------------------------------------------

void CSensorBlock::SerializeFlags(CArchive& ar)
{
    // The order of the flags is the record's layout, so both branches must list them alike; a swap
    // in one would load a flag into the wrong option.
    if (ar.IsStoring()) {
        ar << m_fields.conditioning << m_fields.lowPass << m_fields.unityGain << m_fields.digitalFilter;
    } else {
        ar >> m_fields.conditioning >> m_fields.lowPass >> m_fields.unityGain >> m_fields.digitalFilter;
    }
}

void CSensorBlock::SerializeValuesAfterFt(CArchive& ar)
{
    // One list serves both directions, so storing and loading cannot fall out of step. Its order
    // is the record's layout: inserting or moving an entry would make existing records load into
    // the wrong fields. Kt, Ft, the sampling technique and the filter type are not handled here.
    double* values[] = {&m_fields.Ksc, &m_fields.Fsc, &m_fields.Klpf, &m_fields.Flpf, &m_fields.Dlpf, &m_fields.Vmin,
                        &m_fields.Vmax, &m_fields.Nbits, &m_fields.Kdf, &m_fields.Fdf, &m_fields.Ddf, &m_fields.Ns};
    // Loading writes the fields directly and sends no event.
    for (double* v : values) {
        if (ar.IsStoring())
            ar << *v;
        else
            ar >> *v;
    }
}
