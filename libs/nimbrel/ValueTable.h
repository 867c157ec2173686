#pragma once
// ValueTable: named complex values in insertion order. The compiler keeps two: the variables of a
// program (with the predefined names) and the auxiliary values of the expression being reduced.
#include <complex>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <cstdint>
#include <vector>

namespace nimbrel {

class ValueTable {
public:
    int Count() const { return static_cast<int>(m_names.size()); }
    const std::string& Name(int i) const { return m_names[static_cast<size_t>(i)]; }
    std::complex<double>& Value(int i) { return m_values[static_cast<size_t>(i)]; }
    const std::complex<double>& Value(int i) const { return m_values[static_cast<size_t>(i)]; }

    // Replaces the value of the entry with that exact (case-sensitive) name, or appends an entry.
    void Set(std::string_view name, std::complex<double> value);
    // Appends an entry named "var_aux_vq_%03d" after its index counting from 0
    // («var_aux_vq_000», ...; from index 1000 on the number simply has more digits). Returns the index.
    int AddAuxiliary(std::complex<double> value);
    // The index of the entry with exactly that name, or -1.
    int Find(std::string_view name) const;
    // The name of the last entry, or "" when the table is empty.
    std::string LastName() const;
    // The length of the longest name: no longer text can name an entry.
    size_t MaxNameLength() const { return m_maxNameLength; }
    void Clear();

    // The name AddAuxiliary gives to entry i.
    static std::string AuxiliaryName(int i);

private:
    int FindAuxiliary(std::string_view name) const;
    void NoteLength(size_t length);
    bool HasLength(size_t length) const;

    std::vector<std::string> m_names;
    std::vector<std::complex<double>> m_values;
    // Filled once the table outgrows a short linear search (programs with many variables).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_index;
    size_t m_maxNameLength = 0;
    // The lengths of the names (bit n for length n below 64, the set above): a text of a length
    // no name has is refused without hashing or comparing it.
    std::uint64_t m_shortLengths = 0;
    std::unordered_set<size_t> m_longLengths;
    // Every entry came from AddAuxiliary, so a name can be recognised by its form alone.
    bool m_onlyAuxiliaries = true;
};

} // namespace nimbrel
