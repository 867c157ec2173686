// The FPGA link's frames byte for byte, the checks of the typed fields with their messages, the
// coefficient box's text, and the send sequence on the scripted ports.
#include "export/FpgaLink.h"
#include "tests/export/FpgaDesigns.h"

#include "platform/base/SerialPorts.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fpga::Compensator;
using fpga::Fields;

// Shorthand for the shared frame builder: Frame(0xC3, {"5"}) is the four bytes C3, line feed, '5',
// line feed.
std::string Frame(unsigned char command, std::vector<std::string> lines) { return dv::testing::FpgaFrame(command, lines); }
Compensator DigitalPi() { return dv::testing::FpgaDigitalPi(); }
Compensator Type3() { return dv::testing::FpgaType3(); }

using Boxes = dv::testing::BoxLog;

// Excitation 0 asks for the coefficients, and the compensator's type picks the command: 4 gives
// A0, 56 gives A1 and 57 gives A2. Eight coefficients follow, then the sampling frequency and the
// voltage. Numbers are cut to eight significant digits, so 0.0123456789 goes out as 0.012345679.
TEST(FpgaLink, CoefficientFramesCarryTenNumbersAfterTheirCommand)
{
    Boxes b;
    const Fields fields;
    EXPECT_EQ(fpga::MakeFrame(DigitalPi(), 0, fields).str(),
              dv::testing::FpgaDigitalPiFrame());
    EXPECT_EQ(fpga::MakeFrame(Type3(), 0, fields).str(),
              Frame(0xA0, {"0.5", "-0.25", "0.125", "-0.0625", "1", "-1.5", "0.75", "-0.125", "250000", "3.3"}));
    Compensator pid = DigitalPi();
    pid.type = 57;
    // Plain char may be signed, in which case the byte A2 would compare as a negative number; the
    // cast prevents that.
    EXPECT_EQ(static_cast<unsigned char>(fpga::MakeFrame(pid, 0, fields)[0]), 0xA2);
    EXPECT_TRUE(b.boxes.log.empty());
}

// Only the coefficient frame depends on the compensator's type. A refusal returns an empty frame
// and shows one box, while an excitation for the same compensator is still built, because its
// frame holds nothing but the typed fields.
TEST(FpgaLink, CompensatorsWithoutCoefficientsAreRefusedButTheirExcitationsGo)
{
    for (int type : {17, 30, 39, 87, 0}) {
        SCOPED_TRACE(type);
        // A fresh log for each type keeps the count of one box per refusal exact.
        Boxes b;
        Compensator c;
        c.type = type;
        EXPECT_TRUE(fpga::MakeFrame(c, 0, Fields{}).IsEmpty());
        ASSERT_EQ(b.boxes.log.size(), 1u);
        EXPECT_EQ(b.boxes.log[0].text,
                  CString("Only the coefficients of Type 3, PI digital and PID digital compensators can be sent to "
                          "the FPGA.\nNothing was sent."));
        EXPECT_EQ(b.boxes.log[0].type, UINT(MB_OK));
        EXPECT_EQ(fpga::MakeFrame(c, 5, Fields{}).str(), Frame(0xC7, {"50", "10", "4"}));
    }
}

// Excitations 1 to 5 map to the commands C3 to C7. Numbers 1, 2 and 4 send the single step field;
// 3 and 5 send duty, period and pulse count, in that order.
TEST(FpgaLink, TheInitialTextsGiveTheseFrames)
{
    Boxes b;
    const Fields initial;
    const Compensator c = DigitalPi();
    EXPECT_EQ(fpga::MakeFrame(c, 1, initial).str(), Frame(0xC3, {"5"}));
    EXPECT_EQ(fpga::MakeFrame(c, 2, initial).str(), Frame(0xC4, {"5"}));
    EXPECT_EQ(fpga::MakeFrame(c, 3, initial).str(), Frame(0xC5, {"50", "10", "4"}));
    EXPECT_EQ(fpga::MakeFrame(c, 4, initial).str(), Frame(0xC6, {"5"}));
    EXPECT_EQ(fpga::MakeFrame(c, 5, initial).str(), Frame(0xC7, {"50", "10", "4"}));
    // The stop frame is its command byte and a line feed, with no value lines.
    EXPECT_EQ(fpga::StopFrame().str(), std::string("\xC1\n"));
    EXPECT_TRUE(b.boxes.log.empty());
}

