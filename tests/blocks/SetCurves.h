#pragma once
// How many curves a graph set holds over all its graphs.
#include "core/GraphicsSetData.h"

namespace blocks_test {

inline int Curves(const CGraphicsSetData& set)
{
    int n = 0;
    for (int g = 0; g < set.getNumGraphics(); ++g) n += set.getNumFunctions(g);
    return n;
}

} // namespace blocks_test
