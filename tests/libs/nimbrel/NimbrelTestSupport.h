#pragma once
// Helpers of the Nimbrel tests: one compile with all outputs, and a guard that sets the external
// sampling period and its switch for one test and puts the defaults back.
#include "libs/nimbrel/ExternalTs.h"
#include "libs/nimbrel/Nimbrel.h"

#include <complex>
#include <string>

namespace nimbrel_test {

// Values the outputs hold before the call: a failing compile must leave them alone.
constexpr double kUntouchedPart = -777.0;
constexpr int kUntouchedLine = -5;

struct Outcome {
    int ok = 0;
    double re = kUntouchedPart;
    double im = kUntouchedPart;
    std::complex<double> value{kUntouchedPart, kUntouchedPart};
    std::string message;
    int line = kUntouchedLine;
};

inline Outcome Compile(const std::string& program, double f = 1.0)
{
    Outcome o;
    CString message("untouched");
    o.ok = Compilar(CString(program), f, &o.re, &o.im, &o.value, &message, &o.line);
    o.message = message.str();
    return o;
}

// "ERROR in line: <line>\r\n<message>\r\n", the form of a failure inside one line.
inline std::string LineError(const std::string& line, const std::string& message)
{
    return "ERROR in line: " + line + "\r\n" + message + "\r\n";
}

class ExternalTsGuard {
public:
    explicit ExternalTsGuard(bool on, double ts = 1e-05)
    {
        nimbrel::SetExternalTsSwitchForTesting(on);
        SetTsToNimbrel(ts);
    }
    ~ExternalTsGuard()
    {
        nimbrel::SetExternalTsSwitchForTesting(false);
        SetTsToNimbrel(1e-05);
    }
    ExternalTsGuard(const ExternalTsGuard&) = delete;
    ExternalTsGuard& operator=(const ExternalTsGuard&) = delete;
};

} // namespace nimbrel_test