// The value is 5 x (amplitude + 10), not 5 x amplitude + 10: -3 gives 5 x 7 = 35, and the range
// -10 to 10 becomes 0 to 100. MakeFrame's excitation 1 uses the same command byte but sends the
// typed text unscaled.
TEST(FpgaLink, TheStepDialogSendsFiveTimesTheAmplitudePlusTen)
{
    const struct {
        int amplitude;
        const char* value;
    } cases[] = {{10, "100"}, {0, "50"}, {-10, "0"}, {1, "55"}, {-3, "35"}};
    for (const auto& c : cases) EXPECT_EQ(fpga::StepFrame(c.amplitude).str(), Frame(0xC3, {c.value})) << c.amplitude;
}

// The refusal texts in full, as the boxes must show them. The reference text belongs to excitation
// 1, the input width to 2, the output width to 4, and the last three to the pulse trains 3 and 5.
const char* const kReference = "Reference step should be between -10% and +10%.\nModify the value and try again.";
const char* const kInputWidth = "Input voltage pulse duration should be between 0 and 200 ms.\nModify the value and try again.";
const char* const kOutputWidth = "Output current pulse duration should be between 0 and 200 ms.\nModify the value and try again.";
const char* const kDuty = "Pulse train duty cycle should be between 0 and 100 %.\nModify the value and try again.";
const char* const kPeriod = "Pulse train period should be between 5 and 500 ms.\nModify the value and try again.";
const char* const kPulses = "The number of pulses should be between 2 and 20.\nModify the value and try again.";

// The limits themselves are accepted: 10 passes and 10.5 does not, 200 passes and 200.1 does not.
// "12ms" is checked as 12 but sent whole. The pulse count is the exception to sending as typed:
// "2.9" goes out as "2". "nan" must be refused, though it compares false with both limits, so a
// check that only looks for values outside the range would let it through.
TEST(FpgaLink, TypedFieldsAreCheckedByTheirLeadingNumberAndSentAsTyped)
{
    struct Case {
        int excitation;
        Fields fields;
        std::string frame;   // empty: refused
        const char* message; // of a refusal
    };
    // The four texts are step, duty, period and pulses; the ones an excitation does not use are
    // left empty. In the unreadable group the leading number is in range and the text is still
    // refused: "5\n" followed by C1 would make the frame end in exactly the bytes of the stop
    // frame.
    const Case cases[] = {
        {1, {"10", "", "", ""}, Frame(0xC3, {"10"}), nullptr},
        {1, {"-10", "", "", ""}, Frame(0xC3, {"-10"}), nullptr},
        {1, {"10.5", "", "", ""}, "", kReference},
        {1, {"-10.01", "", "", ""}, "", kReference},
        {1, {"abc", "", "", ""}, Frame(0xC3, {"abc"}), nullptr}, // no number: 0
        {1, {"nan", "", "", ""}, "", kReference},
        {2, {"200", "", "", ""}, Frame(0xC4, {"200"}), nullptr},
        {2, {"12ms", "", "", ""}, Frame(0xC4, {"12ms"}), nullptr},
        {2, {"200.1", "", "", ""}, "", kInputWidth},
        {4, {"-1", "", "", ""}, "", kOutputWidth},
        {4, {"201", "", "", ""}, "", kOutputWidth},
        {4, {"0", "", "", ""}, Frame(0xC6, {"0"}), nullptr},
        // The duty is named first, then the period, then the count.
        {3, {"", "-1", "600", "4"}, "", kDuty},
        {3, {"", "50", "4.9", "4"}, "", kPeriod},
        {3, {"", "50", "10", "21"}, "", kPulses},
        {5, {"", "50", "10", "1"}, "", kPulses},
        {5, {"", "0", "5", "2.9"}, Frame(0xC7, {"0", "5", "2"}), nullptr},
        {3, {"", "100", "500", "20"}, Frame(0xC5, {"100", "500", "20"}), nullptr},
        {5, {"", "100.5", "500", "20"}, "", kDuty},
        // A text that would break its line or carry a byte the board cannot read.
        {1, {"5\n", "", "", ""}, "", kReference},
        {1, {"5\n\xC1", "", "", ""}, "", kReference},
        {2, {"12\r", "", "", ""}, "", kInputWidth},
        {4, {"1\t", "", "", ""}, "", kOutputWidth},
        {3, {"", "50\n", "10", "4"}, "", kDuty},
        {5, {"", "50", "10\xB5s", "4"}, "", kPeriod},
    };
    for (const Case& c : cases) {
        // Names the row by its excitation and typed texts, so that a failure inside the loop can
        // be traced to its case.
        SCOPED_TRACE(std::to_string(c.excitation) + " " + c.fields.step.str() + "|" + c.fields.duty.str() + "|" +
                     c.fields.period.str() + "|" + c.fields.pulses.str());
        Boxes b;
        // Refused rows hold an empty frame, so this one comparison covers both outcomes.
        EXPECT_EQ(fpga::MakeFrame(DigitalPi(), c.excitation, c.fields).str(), c.frame);
        if (c.message) {
            // Asserted, not just expected, because the next lines read the first entry.
            ASSERT_EQ(b.boxes.log.size(), 1u);
            EXPECT_EQ(b.boxes.log[0].text, CString(c.message));
            EXPECT_EQ(b.boxes.log[0].type, UINT(MB_OK));
        } else {
            EXPECT_TRUE(b.boxes.log.empty());
        }
    }
}

