#pragma once
// Roots of a polynomial by Laguerre's method with deflation, optionally polished against the
// undeflated polynomial, sorted by increasing modulus.
#include <complex>

// c[0..n] are the coefficients, c[k] that of x^k. Writes the n roots and the largest last step of
// the root searches (of the polishing runs when polish is not 0; 0 for a degree below 1).
// 1 on success; 0 when a search fails (roots found before it stay, later ones are 0).
int rootsPolinomio(int n, const double* c, std::complex<double>* roots, int polish, double* maxStep);
int rootsPolinomio(int n, const std::complex<double>* c, std::complex<double>* roots, int polish, double* maxStep);
