#include "shell/graphwin/LoadFunciVectors.h"

#include "libs/orvand/Funci.h"

void LoadFunciVectors(CFunci* series, const std::vector<double>& x, const std::vector<double>& y)
{
    if (!series || x.empty() || y.size() < x.size()) return;
    // LoadFunci copies the points, so the vectors' own storage serves directly.
    series->LoadFunci(static_cast<int>(x.size()), x.data(), y.data());
}
