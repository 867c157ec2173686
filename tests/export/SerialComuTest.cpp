// The serial-port wrapper on the scripted ports: what each failure tells the user and whether the
// port is left open, the line settings and time-outs it writes, and byte-by-byte writing.
#include "export/SerialComu.h"

#include "platform/base/SerialPorts.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace {

using dv::ScriptedSerialPorts;
using dv::SerialLineSettings;
using dv::SerialOpenResult;

// Each service is declared before the scope that points to it. Members are destroyed in reverse,
// so a scope ends while its service is still alive. Declare CSerialComu after the fixture, as the
// tests do, so that its destructor still reaches these ports.
struct Fixture {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    ScriptedSerialPorts ports;
    dv::SerialPortsScope portScope{&ports};
};

TEST(SerialComu, AFailedOpenNamesTheReasonInAnErrorBox)
{
    struct Case {
        // For a result without its own explanation the message stops after the line break.
        SerialOpenResult result;
        const char* message;
    } cases[] = {
        {SerialOpenResult::NotFound, "Port cannot be opened.\nIt was not found"},
        {SerialOpenResult::AccessDenied, "Port cannot be opened.\nAccess denied"},
        {SerialOpenResult::Other, "Port cannot be opened.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh fixture for each case keeps the logs separate, so the counts of one box and one
        // open request hold for every pass.
        Fixture f;
        f.ports.openResult = c.result;
        CSerialComu serial;
        EXPECT_FALSE(serial.OpenPort("ttyUSB0"));
        EXPECT_FALSE(serial.IsOpen());
        ASSERT_EQ(f.boxes.log.size(), 1u);
        EXPECT_EQ(f.boxes.log[0].text, CString(c.message));
        EXPECT_EQ(f.boxes.log[0].type, UINT(MB_OK | MB_ICONERROR));
        // The port name goes to the service exactly as given, without a prefix or change of case.
        EXPECT_EQ(f.ports.openRequests, std::vector<CString>{CString("ttyUSB0")});
    }
}

// No port scope is installed here, so the default service answers, and it reports the port as not
// found. The message boxes are still scripted in order to read the text.
TEST(SerialComu, TheHeadlessServiceFindsNoPort)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CSerialComu serial;
    EXPECT_FALSE(serial.OpenPort("com1"));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Port cannot be opened.\nIt was not found"));
}

TEST(SerialComu, ConfiguresTheLineAndKeepsTheXoffAndErrorCharacterFieldsAsRead)
{
    Fixture f;
    // A port that reports the opposite of everything the wrapper sets.
    SerialLineSettings reported;
    // Since each of these values differs from what ConfigurePort should write, a field it forgot
    // to set would keep its old value and show up in the comparison.
    reported.baudRate = 9600;
    reported.byteSize = 7;
    reported.parity = SerialLineSettings::kEvenParity;
    reported.stopBits = SerialLineSettings::kTwoStopBits;
    reported.binary = false;
    reported.parityCheck = true;
    reported.ctsOutputFlow = reported.dsrOutputFlow = true;
    reported.dtrControl = SerialLineSettings::kDtrHandshake;
    reported.dsrSensitivity = true;
    reported.xonXoffOutput = reported.xonXoffInput = true;
    reported.nullStripping = true;
    reported.rtsControl = SerialLineSettings::kRtsHandshake;
    reported.abortOnError = false;
    reported.txContinueOnXoff = true;
    reported.replaceErrors = true;
    reported.errorChar = '?';
    reported.xoffChar = 0x19;
    f.ports.reportedLineSettings = reported;

    CSerialComu serial;
    ASSERT_TRUE(serial.OpenPort("ttyS0"));
    // The arguments are baud rate, byte size, parity check flag, parity and stop bits; the second
    // call below, with TRUE and 2, shows which of the middle ones is which.
    ASSERT_TRUE(serial.ConfigurePort(115200, 8, FALSE, 0, 0));
    ASSERT_TRUE(serial.SetTimeouts(0, 100, 0, 0, 0));

    // Starts from the reported settings and overrides the fields the wrapper owns. What is left,
    // such as errorChar, xoffChar and txContinueOnXoff, must pass through, which works because the
    // wrapper reads the settings before it writes them.
    SerialLineSettings expected = reported;
    expected.baudRate = 115200;
    expected.byteSize = 8;
    expected.parity = 0;
    expected.stopBits = 0;
    expected.binary = true;
    expected.parityCheck = false;
    expected.ctsOutputFlow = expected.dsrOutputFlow = false;
    expected.dtrControl = SerialLineSettings::kDtrDisable;
    expected.dsrSensitivity = false;
    expected.xonXoffOutput = expected.xonXoffInput = false;
    expected.nullStripping = false;
    expected.rtsControl = SerialLineSettings::kRtsDisable;
    expected.abortOnError = true;
    ASSERT_EQ(f.ports.sessions.size(), 1u);
    const ScriptedSerialPorts::Session& s = f.ports.sessions[0];
    // Comparing the whole list also proves that the settings were written once, not field by
    // field.
    EXPECT_EQ(s.lineSettingsSet, std::vector<SerialLineSettings>{expected});
    EXPECT_EQ(s.timeoutsSet, (std::vector<dv::SerialTimeouts>{{0, 100, 0, 0, 0}}));
    EXPECT_EQ(serial.LineSettings(), expected);
    EXPECT_TRUE(f.boxes.log.empty());
    // The parity flag is taken as given.
    ASSERT_TRUE(serial.ConfigurePort(115200, 8, TRUE, 2, 0));
    // The second call adds an entry to the same session, so the last entry is the one to look at.
    EXPECT_TRUE(f.ports.sessions[0].lineSettingsSet.back().parityCheck);
    EXPECT_EQ(f.ports.sessions[0].lineSettingsSet.back().parity, 2);
}

