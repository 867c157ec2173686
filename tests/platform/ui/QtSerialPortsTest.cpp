// The serial-port service on Qt, against a pseudo-terminal standing for the board: the line the
// terminal is set to, the bytes that reach the board, the reason of each failed open, and a
// board that sends noise or stops taking bytes.
#include "platform/ui/QtSerialPorts.h"
#include "tests/TestOutput.h"
#include "tests/helpers/PtyBoard.h"

#include <QSerialPort>

#include <gtest/gtest.h>

#include <fstream>
#include <termios.h>

namespace {

using dv::SerialLineSettings;
using dv::SerialOpenResult;
using dv::testing::PtyBoard;

// The line the FPGA link uses, with DTR and RTS off.
SerialLineSettings Line115200()
{
    SerialLineSettings s;
    s.baudRate = 115200;
    s.byteSize = 8;
    s.parity = SerialLineSettings::kNoParity;
    s.stopBits = SerialLineSettings::kOneStopBit;
    s.dtrControl = SerialLineSettings::kDtrDisable;
    s.rtsControl = SerialLineSettings::kRtsDisable;
    s.abortOnError = true;
    s.errorChar = '?';
    return s;
}

std::unique_ptr<dv::SerialPort> Open(const std::string& name, SerialOpenResult& result)
{
    dv::QtSerialPorts service;
    return service.Open(CString(name.c_str()), result);
}

TEST(QtSerialPorts, SetsTheTerminalsLineAndWritesTheBytesToTheBoard)
{
    PtyBoard board;
    ASSERT_TRUE(board.Ok());
    SerialOpenResult result = SerialOpenResult::Other;
    auto port = Open(board.Path(), result);
    ASSERT_TRUE(port) << static_cast<int>(result);
    EXPECT_EQ(result, SerialOpenResult::Ok);
    ASSERT_TRUE(port->SetLineSettings(Line115200()));
    ASSERT_TRUE(port->SetTimeouts({0, 100, 0, 0, 0}));

    // What the terminal was set to, read through the test's own descriptor.
    termios t{};
    ASSERT_EQ(tcgetattr(board.Slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(0));

    // Read back: what the terminal holds, and the fields it has no place for as written.
    SerialLineSettings back;
    ASSERT_TRUE(port->GetLineSettings(back));
    EXPECT_EQ(back, Line115200());
    dv::SerialTimeouts timeouts;
    ASSERT_TRUE(port->GetTimeouts(timeouts));
    EXPECT_EQ(timeouts, (dv::SerialTimeouts{0, 100, 0, 0, 0}));

    const std::string frame("\xA1\n0.5\n\x00\xFF\n", 9);
    for (char c : frame) ASSERT_TRUE(port->WriteByte(static_cast<BYTE>(c)));
    EXPECT_EQ(board.Read(frame.size()), frame);
    EXPECT_TRUE(port->Close());
    EXPECT_FALSE(port->WriteByte('x'));
}

TEST(QtSerialPorts, ABoardSendingNoiseGetsTheSameBytes)
{
    PtyBoard board;
    ASSERT_TRUE(board.Ok());
    board.StartNoise();
    SerialOpenResult result;
    auto port = Open(board.Path(), result);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->SetLineSettings(Line115200()));
    std::string frame;
    for (int i = 0; i < 200; ++i) frame += static_cast<char>('0' + i % 10);
    for (char c : frame) ASSERT_TRUE(port->WriteByte(static_cast<BYTE>(c)));
    EXPECT_EQ(board.Read(frame.size()), frame);
    board.StopNoise();
}

TEST(QtSerialPorts, OpenNamesWhyAPortCannotBeOpened)
{
    // A device that does not exist, by name (taken in /dev) and by path.
    for (const char* name : {"ttyDravolineNone", "/dev/ttyDravolineNone"}) {
        SerialOpenResult result = SerialOpenResult::Ok;
        EXPECT_FALSE(Open(name, result)) << name;
        EXPECT_EQ(result, SerialOpenResult::NotFound) << name;
    }
    // A plain file is no terminal.
    const std::string file = dv::testing::TestOutputFolder("serial") + "/plain.txt";
    std::ofstream(file) << "x";
    SerialOpenResult result = SerialOpenResult::Ok;
    EXPECT_FALSE(Open(file, result));
    EXPECT_EQ(result, SerialOpenResult::Other);

    // Held by another port.
    PtyBoard board;
    ASSERT_TRUE(board.Ok());
    QSerialPort holder(QString::fromStdString(board.Path()));
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    EXPECT_FALSE(Open(board.Path(), result));
    EXPECT_EQ(result, SerialOpenResult::AccessDenied);
    holder.close();
    auto port = Open(board.Path(), result);
    EXPECT_TRUE(port);
    port.reset();

    // The board went away with its terminal.
    const std::string path = board.Path();
    board.Vanish();
    EXPECT_FALSE(Open(path, result));
    EXPECT_EQ(result, SerialOpenResult::NotFound);
}

TEST(QtSerialPorts, AWriteToAStalledBoardFailsInsteadOfWaitingForever)
{
    PtyBoard board;
    ASSERT_TRUE(board.Ok());
    SerialOpenResult result;
    auto port = Open(board.Path(), result);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->SetLineSettings(Line115200()));
    ASSERT_GT(board.Stall(), 0u);
    EXPECT_FALSE(port->WriteByte('a'));
    EXPECT_TRUE(port->Close());
}

} // namespace
