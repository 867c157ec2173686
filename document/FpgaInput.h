#pragma once
// What the document hands the FPGA link's two dialogs and takes back from them: the compensator
// a control board is sent, the serial port, and the amplitude of a reference step.
#include "platform/base/String.h"

#include <array>

namespace fpga {

// The compensator the export dialog sends: its type, b0..b3 then a0..a3 (PI and PID digital
// keep theirs in b1..b3 and a1..a3, with b0 = a0 = 0), the sampling frequency and the output
// voltage.
struct Compensator {
    bool operator==(const Compensator&) const = default;
    int type = 0;
    std::array<double, 8> coefficients{};
    double samplingFrequency = 0.0;
    double outputVoltage = 0.0;
};

// What the document gives the export dialog and gets back (the port, unless it was cancelled).
struct ExportInput {
    CString port;
    Compensator compensator;
};

// What the step dialog is given and gives back whatever its end: the port and the amplitude in
// percent (-10..10).
struct StepInput {
    CString port;
    int amplitude = 1;
};

} // namespace fpga
