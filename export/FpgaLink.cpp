/*
 * Builds the text frames sent to an FPGA board over a serial port, and a readable listing of the
 * same coefficients. A frame is a command byte on a line of its own, followed by one value per
 * line. MakeFrame checks the typed fields for the chosen excitation and returns either a complete
 * frame or an empty string, which means there is nothing to send. SendFrame then opens the port,
 * writes one frame and closes the port again, so no connection is kept between calls.
 */
#include "export/FpgaLink.h"

#include "export/SerialComu.h"

#include "platform/base/CLocale.h"
#include "platform/base/Services.h"


namespace fpga {

namespace {

constexpr int kPiDigital = 56;
constexpr int kPidDigital = 57;
constexpr int kType3 = 4;

const char* const kCoefficientsRefused =
    "Only the coefficients of Type 3, PI digital and PID digital compensators can be sent to the FPGA.\nNothing was sent.";
const char* const kReferenceRange = "Reference step should be between -10% and +10%.\nModify the value and try again.";
const char* const kInputWidthRange =
    "Input voltage pulse duration should be between 0 and 200 ms.\nModify the value and try again.";
const char* const kOutputWidthRange =
    "Output current pulse duration should be between 0 and 200 ms.\nModify the value and try again.";
const char* const kDutyRange = "Pulse train duty cycle should be between 0 and 100 %.\nModify the value and try again.";
const char* const kPeriodRange = "Pulse train period should be between 5 and 500 ms.\nModify the value and try again.";
const char* const kPulsesRange = "The number of pulses should be between 2 and 20.\nModify the value and try again.";

// The board reads a frame line by line: a typed text goes on its line as typed only when it
// holds printable ASCII alone.
bool FitsOnOneLine(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// A typed text whose leading number lies in [low, high] (a text with no number counts as 0).
bool TextInRange(const CString& text, double low, double high)
{
    // Both ends of the range are accepted. A NaN fails the two comparisons and is refused as well.
    const double v = LeadingNumber(text);
    return FitsOnOneLine(text) && v >= low && v <= high;
}

// Shows the reason and hands back the empty frame, so a check can refuse and leave its function in
// one statement.
CString Refuse(const char* message)
{
    AfxMessageBox(message, MB_OK);
    return CString();
}

void AddLine(CString& frame, const CString& line)
{
    frame += line;
    frame += '\n';
}

CString Command(unsigned char byte)
{
    CString frame;
    frame += static_cast<char>(byte);
    frame += '\n';
    return frame;
}

// Eight significant digits, with trailing zeros dropped: 0.123456789 becomes 0.12345679 and 20000
// stays 20000.
CString Number8(double v)
{
    CString s;
    s.Format("%.8g", v);
    return s;
}

// The values go out in array order, then the sampling frequency, then the output voltage. The type
// decides only the command byte, not which coefficients are sent. MakeFrame lets only Type 3 reach
// the last command.
CString CoefficientFrame(const Compensator& c)
{
    const unsigned char command = c.type == kPiDigital    ? kCoefficientsPi
                                  : c.type == kPidDigital ? kCoefficientsPid
                                                          : kCoefficientsOther;
    CString frame = Command(command);
    for (double v : c.coefficients) AddLine(frame, Number8(v));
    AddLine(frame, Number8(c.samplingFrequency));
    AddLine(frame, Number8(c.outputVoltage));
    return frame;
}

CString WidthFrame(unsigned char command, const CString& width, const char* refusal)
{
    if (!TextInRange(width, 0, 200)) return Refuse(refusal);
    CString frame = Command(command);
    AddLine(frame, width);
    return frame;
}

// The checks run in field order and stop at the first failure, so the user sees one message at a
// time and no partial frame is returned.
CString PulseTrainFrame(unsigned char command, const Fields& f)
{
    if (!TextInRange(f.duty, 0, 100)) return Refuse(kDutyRange);
    if (!TextInRange(f.period, 5, 500)) return Refuse(kPeriodRange);
    // Unlike duty and period, the count is sent as the parsed number, not as typed, so "5 pulses"
    // goes out as 5 and needs no character check. Text without a number parses as 0 and is
    // refused. The range test comes before the cast to int, which therefore loses nothing.
    const long pulses = dv::CStrtol(f.pulses.c_str(), nullptr, 10);
    if (pulses < 2 || pulses > 20) return Refuse(kPulsesRange);
    CString frame = Command(command);
    AddLine(frame, f.duty);
    AddLine(frame, f.period);
    CString count;
    count.Format("%d", static_cast<int>(pulses));
    AddLine(frame, count);
    return frame;
}

} // namespace

bool HasCoefficients(int compensatorType)
{
    return compensatorType == kType3 || compensatorType == kPiDigital || compensatorType == kPidDigital;
}

double LeadingNumber(const CString& text) { return dv::CAtof(text.c_str()); }

CString MakeFrame(const Compensator& compensator, int excitation, const Fields& fields)
{
    switch (excitation) {
    case kSendCoefficients:
        // Any other type would load a compensator of zeros into the board.
        if (!HasCoefficients(compensator.type)) return Refuse(kCoefficientsRefused);
        return CoefficientFrame(compensator);
    case kSendReferenceStep: {
        if (!TextInRange(fields.step, -10, 10)) return Refuse(kReferenceRange);
        CString frame = Command(kReferenceStep);
        AddLine(frame, fields.step);
        return frame;
    }
    // For the two single pulses the step field holds the pulse duration in ms, not an amplitude.
    case kSendInputVoltageStep: return WidthFrame(kInputVoltageStep, fields.step, kInputWidthRange);
    case kSendOutputCurrentStep: return WidthFrame(kOutputCurrentStep, fields.step, kOutputWidthRange);
    case kSendInputVoltagePulses: return PulseTrainFrame(kInputVoltagePulses, fields);
    case kSendOutputCurrentPulses: return PulseTrainFrame(kOutputCurrentPulses, fields);
    // An unknown excitation gives the empty frame without a message, unlike a refused value.
    default: return CString();
    }
}

CString StopFrame() { return Command(kStopControl); }

// Maps the amplitude linearly to the number sent: -10 gives 0, 0 gives 50 and 10 gives 100. The
// range is not checked here, so the caller must keep to it.
CString StepFrame(int amplitude)
{
    CString frame = Command(kReferenceStep);
    CString value;
    value.Format("%d", 5 * (amplitude + 10));
    AddLine(frame, value);
    return frame;
}

CString CoefficientsText(const Compensator& c)
{
    // PI and PID digital are second order; their three coefficients sit in b1..b3 and a1..a3.
    const bool second = c.type == kPiDigital || c.type == kPidDigital;
    // Skips the unused leading slot of each group of four for the second order types.
    const size_t first = second ? 1 : 0;
    CString text;
    auto line = [&text](const CString& s) {
        text += s;
        text += "\r\n";
    };
    auto values = [&](char letter, size_t offset) {
        for (size_t i = first; i < 4; ++i) {
            CString s;
            // The numerator starts at offset 0 and the denominator at offset 4, and the printed
            // index restarts at 0. For a PI digital, coefficients[1] is listed as b0 and
            // coefficients[5] as a0; for a Type 3 these are b1 and a1.
            s.Format("%c%d    = %.8g", letter, static_cast<int>(i - first), c.coefficients[offset + i]);
            line(s);
        }
    };
    line(second ? "Numerator: b0.s^2 + b1.s + b2" : "Numerator: b0.s^3 + b1.s^2 + b2.s + b3");
    line("");
    values('b', 0);
    line("");
    line(second ? "Denominator: a0.s^2 + a1.s + a2" : "Denominator: a0.s^3 + a1.s^2 + a2.s + a3");
    line("");
    values('a', 4);
    line("");
    CString s;
    s.Format("fsamp = %g Hz", c.samplingFrequency);
    line(s);
    s.Format("Vo    = %g V", c.outputVoltage);
    line(s);
    line("");
    return text;
}

// The result separates a port that could not be set up from a write that failed. This function
// shows its own message only once a write has been tried, so sentMessage is not used on
// PortFailed.
SendResult SendFrame(const CString& port, const CString& frame, const char* sentMessage)
{
    CSerialComu serial;
    if (!serial.OpenPort(port)) return SendResult::PortFailed;
    // 115200 baud, 8 data bits, parity off, one stop bit; reads would wait 100 ms per byte (the
    // program never reads) and writes have no time-out of their own.
    if (!serial.ConfigurePort(115200, 8, FALSE, 0, 0) || !serial.SetTimeouts(0, 100, 0, 0, 0)) {
        // A failed read of the time-outs leaves the port open; the others closed it.
        if (serial.IsOpen()) serial.ClosePort();
        return SendResult::PortFailed;
    }
    const bool written = serial.WriteString(frame);
    // Closed before the message box, which waits for the user, so the port is not held while the
    // message is up.
    serial.ClosePort();
    AfxMessageBox(written ? sentMessage : kDataNotSent, MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return written ? SendResult::Sent : SendResult::WriteFailed;
}

} // namespace fpga
