#pragma once
// The evaluation entry points computed from a fresh parse of the text, never from a kept one: the
// reference that the tests and the fuzz target hold the kept programs to.
#include "libs/nimbrel/Nimbrel.h"

namespace nimbrel {

NIMBREL_API int CompilarFresh(CString program, double f, double* real, double* imag, std::complex<double>* result,
                              CString* message, int* line);
NIMBREL_API int IsEquationOnZFresh(CString program);
NIMBREL_API int IsEquationOnTsFresh(CString program);

} // namespace nimbrel
