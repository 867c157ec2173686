#pragma once
// Serial ports: a device opened by name for exclusive reading and writing, its line settings and
// time-outs read and written back as whole records, single bytes written, and the device closed.
// The headless service finds no device at all; tests install the scripted one, which records the
// bytes and fails whichever step a test asks for.
#include "platform/base/Services.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace dv {

// The line settings of a port, as a port reports them and as they are written back. A service
// applies what its device knows and keeps the rest, so that reading back gives what was written.
struct SerialLineSettings {
    bool operator==(const SerialLineSettings&) const = default;

    enum : BYTE { kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3, kSpaceParity = 4 };
    enum : BYTE { kOneStopBit = 0, kOneAndHalfStopBits = 1, kTwoStopBits = 2 };
    enum : BYTE { kDtrDisable = 0, kDtrEnable = 1, kDtrHandshake = 2 };
    enum : BYTE { kRtsDisable = 0, kRtsEnable = 1, kRtsHandshake = 2, kRtsToggle = 3 };

    DWORD baudRate = 9600;
    BYTE byteSize = 8;
    BYTE parity = kNoParity;
    BYTE stopBits = kOneStopBit;
    bool binary = true;
    bool parityCheck = false;
    bool ctsOutputFlow = false;
    bool dsrOutputFlow = false;
    BYTE dtrControl = kDtrEnable;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = false; // keep sending after an XOFF was sent
    bool xonXoffOutput = false;
    bool xonXoffInput = false;
    bool replaceErrors = false; // bytes with parity errors become errorChar
    bool nullStripping = false;
    BYTE rtsControl = kRtsEnable;
    bool abortOnError = false;
    char xonChar = 0x11;
    char xoffChar = 0x13;
    char errorChar = 0;
};

// Time-outs in milliseconds: between two received bytes, per received byte and in all for a read,
// per written byte and in all for a write. 0 means none.
struct SerialTimeouts {
    bool operator==(const SerialTimeouts&) const = default;
    DWORD readInterval = 0;
    DWORD readTotalMultiplier = 0;
    DWORD readTotalConstant = 0;
    DWORD writeTotalMultiplier = 0;
    DWORD writeTotalConstant = 0;
};

enum class SerialOpenResult {
    Ok,
    NotFound,     // no such device
    AccessDenied, // another program holds it, or it is protected
    Other,        // anything else (a path that is no terminal, a device error)
};

// One open port. Every call blocks until the device answered; false when it failed.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual bool GetLineSettings(SerialLineSettings& settings) = 0;
    virtual bool SetLineSettings(const SerialLineSettings& settings) = 0;
    virtual bool GetTimeouts(SerialTimeouts& timeouts) = 0;
    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;
    // Writes one byte and waits until the device took it.
    virtual bool WriteByte(BYTE byte) = 0;
    // Closes the device; the port takes no further call. Destroying a port that was not closed
    // closes it too.
    virtual bool Close() = 0;
};

class SerialPortService {
public:
    virtual ~SerialPortService() = default;
    // Opens an existing device by name for reading and writing, held by this program alone.
    // Null, with the reason in `result`, when it cannot be opened.
    virtual std::unique_ptr<SerialPort> Open(const CString& name, SerialOpenResult& result) = 0;
};

// Headless: there are no serial devices.
class HeadlessSerialPorts : public SerialPortService {
public:
    std::unique_ptr<SerialPort> Open(const CString& name, SerialOpenResult& result) override;
};

// Test double: every open succeeds unless `openResult` says otherwise; each opened port records
// what it was asked in a session of its own. A step named in `failing` fails every time, and
// the write numbered `failingWrite` (1 for the first write of a port) fails without writing.
class ScriptedSerialPorts : public SerialPortService {
public:
    enum Step : unsigned {
        kGetLineSettings = 1u << 0,
        kSetLineSettings = 1u << 1,
        kGetTimeouts = 1u << 2,
        kSetTimeouts = 1u << 3,
    };
    struct Session {
        CString name;
        std::string bytes; // every byte written, in order
        int writes = 0;    // write calls, the failing one included
        std::vector<SerialLineSettings> lineSettingsSet;
        std::vector<SerialTimeouts> timeoutsSet;
        int closes = 0; // by Close(); a port destroyed unclosed does not count
    };

    std::unique_ptr<SerialPort> Open(const CString& name, SerialOpenResult& result) override;

    // The script.
    SerialOpenResult openResult = SerialOpenResult::Ok;
    unsigned failing = 0;
    int failingWrite = 0;
    // What a port reports before anything was set.
    SerialLineSettings reportedLineSettings;
    SerialTimeouts reportedTimeouts{1, 2, 3, 4, 5};

    // The log.
    std::vector<CString> openRequests; // every name asked for, opened or not
    std::vector<Session> sessions;     // one per port opened
    // Every byte written by any port, in order.
    std::string AllBytes() const;
    int Closes() const;
};

// The service in force. Setting one returns the previous; nullptr restores the headless one.
SerialPortService& SerialPorts();
SerialPortService* SetSerialPorts(SerialPortService* service);
using SerialPortsScope = ServiceScope<SerialPortService, SetSerialPorts>;

} // namespace dv
