/*
 * Presents six differently typed device lists through one interface of names, column texts and row
 * numbers. A class template does the work, using a traits table per record type; ViewOf picks the
 * instantiation from the list's type. Columns count in the order shown and are translated to field
 * indexes before a record is touched. Typed texts should pass CheckTypedDevice before Append or
 * Write, because the writing path converts whatever it gets and reports nothing. Changes go
 * straight into the caller's list.
 */
#include "libs/zurorezor/KindList.h"

#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/CLocale.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace zuro {

namespace {

// Indexed by kind number, so the rows must stand in the order of the kind constants. A kind added
// without a row here would get null pointers for its words.
constexpr KindWords kWords[kKindCount] = {
    {"Conductors", "Conductor", "conductor", "conductors"},
    {"Capacitors", "Capacitor", "capacitor", "capacitors"},
    {"Diodes", "Diode", "diode", "diodes"},
    {"Mosfets", "Mosfet", "mosfet", "mosfets"},
    {"Core geometries", "Core geometry", "core geometry", "core geometries"},
    {"Core materials", "Core material", "core material", "core materials"},
};

// Fields that datasheets often leave out and the selector reads -1 in as "not given": every
// value of a diode, and all but the ratings of a MOSFET (by which it is sorted and identified).
// Capacitors, conductors and magnetics have no such value: each of theirs must be typed.
template <class Rec>
bool mayBeNotGiven(size_t field)
{
    if constexpr (std::is_same_v<Rec, CDiode>) return true;
    // The index is the position in the record's own field table, not the shown column, so
    // inserting or moving a MOSFET field means revisiting this bound.
    if constexpr (std::is_same_v<Rec, CMosfet>) return field <= 8; // Rds_on .. Vdd
    return false;
}

// Kept in the stored value as it is, without unit scaling. Comparing with == is exact because -1
// has an exact double representation.
constexpr double kNotGiven = -1;

// A typed value box holds nothing but blanks.
bool blank(const CString& text) { return text.str().find_first_not_of(" \t") == std::string::npos; }

// A typed value in the shown unit to the stored one. A plain decimal number is rescaled as text,
// so that "0.511" mm is stored as the double nearest to 0.000511 m, as the text tables store it;
// a number with an engineering suffix ("470u") is read as the rest of the program reads it.
template <class Rec>
double fromTyped(const CString& text, size_t k)
{
    // The plain reading is tried first, so a number without a suffix never takes the binary
    // scaling path below.
    double value = 0;
    if (dv::ParseWholeReal(text.c_str(), value)) return FromShownText<Rec>(text.c_str(), k);
    // The minus sign undoes the scaling used for display: in a column with shownPow10 3, "470u" is
    // read as 0.00047 and stored as 4.7e-7.
    if (ElectToNumb(text, value)) return ScaleByPow10(value, -DeviceTraits<Rec>::fields[k].shownPow10);
    return FromShownText<Rec>(text.c_str(), k);
}

// The record type fixes kind, fields and shown order at compile time. Column arguments are used as
// indexes without a range check, so callers must keep them from 0 to ValueCount() - 1.
template <class List>
class View final : public KindList {
public:
    using Rec = typename List::Record;
    using Traits = DeviceTraits<Rec>;
    explicit View(List& list) : m_list(list) {}

