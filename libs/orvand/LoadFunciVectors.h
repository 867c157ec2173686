#pragma once
// Loading a curve held as two vectors into a graph series: the graph windows, the design
// document's panels and the equation editor all hand their curves to Orvand this way.
#include <vector>

class CFunci;

// Loads the points (x[i], y[i]) for every i below the length of the shorter vector into the
// series. A null series or an empty vector changes nothing.
void LoadFunciVectors(CFunci* series, const std::vector<double>& x, const std::vector<double>& y);
