#pragma once
// The serial-port service on Qt's serial ports. A port name without "/" is a device in /dev
// ("ttyUSB0"), any other is a path. The device is held by this program alone (Qt's lock file and
// the terminal's exclusive mode). Of the line settings the device takes the baud rate, data bits,
// parity, stop bits and flow control, and DTR and RTS; the fields no terminal knows (binary mode,
// null stripping, abort on error, the special characters) and the time-outs are kept with the
// port and read back as written. The port is never read: the time-outs only have to read back.
// A byte is written when the device took it; a device that takes none within a second fails the
// write, so that a stalled board never freezes the windows.
#include "platform/base/SerialPorts.h"

namespace dv {

class QtSerialPorts : public SerialPortService {
public:
    std::unique_ptr<SerialPort> Open(const CString& name, SerialOpenResult& result) override;

    // The longest a byte may wait for the device.
    static constexpr int kWriteWaitMs = 1000;
};

} // namespace dv
