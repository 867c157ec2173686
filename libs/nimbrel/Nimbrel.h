#pragma once
// Nimbrel: the expression compiler library. Fifteen free functions:
//  - equation programs: a few lines that assign named values and a last line "return <expression>"
//    evaluated over complex numbers at one frequency, in s or in z (Compilar and its helpers);
//  - the engineering notation of every number the program shows or reads (NumbToElect,
//    NumbToElect3Digits, NumbToElectUnit, NumbToElectForFiles, ElectToNumb).
// Between calls the library keeps the external sampling period and its switch, and, in each thread,
// the parsed form of the last few program texts evaluated there: a program seen again (byte for
// byte, under the same switch) is evaluated without being parsed again, with the same values,
// messages and line numbers as a fresh parse.
#include "platform/base/String.h"

#include <complex>
#include <vector>

#if defined(NIMBREL_BUILDING)
#define NIMBREL_API __attribute__((visibility("default")))
#else
#define NIMBREL_API
#endif

// Compiles the program and evaluates it at frequency f (Hz; s = j·2π·f). Returns 1 on success:
// *real, *imag and *result receive the value and *message the cleaned program (each line followed
// by CR LF); *line is left alone. Returns 0 on failure: *message receives the error text and *line
// the 1-based number of the failing line among the cleaned lines (not written for an empty
// program); the result outputs keep their values. Null output pointers are skipped.
NIMBREL_API int Compilar(CString program, double f, double* real, double* imag,
                         std::complex<double>* result, CString* message, int* line);

// Compilar at each of the n frequencies in order, writing results[k] for frequencies[k]; the
// program is parsed once. Returns the number of frequencies evaluated: n on success, with *message
// the cleaned program; less than n when the evaluation fails at frequencies[returned value], with
// *message and *line as Compilar writes them there (later results are not written). 0 and nothing
// written for n <= 0 or null arrays. Null message and line pointers are skipped.
NIMBREL_API int CompilarSweep(CString program, const double* frequencies, int n, std::complex<double>* results,
                              CString* message, int* line);

// 1 when the program compiles at the 10 Hz probe and looks up z during the run, else 0.
NIMBREL_API int IsEquationOnZ(CString program);
// 1 when the program compiles at the 10 Hz probe and reads the external sampling period "Ts"
// during the run (possible only while the external switch is on), else 0.
NIMBREL_API int IsEquationOnTs(CString program);

// The sampling period that programs see as "Ts" while the external switch is on (initially 1e-5 s).
NIMBREL_API void SetTsToNimbrel(double ts);
// Turns the external sampling period on for the rest of the process: "Ts" becomes a predefined,
// reserved name and z is computed from the external period.
NIMBREL_API void UseTsExternalToNimbrel();

// The parameter lines (name = number) of a program, in order. True when at least one was found.
NIMBREL_API bool GetInputParameters(CString program, std::vector<CString>& names, std::vector<double>& values);

// Splits a program with several return lines into single-output programs: codes[k] receives every
// other line that stands before the (k+1)-th return line, then that return line (each followed by
// CR LF); returns[k] the expression of that return line. n is the number of slots of both arrays.
// False for an empty program, for "\r\n", and when the program has more return lines than slots
// (the slots that exist are filled). The last two arguments are not used.
NIMBREL_API bool LoadFunctionCodes(CString program, int n, CString* returns, CString* codes,
                                   CString* unused1 = nullptr, int* unused2 = nullptr);

// The number of lines whose first six characters are "return", exactly as typed.
NIMBREL_API int getNumReturns(CString program);

// The text with every blank and tab removed.
NIMBREL_API CString DeleteSpacesAndTabs(CString text);

// The value in engineering notation with up to three decimals and one SI prefix letter
// (p n u m k M G); one blank before the letter when `blank` is true. The mantissa is rounded
// before the letter is chosen, so a person reads one spelling of a value: 999999.9996 is "1M"
// (not "1000k"), 0.9999996 is "1", and a value that rounds to 0 in pico is "0". From 1e12 on
// (and for a value that rounds up to it) the unscaled value is written with "%.3e". Every number
// shown in a window, a message or a report goes through it.
NIMBREL_API CString NumbToElect(double value, bool blank = false);
// The value with three significant digits, then one blank and the prefix letter (possibly none),
// ready for a unit symbol: "12.3 ", "4.7 u"; rounded before the letter is chosen as NumbToElect.
NIMBREL_API CString NumbToElect3Digits(double value);
// NumbToElect as the files read by other programs (the circuit simulator's parameter file, the
// C code of the three-phase blocks) have always carried it: the letter chosen from the value
// before rounding, so a value just below a bound keeps its row ("1000 k", "1000m"). Those files
// keep their bytes from one version to the next.
NIMBREL_API CString NumbToElectForFiles(double value, bool blank = false);
// NumbToElect with a unit as a message or a report writes it: a blank after the number, then the
// letter and the unit together ("10 kHz", "4.7 uF", "100 V", "2.5 s"). An empty unit gives
// NumbToElect(value, true).
NIMBREL_API CString NumbToElectUnit(double value, const char* unit);
// Reads a decimal number with at most one suffix p n u m k K M G. True when the whole text is such
// a number with a finite value; value receives it in base units. A suffix alone ("k") is refused
// with the value 0 (a text of blanks only still reads as 0).
NIMBREL_API bool ElectToNumb(CString text, double& value);
