#pragma once
// The FPGA link's values as plain code: the frames a control board on a serial port is sent (the
// compensator's coefficients, the test excitations, stop, a reference step), the checks of the
// typed fields, the coefficient text the export dialog shows, and the one way every frame goes
// out (open, 115200 8N1 without flow control, write, close).
//
// A frame is lines of ASCII each ended by a line feed; the first line is a single command byte.
#include "document/FpgaInput.h"
#include "platform/base/String.h"

namespace fpga {

// The command bytes.
enum : unsigned char {
    kCoefficientsOther = 0xA0, // a Type 3 (the only other type with coefficients)
    kCoefficientsPi = 0xA1,    // PI digital
    kCoefficientsPid = 0xA2,   // PID digital
    kStopControl = 0xC1,
    kReferenceStep = 0xC3,
    kInputVoltageStep = 0xC4,
    kInputVoltagePulses = 0xC5,
    kOutputCurrentStep = 0xC6,
    kOutputCurrentPulses = 0xC7,
};

// The excitations in the order of the export dialog's radio buttons.
enum Excitation {
    kSendCoefficients = 0,
    kSendReferenceStep = 1,
    kSendInputVoltageStep = 2,
    kSendInputVoltagePulses = 3,
    kSendOutputCurrentStep = 4,
    kSendOutputCurrentPulses = 5,
};

// The texts of the export dialog's four fields.
struct Fields {
    CString step = "5";
    CString duty = "50";
    CString period = "10";
    CString pulses = "4";
};

// Whether the board takes the type's coefficients: Type 3, PI digital, PID digital.
bool HasCoefficients(int compensatorType);

// The number a field's text starts with (after blanks), 0 when it starts with none: "12ms" is 12.
double LeadingNumber(const CString& text);

// The frame of an excitation, or an empty text after the message of the first check that
// failed (a plain OK box): a value out of range, or a text that could not go on one line of a
// frame as typed (a line feed or any byte outside printable ASCII).
CString MakeFrame(const Compensator& compensator, int excitation, const Fields& fields);
CString StopFrame();
// The step dialog's reference step: 5·(amplitude + 10), so 0..100 with 50 for no step.
CString StepFrame(int amplitude);

// The coefficient box's text, lines ended by CR LF.
CString CoefficientsText(const Compensator& compensator);

enum class SendResult {
    Sent,
    PortFailed,  // the port could not be opened or set up; the serial wrapper told the user
    WriteFailed, // "Data could not be successfully sent" was shown
};
// Opens the port, sets it up, writes the frame and closes the port. After a full write shows
// `sentMessage` (plain OK box).
SendResult SendFrame(const CString& port, const CString& frame, const char* sentMessage);

inline constexpr const char* kDataSent = "Data was successfully sent";
inline constexpr const char* kStepSent = "Step amplitud was successfully sent";
inline constexpr const char* kDataNotSent = "Data could not be successfully sent";

} // namespace fpga
