// Feeds arbitrary text to Compilar as an equation program (and to the other readers of program
// text): every input must end with a result or a failure message, never a crash, a hang or a
// write outside an array.
#include "libs/nimbrel/ExternalTs.h"
#include "libs/nimbrel/Nimbrel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // The first byte picks the external sampling-period switch and the frequency.
    const std::uint8_t selector = size > 0 ? data[0] : 0;
    nimbrel::SetExternalTsSwitchForTesting((selector & 1) != 0);
    const double frequencies[] = {10.0, 0.0, 1.0, 1e3, 123.456, 1e9, -5.0, 1e-300};
    const double f = frequencies[(selector >> 1) % 8];
    const CString program(std::string(reinterpret_cast<const char*>(data), size));

    double re = 0, im = 0;
    std::complex<double> value;
    CString message;
    int line = 0;
    const int ok = Compilar(program, f, &re, &im, &value, &message, &line);
    if (!ok && message.IsEmpty()) __builtin_trap(); // a failure always says why

    IsEquationOnZ(program);
    IsEquationOnTs(program);

    std::vector<CString> names;
    std::vector<double> values;
    GetInputParameters(program, names, values);

    // Fewer slots than return lines on purpose: the rest must be refused, not written past the end.
    const int n = getNumReturns(program);
    const int slots = n > 0 ? (selector & 4 ? n : n - 1) : 0;
    std::vector<CString> returns(static_cast<size_t>(slots)), codes(static_cast<size_t>(slots));
    LoadFunctionCodes(program, slots, returns.data(), codes.data(), nullptr, nullptr);

    double number = 0;
    ElectToNumb(program, number);
    NumbToElect(re, (selector & 8) != 0);
    NumbToElect3Digits(im);
    DeleteSpacesAndTabs(program);
    return 0;
}
