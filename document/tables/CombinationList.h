#pragma once
// The tree of allowed element combinations that each combination table keeps: every level but the
// last is an ordered list of (type id, allowed next level) pairs, the last a plain ordered list of
// type ids. A path from the first level to the last is one allowed combination; the order of
// every list is the order in which the data-input dialogs offer the choices.
#include <span>
#include <vector>

namespace combination {

template <int Depth>
struct Level;

// The last level: type ids alone.
template <>
struct Level<1> {
    using List = std::vector<int>;
};

template <int Depth>
struct Level {
    struct Entry {
        int id;
        typename Level<Depth - 1>::List next;
    };
    using List = std::vector<Entry>;
};

template <int Depth>
using List = typename Level<Depth>::List;

// The ids of a level: the first-level list followed down by each key in turn (the first entry
// whose id equals the key). A key missing from its list gives an empty answer for every level
// below it; there is no wildcard and no default entry.
template <int Depth>
std::vector<int> Query(const List<Depth>& list, std::span<const int> keys)
{
    if (keys.empty()) {
        if constexpr (Depth == 1) {
            return list;
        } else {
            std::vector<int> ids;
            ids.reserve(list.size());
            for (const auto& entry : list) ids.push_back(entry.id);
            return ids;
        }
    }
    if constexpr (Depth == 1) {
        return {}; // more keys than levels
    } else {
        for (const auto& entry : list) {
            if (entry.id == keys.front()) return Query<Depth - 1>(entry.next, keys.subspan(1));
        }
        return {};
    }
}

// The number of complete paths from this level to the last.
template <int Depth>
long CountPaths(const List<Depth>& list)
{
    if constexpr (Depth == 1) {
        return static_cast<long>(list.size());
    } else {
        long n = 0;
        for (const auto& entry : list) n += CountPaths<Depth - 1>(entry.next);
        return n;
    }
}

} // namespace combination
