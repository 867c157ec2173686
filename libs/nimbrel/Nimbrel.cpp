// The exported functions around equation programs, and the process-wide sampling period.
#include "libs/nimbrel/Nimbrel.h"

#include "libs/nimbrel/EngNotation.h"
#include "libs/nimbrel/ExternalTs.h"
#include "libs/nimbrel/FreshParse.h"
#include "libs/nimbrel/KestroCompilerX.h"
#include "libs/nimbrel/KeptProgram.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace nimbrel {

namespace {

// The Ts that programs see while the switch is on, in seconds.
std::atomic<double> g_externalTs{1e-05};
std::atomic<bool> g_externalTsOn{false};

// IsEquationOnZ and IsEquationOnTs compile the program at this frequency, in Hz.
constexpr double kProbeFrequency = 10.0;

constexpr std::string_view kReturn = "return";

bool StartsWithReturn(std::string_view line) { return line.substr(0, kReturn.size()) == kReturn; }

// The programs this thread evaluated last, most recent first, each with the text (compared byte
// for byte) and the external switch it was parsed for. A curve asks for one text at hundreds of
// frequencies, an editor alternates between a few. Each thread keeps its own: a kept program is
// written to as it evaluates, and nothing shared means no lock on the way to a value.
constexpr size_t kKeptPrograms = 4;

struct KeptEntry {
    std::string text;
    bool externalTsOn = false;
    KeptProgram program;
};

thread_local std::array<std::unique_ptr<KeptEntry>, kKeptPrograms> t_kept;

KeptProgram& ProgramFor(const CString& program, bool externalTsOn)
{
    auto& kept = t_kept;
    for (size_t k = 0; k < kKeptPrograms && kept[k]; ++k) {
        if (kept[k]->externalTsOn != externalTsOn || kept[k]->text != program.str()) continue;
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(k),
                    kept.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return kept[0]->program;
    }
    auto entry = std::make_unique<KeptEntry>();
    entry->text = program.str();
    entry->externalTsOn = externalTsOn;
    CKestroCompilerX().Keep(program, externalTsOn, entry->program);
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    kept[0] = std::move(entry);
    return kept[0]->program;
}

// IsEquationOnZ and IsEquationOnTs from a fresh parse: whether the probe run succeeds and looked z
// (or the external Ts) up.
int ProbeFresh(const CString& program, bool z)
{
    CKestroCompilerX compiler;
    double re = 0, im = 0;
    std::complex<double> value;
    CString message;
    int line = 0;
    if (!compiler.Compile(program, kProbeFrequency, &re, &im, &value, &message, &line)) return 0;
    return (z ? compiler.ZComputed() : compiler.TsTaken()) ? 1 : 0;
}

// The same from the kept program.
int Probe(const CString& program, bool z)
{
    KeptProgram& kept = ProgramFor(program, ExternalTsOn());
    Complex value;
    const KeptProgram::Failure* failure = nullptr;
    if (!kept.Evaluate(kProbeFrequency, ExternalTs(), value, failure)) return 0;
    return (z ? kept.ZComputed() : kept.TsTaken()) ? 1 : 0;
}

} // namespace

int CompilarFresh(CString program, double f, double* real, double* imag, std::complex<double>* result,
                  CString* message, int* line)
{
    CKestroCompilerX compiler;
    return compiler.Compile(program, f, real, imag, result, message, line);
}

int IsEquationOnZFresh(CString program) { return ProbeFresh(program, true); }
int IsEquationOnTsFresh(CString program) { return ProbeFresh(program, false); }

double ExternalTs() { return g_externalTs.load(std::memory_order_relaxed); }
bool ExternalTsOn() { return g_externalTsOn.load(std::memory_order_relaxed); }

void SetExternalTsSwitchForTesting(bool on) { g_externalTsOn.store(on, std::memory_order_relaxed); }

} // namespace nimbrel

