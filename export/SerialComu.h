#pragma once
// CSerialComu: the thin serial-port wrapper the FPGA link sends its frames through. It opens a
// port by name, sets the line settings and the time-outs, writes a text byte by byte and closes
// the port. It tells the user itself what went wrong (an error box), so its callers only test
// the flag each step answers. A step that fails after the port was opened closes it, except a
// failed read of the time-outs, which leaves it open for the caller to close.
#include "platform/base/Object.h"
#include "platform/base/SerialPorts.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>

class CSerialComu : public CObject {
    DECLARE_DYNAMIC(CSerialComu)
public:
    CSerialComu();
    // Closes a port still open, so that no early return of a caller leaves the device held.
    ~CSerialComu() override;
    CSerialComu(const CSerialComu&) = delete;
    CSerialComu& operator=(const CSerialComu&) = delete;

    // Opens the named device (the name as given) for exclusive reading and writing.
    BOOL OpenPort(const CString& portName);
    // Reads the port's line settings, sets the given baud rate, byte size, parity check, parity
    // and stop bits, binary mode, no flow control of any kind, DTR and RTS off, no null
    // stripping, abort on error, and writes them back.
    BOOL ConfigurePort(DWORD baudRate, BYTE byteSize, DWORD parityCheck, BYTE parity, BYTE stopBits);
    // Reads the time-outs and replaces all five (milliseconds).
    BOOL SetTimeouts(DWORD readInterval, DWORD readTotalMultiplier, DWORD readTotalConstant,
                     DWORD writeTotalMultiplier, DWORD writeTotalConstant);
    // Writes the text one byte per write, stopping at the first that fails. An empty text
    // writes nothing and answers FALSE.
    BOOL WriteString(const CString& text);
    // Closes the port; FALSE when none was open.
    BOOL ClosePort();

    bool IsOpen() const { return m_port != nullptr; }
    // The line settings as last read and changed, the time-outs as last set, and the byte count
    // of the last write.
    const dv::SerialLineSettings& LineSettings() const { return m_dcb; }
    const dv::SerialTimeouts& Timeouts() const { return m_timeouts; }
    DWORD BytesWritten() const { return m_bytesWritten; }

private:
    std::unique_ptr<dv::SerialPort> m_port;
    dv::SerialLineSettings m_dcb;
    BOOL m_portReady = FALSE; // the result of the last call on the port
    dv::SerialTimeouts m_timeouts;
    DWORD m_bytesWritten = 0;
};
