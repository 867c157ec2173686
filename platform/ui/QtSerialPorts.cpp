/*
 * Opens a serial device through QSerialPort and presents it behind the SerialPort interface with
 * Windows-style settings. QtSerialPorts::Open turns the name into a path and returns a QtPort once
 * the device is open; after Close the port's methods answer false. SetLineSettings translates the
 * settings for the device and keeps the whole struct, and GetLineSettings lays the port's own
 * values over that copy. The time-outs are merely stored, because WriteByte has a wait limit of
 * its own.
 */
#include "platform/ui/QtSerialPorts.h"

#include <QFileInfo>
#include <QSerialPort>

namespace dv {

namespace {

// A value outside the four cases means no parity, so an unknown parity byte is accepted rather
// than refused.
QSerialPort::Parity ToQt(BYTE parity)
{
    switch (parity) {
    case SerialLineSettings::kOddParity: return QSerialPort::OddParity;
    case SerialLineSettings::kEvenParity: return QSerialPort::EvenParity;
    case SerialLineSettings::kMarkParity: return QSerialPort::MarkParity;
    case SerialLineSettings::kSpaceParity: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

BYTE FromQt(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity: return SerialLineSettings::kOddParity;
    case QSerialPort::EvenParity: return SerialLineSettings::kEvenParity;
    case QSerialPort::MarkParity: return SerialLineSettings::kMarkParity;
    case QSerialPort::SpaceParity: return SerialLineSettings::kSpaceParity;
    default: return SerialLineSettings::kNoParity;
    }
}

class QtPort : public SerialPort {
public:
    bool Open(const QString& path, SerialOpenResult& result)
    {
        m_port.setPortName(path);
        if (m_port.open(QIODevice::ReadWrite)) {
            result = SerialOpenResult::Ok;
            return true;
        }
        // Qt's error has to be read before another call on the port replaces it; causes other than
        // a missing device or lack of permission are reported as Other.
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError: result = SerialOpenResult::NotFound; break;
        case QSerialPort::PermissionError: result = SerialOpenResult::AccessDenied; break;
        default: result = SerialOpenResult::Other; break;
        }
        return false;
    }

    bool GetLineSettings(SerialLineSettings& settings) override
    {
        if (!m_port.isOpen()) return false;
        // Starting from the last accepted settings lets the fields that Qt has no value for come
        // back as written; the ones below are then replaced by the port's state.
        settings = m_kept;
        settings.baudRate = static_cast<DWORD>(m_port.baudRate(QSerialPort::Output));
        settings.byteSize = static_cast<BYTE>(m_port.dataBits());
        settings.parity = FromQt(m_port.parity());
        settings.stopBits = m_port.stopBits() == QSerialPort::TwoStop          ? SerialLineSettings::kTwoStopBits
                            : m_port.stopBits() == QSerialPort::OneAndHalfStop ? SerialLineSettings::kOneAndHalfStopBits
                                                                                : SerialLineSettings::kOneStopBit;
        const QSerialPort::FlowControl flow = m_port.flowControl();
        // Hardware flow control reads back as ctsOutputFlow even when it was asked for through
        // kRtsHandshake alone.
        settings.ctsOutputFlow = flow == QSerialPort::HardwareControl;
        // Qt has one software mode for both directions: a port set with xonXoffOutput alone reads
        // back with both flags true.
        settings.xonXoffOutput = settings.xonXoffInput = flow == QSerialPort::SoftwareControl;
        return true;
    }

    bool SetLineSettings(const SerialLineSettings& s) override
    {
        if (!m_port.isOpen()) return false;
        // The numbers 5 to 8 are also the values of QSerialPort::DataBits, which makes the cast
        // below valid.
        if (s.byteSize < 5 || s.byteSize > 8) return false;
        const QSerialPort::StopBits stop = s.stopBits == SerialLineSettings::kTwoStopBits ? QSerialPort::TwoStop
                                           : s.stopBits == SerialLineSettings::kOneAndHalfStopBits
                                               ? QSerialPort::OneAndHalfStop
                                               : QSerialPort::OneStop;
        // Either request selects hardware flow control, and it wins when XON/XOFF is asked for as
        // well.
        const bool hardware = s.ctsOutputFlow || s.rtsControl == SerialLineSettings::kRtsHandshake;
        const QSerialPort::FlowControl flow = hardware ? QSerialPort::HardwareControl
                                              : (s.xonXoffOutput || s.xonXoffInput) ? QSerialPort::SoftwareControl
                                                                                    : QSerialPort::NoFlowControl;
        // The chain stops at the first setting the device refuses; m_kept then still holds the
        // previously accepted settings.
        const bool ok = m_port.setBaudRate(static_cast<qint32>(s.baudRate)) &&
                        m_port.setDataBits(static_cast<QSerialPort::DataBits>(s.byteSize)) &&
                        m_port.setParity(ToQt(s.parity)) && m_port.setStopBits(stop) && m_port.setFlowControl(flow);
        if (!ok) {
            m_port.clearError();
            return false;
        }
        // DTR and RTS are modem lines that a pseudo-terminal or a plain USB adapter lacks; the
        // frames do not depend on them, so a device without them is set up all the same.
        m_port.setDataTerminalReady(s.dtrControl == SerialLineSettings::kDtrEnable);
        // Under hardware flow control the driver moves RTS itself, and Qt refuses to set it by
        // hand.
        if (!hardware) m_port.setRequestToSend(s.rtsControl == SerialLineSettings::kRtsEnable);
        // A missing DTR or RTS line may have left an error behind, which must not be taken for the
        // failure of a later call.
        m_port.clearError();
        m_kept = s;
        return true;
    }

    bool GetTimeouts(SerialTimeouts& timeouts) override
    {
        if (!m_port.isOpen()) return false;
        timeouts = m_timeouts;
        return true;
    }

    bool SetTimeouts(const SerialTimeouts& timeouts) override
    {
        if (!m_port.isOpen()) return false;
        m_timeouts = timeouts;
        return true;
    }

    bool WriteByte(BYTE byte) override
    {
        if (!m_port.isOpen()) return false;
        // Whatever the board sends is never looked at: what came since the last byte goes.
        if (m_port.bytesAvailable() > 0) m_port.readAll();
        const char c = static_cast<char>(byte);
        if (m_port.write(&c, 1) != 1) return false;
        // write() merely puts the byte in Qt's buffer, so success is reported once that buffer is
        // empty. The limit applies to each wait.
        while (m_port.bytesToWrite() > 0) {
            if (!m_port.waitForBytesWritten(QtSerialPorts::kWriteWaitMs)) {
                m_port.clearError();
                return false;
            }
        }
        return true;
    }

    bool Close() override
    {
        if (!m_port.isOpen()) return false;
        m_port.close();
        return true;
    }

private:
    QSerialPort m_port;
    // The settings last accepted whole; changed at the end of a successful SetLineSettings.
    SerialLineSettings m_kept;
    SerialTimeouts m_timeouts;
};

} // namespace

std::unique_ptr<SerialPort> QtSerialPorts::Open(const CString& name, SerialOpenResult& result)
{
    QString path = QString::fromStdString(name.ToUtf8());
    // QSerialPort puts /dev/ before names that do not look like paths to it, so a relative path
    // such as "links/board" is made absolute first.
    if (!path.contains('/'))
        path = QStringLiteral("/dev/") + path;
    else
        path = QFileInfo(path).absoluteFilePath();
    auto port = std::make_unique<QtPort>();
    if (!port->Open(path, result)) return nullptr;
    return port;
}

} // namespace dv
