// Feeds arbitrary text to Compilar as an equation program (and to the other readers of program
// text): every input must end with a result or a failure message, never a crash, a hang or a
// write outside an array. Compilar evaluates from the kept parse of the text; a fresh parse must
// give the same bits, message and line at every frequency, and the sweep form the same values.
#include "libs/nimbrel/ExternalTs.h"
#include "libs/nimbrel/FreshParse.h"
#include "libs/nimbrel/Nimbrel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Outputs {
    int ok = 0;
    double re = -777.0, im = -777.0;
    std::complex<double> value{-777.0, -777.0};
    CString message{"untouched"};
    int line = -5;
};

template <class Entry>
Outputs Call(Entry entry, const CString& program, double f)
{
    Outputs o;
    o.ok = entry(program, f, &o.re, &o.im, &o.value, &o.message, &o.line);
    return o;
}

bool Same(const Outputs& a, const Outputs& b)
{
    return a.ok == b.ok && SameBits(a.re, b.re) && SameBits(a.im, b.im) && SameBits(a.value.real(), b.value.real()) &&
           SameBits(a.value.imag(), b.value.imag()) && a.message == b.message && a.line == b.line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // The first byte picks the external sampling-period switch and the frequency.
    const std::uint8_t selector = size > 0 ? data[0] : 0;
    nimbrel::SetExternalTsSwitchForTesting((selector & 1) != 0);
    const double frequencies[] = {10.0, 0.0, 1.0, 1e3, 123.456, 1e9, -5.0, 1e-300, 1e300, -0.0};
    const double f = frequencies[(selector >> 1) % 10];
    const CString program(std::string(reinterpret_cast<const char*>(data), size));

    const Outputs first = Call(Compilar, program, f);
    if (!first.ok && first.message.IsEmpty()) __builtin_trap(); // a failure always says why
    const double re = first.re, im = first.im;

    // The kept parse against a fresh one at every frequency, in the order of the array (the first
    // call above parsed and kept the text); then the sweep form over the same frequencies.
    const int count = static_cast<int>(sizeof frequencies / sizeof frequencies[0]);
    std::vector<Outputs> fresh;
    for (double g : frequencies) {
        fresh.push_back(Call(nimbrel::CompilarFresh, program, g));
        if (!Same(Call(Compilar, program, g), fresh.back())) __builtin_trap();
    }
    std::vector<std::complex<double>> swept(static_cast<size_t>(count));
    CString message("untouched");
    int line = -5;
    const int evaluated = CompilarSweep(program, frequencies, count, swept.data(), &message, &line);
    for (int k = 0; k < evaluated; ++k) {
        const std::complex<double>& v = fresh[static_cast<size_t>(k)].value;
        if (!fresh[static_cast<size_t>(k)].ok || !SameBits(swept[static_cast<size_t>(k)].real(), v.real()) ||
            !SameBits(swept[static_cast<size_t>(k)].imag(), v.imag()))
            __builtin_trap();
    }
    const Outputs& stop = evaluated < count ? fresh[static_cast<size_t>(evaluated)] : fresh.back();
    if ((evaluated < count && stop.ok) || message != stop.message || line != (evaluated < count ? stop.line : -5))
        __builtin_trap();

    if (IsEquationOnZ(program) != nimbrel::IsEquationOnZFresh(program)) __builtin_trap();
    if (IsEquationOnTs(program) != nimbrel::IsEquationOnTsFresh(program)) __builtin_trap();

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