    int Kind() const override { return Traits::kind; }
    int Count() const override { return m_list.GetCount(); }
    int ValueCount() const override { return static_cast<int>(kFieldCount<Rec>); }
    const char* ValueName(int c) const override { return field(c).name; }
    const char* ValueDescription(int c) const override { return field(c).description; }
    const dv::ValueRange& ValueRange(int c) const override { return field(c).range; }
    CString Name(int i) const override { return m_list.Get(i)->Name; }
    // The name takes cell 0, so value column c is found in cell c + 1, the numbering CompareCells
    // also expects. The row must exist, as its record is dereferenced at once.
    std::vector<CString> Cells(int i) const override
    {
        const Rec& r = *m_list.Get(i);
        std::vector<CString> cells;
        cells.reserve(Traits::shownOrder.size() + 1);
        cells.push_back(r.Name);
        for (int f : Traits::shownOrder) {
            const size_t k = static_cast<size_t>(f);
            cells.push_back(notGiven(r, k) ? CString(" ") : dv::FormatG(ToShown(r, k)));
        }
        return cells;
    }
    // Entry c is value column c, with no name in front: the same layout that fill() takes back
    // when the edited texts are written.
    std::vector<CString> ValueTexts(int i) const override
    {
        const Rec& r = *m_list.Get(i);
        std::vector<CString> texts;
        texts.reserve(Traits::shownOrder.size());
        for (int f : Traits::shownOrder) {
            const size_t k = static_cast<size_t>(f);
            texts.push_back(notGiven(r, k) ? CString() : dv::FormatG(ToShown(r, k)));
        }
        return texts;
    }
    bool MayBeNotGiven(int c) const override
    {
        return mayBeNotGiven<Rec>(static_cast<size_t>(Traits::shownOrder[static_cast<size_t>(c)]));
    }
    void Append(const CString& name, const std::vector<CString>& values) override
    {
        Rec r;
        fill(r, name, values);
        m_list.Add(&r);
    }
    void Write(int i, const CString& name, const std::vector<CString>& values) override
    {
        // A row for which Get() returns null is left alone without any report.
        if (Rec* r = m_list.Get(i)) fill(*r, name, values);
    }
    void Filter(const std::vector<bool>& keep) override
    {
        // Rows past the end of `keep` count as not kept: five rows with {true, false, true} leave
        // rows 0 and 2, which then become rows 0 and 1.
        List kept;
        for (int i = 0; i < m_list.GetCount(); ++i)
            if (static_cast<size_t>(i) < keep.size() && keep[static_cast<size_t>(i)]) kept.Add(m_list.Get(i));
        // Assigning into the referenced list keeps this view and the caller on the same object.
        // Row numbers obtained earlier may no longer fit.
        m_list = kept;
    }
    void Clear() override { m_list.ResetContent(); }
    ImportResult Import(const CTablacs& table) override { return ImportTable(m_list, table); }
    CString Export() const override { return ExportText(m_list); }

private:
    // Tests the stored value, before ToShown could scale the marker into some other number.
    static bool notGiven(const Rec& r, size_t k) { return mayBeNotGiven<Rec>(k) && Value(r, k) == kNotGiven; }
    // Two lookups: shown position to field index, then index to field. If shownOrder began with 3,
    // column 0 would be fields[3].
    static const Field<Rec>& field(int c) { return Traits::fields[static_cast<size_t>(Traits::shownOrder[static_cast<size_t>(c)])]; }
    // Overwrites the name and every value column, whether the record is new or existing. Texts
    // missing at the end of `values` are treated as empty, and surplus ones are ignored.
    static void fill(Rec& r, const CString& name, const std::vector<CString>& values)
    {
        r.Name = name;
        for (size_t c = 0; c < kFieldCount<Rec>; ++c) {
            const size_t k = static_cast<size_t>(Traits::shownOrder[c]);
            const CString text = c < values.size() ? values[c] : CString();
            Value(r, k) = mayBeNotGiven<Rec>(k) && blank(text) ? kNotGiven : fromTyped<Rec>(text, k);
        }
    }
    List& m_list;
};

} // namespace

namespace {
// Needs only the traits, so columns can be described without a list at hand, in the same order as
// a view gives them.
template <class Rec>
std::vector<ShownField> shownFields()
{
    std::vector<ShownField> out;
    for (int f : DeviceTraits<Rec>::shownOrder) {
        const auto& field = DeviceTraits<Rec>::fields[static_cast<size_t>(f)];
        out.push_back({field.name, field.description});
    }
    return out;
}
} // namespace

