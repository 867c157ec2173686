#pragma once
// Loading a curve held as two vectors into a graph series: the graph windows, the design
// document's panels and the equation editor all hand their curves to Orvand this way.
#include <vector>

class CFunci;

// Loads the points (x[i], y[i]) for every i below x.size() into the series; y must hold at least
// as many values as x. A null series or an empty x changes nothing; a y shorter than x loads
// nothing either, rather than read past its end.
void LoadFunciVectors(CFunci* series, const std::vector<double>& x, const std::vector<double>& y);
