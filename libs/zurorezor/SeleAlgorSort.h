#pragma once
// The order in which the selector tries devices: ascending by one or more keys, later keys breaking
// ties, devices equal in every key in list order. The keys are computed once per device and held
// by the sort itself.
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace zuro::detail {

template <class List, class... Key>
std::vector<int> SortedIndices(const List& list, Key... key)
{
    const int n = list.GetCount();
    std::vector<std::array<double, sizeof...(Key)>> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = {key(*list.Get(i))...};
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    return order;
}

// The margin of every rating test.
constexpr double kMargin = 1.3;

} // namespace zuro::detail
