#pragma once
// The eigenvalues of a small real square matrix: the modes of a linear map stepped once per period
// of a loop that repeats itself (its state after one period as a matrix times its state before).
#include <complex>
#include <vector>

namespace dv {

// The eigenvalues of the n × n matrix a (row by row). Empty when a has no finite value or the
// iteration does not settle.
std::vector<std::complex<double>> Eigenvalues(const std::vector<double>& a, int n);

} // namespace dv
