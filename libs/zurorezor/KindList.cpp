#include "libs/zurorezor/KindList.h"

#include "platform/base/CLocale.h"

#include <type_traits>

namespace zuro {

namespace {

constexpr KindWords kWords[kKindCount] = {
    {"Conductors", "Conductor", "conductor", "conductors"},
    {"Capacitors", "Capacitor", "capacitor", "capacitors"},
    {"Diodes", "Diode", "diode", "diodes"},
    {"Mosfets", "Mosfet", "mosfet", "mosfets"},
    {"Core geometries", "Core geometry", "core geometry", "core geometries"},
    {"Core materials", "Core material", "core material", "core materials"},
};

// Fields that datasheets often leave out; the list view shows their -1 as a blank.
template <class Rec>
bool mayBeUnknown(size_t field)
{
    if constexpr (std::is_same_v<Rec, CDiode>) return field >= 2; // VFp .. Vrrm
    if constexpr (std::is_same_v<Rec, CMosfet>) return field >= 5 && field <= 8; // Rdriver .. Vdd
    return false;
}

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
    CString Name(int i) const override { return m_list.Get(i)->Name; }
    std::vector<CString> Cells(int i) const override
    {
        const Rec& r = *m_list.Get(i);
        std::vector<CString> cells;
        cells.reserve(Traits::shownOrder.size() + 1);
        cells.push_back(r.Name);
        for (int f : Traits::shownOrder) {
            const size_t k = static_cast<size_t>(f);
            cells.push_back(mayBeUnknown<Rec>(k) && Value(r, k) == -1 ? CString(" ") : dv::FormatG(ToShown(r, k)));
        }
        return cells;
    }
    std::vector<CString> ValueTexts(int i) const override
    {
        const Rec& r = *m_list.Get(i);
        std::vector<CString> texts;
        texts.reserve(Traits::shownOrder.size());
        for (int f : Traits::shownOrder) texts.push_back(dv::FormatG(ToShown(r, static_cast<size_t>(f))));
        return texts;
    }
    void Append(const CString& name, const std::vector<CString>& values) override
    {
        Rec r;
        fill(r, name, values);
        m_list.Add(&r);
    }
    void Write(int i, const CString& name, const std::vector<CString>& values) override
    {
        if (Rec* r = m_list.Get(i)) fill(*r, name, values);
    }
    void Filter(const std::vector<bool>& keep) override
    {
        List kept;
        for (int i = 0; i < m_list.GetCount(); ++i)
            if (static_cast<size_t>(i) < keep.size() && keep[static_cast<size_t>(i)]) kept.Add(m_list.Get(i));
        m_list = kept;
    }
    void Clear() override { m_list.ResetContent(); }
    ImportResult Import(const CTablacs& table) override { return ImportTable(m_list, table); }
    CString Export() const override { return ExportText(m_list); }

private:
    static const Field<Rec>& field(int c) { return Traits::fields[static_cast<size_t>(Traits::shownOrder[static_cast<size_t>(c)])]; }
    static void fill(Rec& r, const CString& name, const std::vector<CString>& values)
    {
        r.Name = name;
        for (size_t c = 0; c < kFieldCount<Rec>; ++c) {
            const size_t k = static_cast<size_t>(Traits::shownOrder[c]);
            Value(r, k) = FromShownText<Rec>(c < values.size() ? values[c].c_str() : "", k);
        }
    }
    List& m_list;
};

} // namespace

namespace {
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

const KindWords& WordsOf(int kind) { return kWords[kind >= 0 && kind < kKindCount ? kind : 0]; }

std::unique_ptr<KindList> ViewOf(CConductorLst& list) { return std::make_unique<View<CConductorLst>>(list); }
std::unique_ptr<KindList> ViewOf(CCapacitorLst& list) { return std::make_unique<View<CCapacitorLst>>(list); }
std::unique_ptr<KindList> ViewOf(CDiodeLst& list) { return std::make_unique<View<CDiodeLst>>(list); }
std::unique_ptr<KindList> ViewOf(CMosfetLst& list) { return std::make_unique<View<CMosfetLst>>(list); }
std::unique_ptr<KindList> ViewOf(CCoreLst& list) { return std::make_unique<View<CCoreLst>>(list); }
std::unique_ptr<KindList> ViewOf(CFerromagLst& list) { return std::make_unique<View<CFerromagLst>>(list); }

int CompareCells(int column, const CString& a, const CString& b)
{
    if (column == 0) return a.CompareNoCase(b);
    const double x = dv::CAtof(a), y = dv::CAtof(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace zuro
