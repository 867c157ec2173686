#pragma once
// What the record's loop caches are keyed on: a loop is the same loop while its values at a few
// probe frequencies are the same to the bit (no change of a plant, an element or a design leaves
// all of them untouched).
#include <array>
#include <cstring>
#include <vector>

namespace loop_cache {

// The probe frequencies (Hz).
constexpr std::array<double, 8> kProbes{0.0173, 2.71, 31.4, 577.0, 8.3e3, 61.7e3, 433.0e3, 3.07e6};

// A converter's loop turns slowly on a log axis but round its resonances, where the path's steps
// are split: an eighth of the analysis grid's points (21 a decade) is enough.
constexpr int kGridStride = 8;

// Keys are compared bit for bit: a value that is not a number is the same key as itself, so a
// loop with such a value is not made again at every look.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace loop_cache