// Turns the run-time kind into a record type. A new kind needs a case here; until then it yields
// no columns.
std::vector<ShownField> ShownFields(int kind)
{
    switch (kind) {
    case kConductors: return shownFields<CConductor>();
    case kCapacitors: return shownFields<CCapacitor>();
    case kDiodes: return shownFields<CDiode>();
    case kMosfets: return shownFields<CMosfet>();
    case kCores: return shownFields<CCore>();
    case kMaterials: return shownFields<CFerromag>();
    default: return {};
    }
}

// A kind outside the table, such as -1 or kKindCount, gets the words of row 0, so the returned
// reference is valid for any argument.
const KindWords& WordsOf(int kind) { return kWords[kind >= 0 && kind < kKindCount ? kind : 0]; }

// The caller owns the returned view, while the list stays its owner's.
std::unique_ptr<KindList> ViewOf(CConductorLst& list) { return std::make_unique<View<CConductorLst>>(list); }
std::unique_ptr<KindList> ViewOf(CCapacitorLst& list) { return std::make_unique<View<CCapacitorLst>>(list); }
std::unique_ptr<KindList> ViewOf(CDiodeLst& list) { return std::make_unique<View<CDiodeLst>>(list); }
std::unique_ptr<KindList> ViewOf(CMosfetLst& list) { return std::make_unique<View<CMosfetLst>>(list); }
std::unique_ptr<KindList> ViewOf(CCoreLst& list) { return std::make_unique<View<CCoreLst>>(list); }
std::unique_ptr<KindList> ViewOf(CFerromagLst& list) { return std::make_unique<View<CFerromagLst>>(list); }

TypedDeviceProblem CheckTypedDevice(const KindList& list, const CString& name, const std::vector<CString>& values,
                                    bool newName)
{
    TypedDeviceProblem problem;
    const KindWords& words = WordsOf(list.Kind());
    if (newName) {
        // Done only for an added device, since an edited one would otherwise clash with its own
        // entry in the list.
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Name(i) == name) {
                problem.message = "The name " + name + " was already used.";
                return problem;
            }
        }
    }
    // Both name refusals leave `field` at its initial -1, which points the form at the name row.
    if (name.IsEmpty()) {
        problem.message = CString("Please, define a name for the ") + words.lower;
        return problem;
    }
    for (int c = 0; c < list.ValueCount(); ++c) {
        const CString text = static_cast<size_t>(c) < values.size() ? values[static_cast<size_t>(c)] : CString();
        const bool optional = list.MayBeNotGiven(c);
        // An empty optional column must be passed over before it is read as a number. An empty
        // required one goes on and gets the "Please, define" wording.
        if (blank(text) && optional) continue;
        // Hides the parameter: down to the end of the loop body, `name` is the column's name, not
        // the device's.
        const CString name = list.ValueName(c);
        const dv::ValueRange& range = list.ValueRange(c);
        double value = 0;
        const dv::FieldReading reading = dv::ReadField(text, range, value);
        if (reading == dv::FieldReading::kOk) continue;
        // Datasheet tables write a value they do not give as -1, and so may the user.
        if (optional && reading == dv::FieldReading::kOutOfRange && value == kNotGiven) continue;
        CString reason;
        if (blank(text)) reason = "Please, define " + name + " for the " + words.lower;
        else if (reading == dv::FieldReading::kNotANumber) reason = name + " format isn't correct.\nFix the problem and try again.";
        else reason = name + " is out of range.\nFix the problem and try again.";
        problem.field = c;
        problem.message = dv::RangeRefusal(reason, name, range) + (optional ? ", or empty when not given" : "");
        return problem;
    }
    problem.field = -1;
    return problem;
}

int CompareCells(int column, const CString& a, const CString& b)
{
    if (column == 0) return a.CompareNoCase(b);
    // Comparing as numbers puts "9" before "10", which a text comparison would reverse.
    const double x = dv::CAtof(a), y = dv::CAtof(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace zuro