int Compilar(CString program, double f, double* real, double* imag, std::complex<double>* result, CString* message,
             int* line)
{
    const bool externalTsOn = nimbrel::ExternalTsOn();
    const double ts = nimbrel::ExternalTs();
    return nimbrel::ProgramFor(program, externalTsOn).Compilar(f, ts, real, imag, result, message, line);
}

int CompilarSweep(CString program, const double* frequencies, int n, std::complex<double>* results, CString* message,
                  int* line)
{
    if (n <= 0 || !frequencies || !results) return 0;
    const bool externalTsOn = nimbrel::ExternalTsOn();
    const double ts = nimbrel::ExternalTs();
    nimbrel::KeptProgram& kept = nimbrel::ProgramFor(program, externalTsOn);
    for (int k = 0; k < n; ++k) {
        const nimbrel::KeptProgram::Failure* failure = nullptr;
        if (!kept.Evaluate(frequencies[k], ts, results[k], failure)) {
            nimbrel::KeptProgram::Report(*failure, message, line);
            return k;
        }
    }
    if (message) *message = CString(kept.CleanedProgram());
    return n;
}

int IsEquationOnZ(CString program) { return nimbrel::Probe(program, true); }

int IsEquationOnTs(CString program) { return nimbrel::Probe(program, false); }

void SetTsToNimbrel(double ts)
{
    nimbrel::g_externalTs.store(ts, std::memory_order_relaxed);
}

void UseTsExternalToNimbrel()
{
    nimbrel::g_externalTsOn.store(true, std::memory_order_relaxed);
}

bool GetInputParameters(CString program, std::vector<CString>& names, std::vector<double>& values)
{
    names.clear();
    values.clear();
    const std::string& text = program.str();
    size_t i = 0;
    while (i < text.size()) {
        const size_t b = text.find_first_not_of("\r\n", i);
        if (b == std::string::npos) break;
        size_t e = text.find_first_of("\r\n", b);
        if (e == std::string::npos) e = text.size();
        std::string token = text.substr(b, e - b);
        i = e;
        std::erase(token, ' ');
        std::erase(token, '\t');
        if (token.empty()) continue;
        const size_t eq = token.find('=');
        if (eq == std::string::npos || token.find('=', eq + 1) != std::string::npos || eq + 1 == token.size())
            continue;
        double value = 0.0;
        if (!nimbrel::ReadEngineeringNumber(token.substr(eq + 1), value)) continue;
        names.emplace_back(token.substr(0, eq));
        values.push_back(value);
    }
    return !names.empty();
}

bool LoadFunctionCodes(CString program, int n, CString* returns, CString* codes, CString*, int*)
{
    const std::string& text = program.str();
    if (text.empty() || text == "\r\n") return false;
    if (n < 0) n = 0;
    if (n > 0 && (!returns || !codes)) return false;
    bool fits = true;
    int k = 0;
    nimbrel::ForEachProgramLine(text, [&](const std::string& line) {
        if (nimbrel::StartsWithReturn(line)) {
            // A program with more return lines than slots is outside what the caller prepared:
            // the slots are filled and the rest refused.
            if (k >= n) {
                fits = false;
                return;
            }
            codes[k] += CString(line);
            codes[k] += "\r\n";
            std::string expression = line;
            std::erase(expression, ' ');
            returns[k] = CString(expression.size() > 6 ? expression.substr(6) : std::string());
            ++k;
        } else {
            for (int m = k; m < n; ++m) {
                codes[m] += CString(line);
                codes[m] += "\r\n";
            }
        }
    });
    return fits;
}

int getNumReturns(CString program)
{
    int count = 0;
    nimbrel::ForEachProgramLine(program.str(), [&count](const std::string& line) {
        if (nimbrel::StartsWithReturn(line)) ++count;
    });
    return count;
}

CString DeleteSpacesAndTabs(CString text)
{
    std::erase(text.str(), ' ');
    std::erase(text.str(), '\t');
    return text;
}