// A digital PI is shown as second order: the stored b1..b3 and a1..a3 appear as b0..b2 and a0..a2,
// and the unused first entry of each group is left out. The Type 3 shows all four of each. Lines
// end in CR LF here, unlike the bare line feeds of a frame.
TEST(FpgaLink, CoefficientTextShowsTheCoefficientsOfTheCompensatorsOrder)
{
    const std::string pi = "Numerator: b0.s^2 + b1.s + b2\r\n\r\n"
                           "b0    = 0\r\nb1    = 0.012345679\r\nb2    = -0.012098765\r\n\r\n"
                           "Denominator: a0.s^2 + a1.s + a2\r\n\r\n"
                           "a0    = 0\r\na1    = 1\r\na2    = -1\r\n\r\n"
                           "fsamp = 250000 Hz\r\nVo    = 3.3 V\r\n\r\n";
    EXPECT_EQ(fpga::CoefficientsText(DigitalPi()).str(), pi);
    const std::string type3 = "Numerator: b0.s^3 + b1.s^2 + b2.s + b3\r\n\r\n"
                              "b0    = 0.5\r\nb1    = -0.25\r\nb2    = 0.125\r\nb3    = -0.0625\r\n\r\n"
                              "Denominator: a0.s^3 + a1.s^2 + a2.s + a3\r\n\r\n"
                              "a0    = 1\r\na1    = -1.5\r\na2    = 0.75\r\na3    = -0.125\r\n\r\n"
                              "fsamp = 250000 Hz\r\nVo    = 3.3 V\r\n\r\n";
    EXPECT_EQ(fpga::CoefficientsText(Type3()).str(), type3);
}

