/*
 * Keeps complex values under names, index i of the name and value vectors describing one entry.
 * Set takes arbitrary names, while AddAuxiliary appends numbered ones whose index can be read back
 * from the name itself. Find takes the cheapest route open to it: refusal by length, decoding of
 * an auxiliary name, the hash index of a larger table, or a linear search. Every append must
 * therefore also record the length of its name, or Find would refuse it.
 */
#include "libs/nimbrel/ValueTable.h"


namespace nimbrel {

namespace {

constexpr std::string_view kAuxPrefix = "var_aux_vq_";
// Up to this many entries a linear search is faster than hashing the name.
constexpr size_t kLinearSearchLimit = 12;

} // namespace

// "var_aux_vq_%03d", written out: the evaluator makes one name per rewriting step.
std::string ValueTable::AuxiliaryName(int i)
{
    char digits[16];
    int n = 0;
    unsigned v = static_cast<unsigned>(i);
    // Digits come out lowest first, are padded to three and then copied backwards: 7 gives '7',
    // '0', '0', so the name ends in 007.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n < 3) digits[n++] = '0';
    std::string name(kAuxPrefix);
    while (n > 0) name += digits[--n];
    return name;
}

void ValueTable::NoteLength(size_t length)
{
    // Shifting a 64-bit word by 64 or more is undefined, so longer lengths go to the set.
    if (length < 64)
        m_shortLengths |= std::uint64_t(1) << length;
    else
        m_longLengths.insert(length);
    if (length > m_maxNameLength) m_maxNameLength = length;
}

bool ValueTable::HasLength(size_t length) const
{
    if (length < 64) return (m_shortLengths >> length) & 1;
    return m_longLengths.count(length) != 0;
}

void ValueTable::Set(std::string_view name, std::complex<double> value)
{
    const int i = Find(name);
    if (i >= 0) {
        m_values[static_cast<size_t>(i)] = value;
        return;
    }
    m_onlyAuxiliaries = false;
    m_names.emplace_back(name);
    m_values.push_back(value);
    NoteLength(name.size());
    if (m_names.size() > kLinearSearchLimit) {
        // An empty index may follow many auxiliaries that were never hashed, so every name goes
        // in, not just the new one.
        if (m_index.empty())
            for (size_t k = 0; k < m_names.size(); ++k) m_index.emplace(m_names[k], static_cast<int>(k));
        else
            m_index.emplace(m_names.back(), static_cast<int>(m_names.size() - 1));
    }
}

int ValueTable::AddAuxiliary(std::complex<double> value)
{
    const int i = Count();
    m_names.push_back(AuxiliaryName(i));
    m_values.push_back(value);
    NoteLength(m_names.back().size());
    // While the table holds nothing but auxiliaries, FindAuxiliary answers the lookups and hashing
    // is skipped.
    if (!m_onlyAuxiliaries && m_names.size() > kLinearSearchLimit) {
        if (m_index.empty())
            for (size_t k = 0; k < m_names.size(); ++k) m_index.emplace(m_names[k], static_cast<int>(k));
        else
            m_index.emplace(m_names.back(), i);
    }
    return i;
}

// An auxiliary name is the prefix and the index written with at least three digits: exactly
// three digits for indexes below 1000 (zero-padded), no leading zero above.
int ValueTable::FindAuxiliary(std::string_view name) const
{
    if (name.size() < kAuxPrefix.size() + 3 || name.substr(0, kAuxPrefix.size()) != kAuxPrefix) return -1;
    const std::string_view digits = name.substr(kAuxPrefix.size());
    if (digits.size() > 3 && digits[0] == '0') return -1;
    // Ten digits at most keep the running index below 10^10, well inside a long long.
    if (digits.size() > 10) return -1;
    long long index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index < static_cast<long long>(m_names.size()) ? static_cast<int>(index) : -1;
}

int ValueTable::Find(std::string_view name) const
{
    if (name.size() > m_maxNameLength) return -1;
    if (m_onlyAuxiliaries) return FindAuxiliary(name);
    if (!HasLength(name.size())) return -1;
    if (!m_index.empty()) {
        auto it = m_index.find(name);
        return it == m_index.end() ? -1 : it->second;
    }
    for (size_t k = 0; k < m_names.size(); ++k)
        if (m_names[k] == name) return static_cast<int>(k);
    return -1;
}

std::string ValueTable::LastName() const
{
    return m_names.empty() ? std::string() : m_names.back();
}

void ValueTable::Clear()
{
    m_names.clear();
    m_values.clear();
    m_index.clear();
    m_maxNameLength = 0;
    m_shortLengths = 0;
    m_longLengths.clear();
    // The emptied table can again recognise names by their form, until Set appends one.
    m_onlyAuxiliaries = true;
}

} // namespace nimbrel