// Three of the four failures close the port at once. A failed reading of the time-outs leaves it
// open, and the caller or the destructor has to close it.
TEST(SerialComu, AFailedStepTellsWhichAndClosesThePortUnlessTheTimeoutsCouldNotBeRead)
{
    struct Case {
        unsigned step;
        const char* message;
        bool leftOpen;
    } cases[] = {
        {ScriptedSerialPorts::kGetLineSettings, "ConfigurePort-GetCommState error", false},
        {ScriptedSerialPorts::kSetLineSettings, "ConfigurePort-SetCommState error", false},
        {ScriptedSerialPorts::kGetTimeouts, "GetCommTimeouts error", true},
        {ScriptedSerialPorts::kSetTimeouts, "SetCommTimeouts error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Fixture f;
        f.ports.failing = c.step;
        {
            CSerialComu serial;
            ASSERT_TRUE(serial.OpenPort("ttyS0"));
            // The && keeps SetTimeouts from running after a failed ConfigurePort, so each case
            // produces a single message.
            const bool ok = serial.ConfigurePort(115200, 8, FALSE, 0, 0) && serial.SetTimeouts(0, 100, 0, 0, 0);
            EXPECT_FALSE(ok);
            EXPECT_EQ(serial.IsOpen(), c.leftOpen);
            EXPECT_EQ(f.ports.Closes(), c.leftOpen ? 0 : 1);
            ASSERT_EQ(f.boxes.log.size(), 1u);
            EXPECT_EQ(f.boxes.log[0].text, CString(c.message));
            EXPECT_EQ(f.boxes.log[0].type, UINT(MB_OK | MB_ICONERROR));
            // A port closed by the failure is not closed again.
            EXPECT_EQ(serial.ClosePort(), c.leftOpen ? TRUE : FALSE);
        }
        // Counted after the wrapper is destroyed: whichever of the failure and ClosePort did the
        // closing, the destructor must not add a second close.
        EXPECT_EQ(f.ports.Closes(), 1);
    }
}

TEST(SerialComu, WritesOneByteAtATimeAndStopsAtTheFirstFailure)
{
    Fixture f;
    // Writes are counted from 1, so "abcd" goes out and the fifth call, for "e", fails. That makes
    // five calls and four bytes, and nothing after "e" is tried. Zero, set further down, means no
    // write fails.
    f.ports.failingWrite = 5;
    CSerialComu serial;
    ASSERT_TRUE(serial.OpenPort("ttyS0"));
    EXPECT_FALSE(serial.WriteString("abcdefghijkl"));
    EXPECT_EQ(f.ports.sessions[0].bytes, "abcd");
    EXPECT_EQ(f.ports.sessions[0].writes, 5);
    // The count belongs to the latest single write, not to the whole text: 0 after the failed byte
    // here, and 1 after four successful bytes below.
    EXPECT_EQ(serial.BytesWritten(), 0u);
    // Without a failure all twelve go, and an empty text writes nothing and fails.
    f.ports.failingWrite = 0;
    // Opening again starts a second session, whose bytes and write count begin from nothing.
    ASSERT_TRUE(serial.OpenPort("ttyS0"));
    EXPECT_TRUE(serial.WriteString(CString("\xC3\n5\n")));
    // The bytes go out unchanged: the line feed gains no carriage return and the byte C3 is not
    // converted.
    EXPECT_EQ(f.ports.sessions[1].bytes, "\xC3\n5\n");
    EXPECT_EQ(serial.BytesWritten(), 1u);
    EXPECT_FALSE(serial.WriteString(""));
    // Still the four writes of the text before, so the empty string did not reach the port.
    EXPECT_EQ(f.ports.sessions[1].writes, 4);
    EXPECT_TRUE(f.boxes.log.empty()); // the caller reports a failed write
}

TEST(SerialComu, ClosesAPortLeftOpenWhenDestroyedAndNeverTwice)
{
    Fixture f;
    {
        CSerialComu serial;
        ASSERT_TRUE(serial.OpenPort("a"));
    }
    EXPECT_EQ(f.ports.Closes(), 1);
    {
        CSerialComu serial;
        ASSERT_TRUE(serial.OpenPort("b"));
        EXPECT_TRUE(serial.ClosePort());
        EXPECT_FALSE(serial.ClosePort());
    }
    ASSERT_EQ(f.ports.sessions.size(), 2u);
    // One close from the three chances to do it: the first ClosePort, the refused second one and
    // the destructor.
    EXPECT_EQ(f.ports.sessions[1].closes, 1);
    // Opening again closes the port held before.
    CSerialComu serial;
    ASSERT_TRUE(serial.OpenPort("c"));
    ASSERT_TRUE(serial.OpenPort("d"));
    EXPECT_EQ(f.ports.sessions[2].closes, 1);
    // The wrapper lives until the end of the test, so the last port is still open at this point.
    EXPECT_EQ(f.ports.sessions[3].closes, 0);
}

} // namespace