TEST(FpgaLink, SendingOpensSetsUpWritesAndClosesThePort)
{
    Boxes b;
    // Stands in for the real ports and keeps one session for each opened port, with its settings,
    // bytes and closes.
    dv::ScriptedSerialPorts ports;
    dv::SerialPortsScope scope{&ports};
    EXPECT_EQ(fpga::SendFrame("ttyUSB1", fpga::StopFrame(), fpga::kDataSent), fpga::SendResult::Sent);
    ASSERT_EQ(ports.sessions.size(), 1u);
    const dv::ScriptedSerialPorts::Session& s = ports.sessions[0];
    EXPECT_EQ(s.name, CString("ttyUSB1"));
    EXPECT_EQ(s.bytes, "\xC1\n");
    // One entry means that the line was configured once; the checks below read that entry.
    ASSERT_EQ(s.lineSettingsSet.size(), 1u);
    EXPECT_EQ(s.lineSettingsSet[0].baudRate, 115200u);
    EXPECT_EQ(s.lineSettingsSet[0].byteSize, 8);
    EXPECT_EQ(s.lineSettingsSet[0].parity, 0);
    EXPECT_FALSE(s.lineSettingsSet[0].parityCheck);
    EXPECT_EQ(s.lineSettingsSet[0].stopBits, 0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s.timeoutsSet, (std::vector<dv::SerialTimeouts>{{0, 100, 0, 0, 0}}));
    EXPECT_EQ(s.closes, 1);
    ASSERT_EQ(b.boxes.log.size(), 1u);
    EXPECT_EQ(b.boxes.log[0].text, CString("Data was successfully sent"));
    EXPECT_EQ(b.boxes.log[0].type, UINT(MB_OK | MB_ICONINFORMATION)); // no warning on a success
}

// Each row fails one step. A failure while setting up must leave the port unwritten, and a failed
// write must stop the rest of the frame. The single box names the failed step, and no success text
// follows it.
TEST(FpgaLink, AfterAnyFailureThePortIsClosedOnceAndNothingMoreIsSaid)
{
    using P = dv::ScriptedSerialPorts;
    // The write row shows that the frame goes out byte by byte: the first write delivers C3, the
    // second fails, and C3 is all that the port has received. A zero in failing or failingWrite
    // leaves that kind of failure out.
    struct Case {
        unsigned failing;
        int failingWrite;
        fpga::SendResult result;
        const char* lastMessage;
        std::string bytes;
    } cases[] = {
        {P::kGetLineSettings, 0, fpga::SendResult::PortFailed, "ConfigurePort-GetCommState error", ""},
        {P::kSetLineSettings, 0, fpga::SendResult::PortFailed, "ConfigurePort-SetCommState error", ""},
        {P::kGetTimeouts, 0, fpga::SendResult::PortFailed, "GetCommTimeouts error", ""},
        {P::kSetTimeouts, 0, fpga::SendResult::PortFailed, "SetCommTimeouts error", ""},
        {0, 2, fpga::SendResult::WriteFailed, "Data could not be successfully sent", "\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastMessage);
        Boxes b;
        // New ports for each row, so that sessions and failures do not carry over.
        dv::ScriptedSerialPorts ports;
        dv::SerialPortsScope scope{&ports};
        ports.failing = c.failing;
        ports.failingWrite = c.failingWrite;
        EXPECT_EQ(fpga::SendFrame("p", fpga::StepFrame(0), fpga::kStepSent), c.result);
        ASSERT_EQ(ports.sessions.size(), 1u);
        // Exactly one close: none would leave the port held, and two would close a handle already
        // given up.
        EXPECT_EQ(ports.sessions[0].closes, 1);
        EXPECT_EQ(ports.sessions[0].bytes, c.bytes);
        ASSERT_EQ(b.boxes.log.size(), 1u);
        EXPECT_EQ(b.boxes.log[0].text, CString(c.lastMessage));
    }
    // A port that cannot be opened is not written or closed.
    Boxes b;
    dv::ScriptedSerialPorts ports;
    dv::SerialPortsScope scope{&ports};
    // A failed open makes no session, so there is nothing to close. The result is the same
    // PortFailed as for a failed set-up; the box is what tells the reason.
    ports.openResult = dv::SerialOpenResult::AccessDenied;
    EXPECT_EQ(fpga::SendFrame("p", fpga::StopFrame(), fpga::kDataSent), fpga::SendResult::PortFailed);
    EXPECT_TRUE(ports.sessions.empty());
    ASSERT_EQ(b.boxes.log.size(), 1u);
    EXPECT_EQ(b.boxes.log[0].text, CString("Port cannot be opened.\nAccess denied"));
}

} // namespace
