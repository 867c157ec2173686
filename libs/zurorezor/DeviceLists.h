#pragma once
// The six device lists: one counted array of records each, addressed by a 0-based index. Indices
// never move: an add appends at the end, so a record keeps its index for the list's life. A pointer
// to a record stays valid until the list next changes size or is reloaded. The array grows
// geometrically, so a list filled one record at a time copies each record a bounded number of times.
//
// The set operation is the one place values are checked: no negative value (a diode's or a MOSFET's
// -1, "not given", excepted), no infinity or NaN (a text table may hold "inf"), and a conductor's
// strand no wider than its wire.
#include "libs/zurorezor/Devices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace zuro {

template <class Rec>
class ZURO_API DeviceList : public CObject {
public:
    DeviceList() = default;
    DeviceList(const DeviceList& other) : CObject() { *this = other; }
    DeviceList& operator=(const DeviceList& other)
    {
        if (this == &other) return *this;
        ResetContent();
        reserve(other.m_count);
        for (int i = 0; i < other.m_count; ++i) m_records[i] = other.m_records[i];
        m_count = other.m_count;
        return *this;
    }
    ~DeviceList() override = default;

    int GetCount() const { return m_count; }

    void Add(const Rec* record)
    {
        if (m_count == m_capacity) reserve(m_count < 8 ? 8 : m_count * 2);
        m_records[m_count] = *record;
        ++m_count;
    }
    // The name, then the values in member order.
    template <class... V>
    void AddValues(CString name, V... values)
    {
        static_assert(sizeof...(V) == kFieldCount<Rec>, "one value per field");
        Rec r;
        r.Name = std::move(name);
        size_t i = 0;
        ((Value(r, i++) = static_cast<double>(values)), ...);
        Add(&r);
    }
    // n default records in place of the old ones; nothing happens for n below 1.
    void Alloc(int n)
    {
        if (n < 1) return;
        ResetContent();
        reserve(n);
        m_count = n;
    }
    // The first record of exactly that name, or -1.
    int GetIndex(const CString* name) const
    {
        for (int i = 0; i < m_count; ++i)
            if (m_records[i].Name == *name) return i;
        return -1;
    }
    static bool Acceptable(const Rec& r)
    {
        for (size_t i = 0; i < kFieldCount<Rec>; ++i) {
            const double v = Value(r, i);
            if (!std::isfinite(v)) return false;
            if (v < 0 && !(notGivenAllowed() && v == -1)) return false;
        }
        if constexpr (std::is_same_v<Rec, CConductor>) {
            if (r.D > r.D_ext) return false;
        }
        return true;
    }
    // 1 after copying into record i; 0, unchanged, for a bad index or values refused above.
    int Set(int i, const Rec* record)
    {
        if (i < 0 || i >= m_count || !Acceptable(*record)) return 0;
        m_records[i] = *record;
        return 1;
    }
    Rec* Get(int i) { return i >= 0 && i < m_count ? &m_records[i] : nullptr; }
    const Rec* Get(int i) const { return i >= 0 && i < m_count ? &m_records[i] : nullptr; }
    void ResetContent()
    {
        m_records.reset();
        m_count = 0;
        m_capacity = 0;
    }
    // The count (int32), then every record. When the data end before the count is satisfied, the
    // list keeps the records read whole and the archive exception goes on to the caller.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<std::int32_t>(m_count);
            for (int i = 0; i < m_count; ++i) m_records[i].Serialize(ar);
            return;
        }
        ResetContent();
        std::int32_t n = 0;
        ar >> n;
        if (n <= 0) return;
        // Room for as many records as the bytes left can hold at their smallest (an empty name):
        // a count beyond that gets no allocation, and reading stops at the end of the data.
        constexpr std::uint64_t smallest = 1 + 8 * kFieldCount<Rec>;
        const std::uint64_t fit = ar.BytesLeft() / smallest;
        reserve(static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), fit)));
        for (int i = 0; i < n; ++i) {
            Rec r;
            r.Serialize(ar);
            Add(&r);
        }
    }

private:
    static constexpr bool notGivenAllowed() { return std::is_same_v<Rec, CDiode> || std::is_same_v<Rec, CMosfet>; }
    void reserve(int n)
    {
        if (n <= m_capacity) return;
        auto grown = std::make_unique<Rec[]>(static_cast<size_t>(n));
        for (int i = 0; i < m_count; ++i) grown[i] = std::move(m_records[i]);
        m_records = std::move(grown);
        m_capacity = n;
    }

    int m_count = 0;
    int m_capacity = 0;
    std::unique_ptr<Rec[]> m_records;
};

} // namespace zuro

// The named operations of each list, as the rest of the program calls them.
#define ZURO_LIST_CLASS(List, Rec, Plural)                                                    \
    class ZURO_API List : public zuro::DeviceList<C##Rec> {                                       \
        DECLARE_SERIAL(List)                                                                   \
    public:                                                                                    \
        using Record = C##Rec;                                                                  \
        List() = default;                                                                      \
        List(const List&) = default;                                                           \
        List& operator=(const List&) = default;                                                \
        ~List() override;                                                                      \
        static const CRuntimeClass* GetThisClass() { return StaticRuntimeClass(); }            \
        void Add##Rec(const C##Rec* r) { Add(r); }                                             \
        template <class... V>                                                                  \
        void Add##Rec(CString name, V... values) { AddValues(std::move(name), values...); }    \
        void Alloc##Plural(int n) { Alloc(n); }                                                \
        int Set##Rec(int i, const C##Rec* r) { return Set(i, r); }                             \
        C##Rec* get##Rec##Ptr(int i) { return Get(i); }                                        \
        const C##Rec* get##Rec##Ptr(int i) const { return Get(i); }                            \
    };

ZURO_LIST_CLASS(CConductorLst, Conductor, Conductors)
ZURO_LIST_CLASS(CCapacitorLst, Capacitor, Capacitors)
ZURO_LIST_CLASS(CDiodeLst, Diode, Diodes)
ZURO_LIST_CLASS(CMosfetLst, Mosfet, Mosfets)
ZURO_LIST_CLASS(CCoreLst, Core, Cores)
ZURO_LIST_CLASS(CFerromagLst, Ferromag, Ferromags)
#undef ZURO_LIST_CLASS
