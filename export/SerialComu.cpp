/*
 * Drives one serial port in the order open, configure, time-outs, write, close; the steps after
 * opening answer FALSE at once when no port is held. Holding m_port is what counts as open, so
 * closing also drops the object. WriteString and ClosePort report a failure only through their
 * answer, while the other steps show an error box when a call on the port fails.
 */
#include "export/SerialComu.h"

#include "platform/base/Services.h"

IMPLEMENT_DYNAMIC(CSerialComu, CObject)

namespace {

void ShowError(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

} // namespace

CSerialComu::CSerialComu() = default;

CSerialComu::~CSerialComu()
{
    if (IsOpen()) ClosePort();
}

BOOL CSerialComu::OpenPort(const CString& portName)
{
    // One object holds at most one port, and releasing it first lets the same device be opened
    // again.
    if (IsOpen()) ClosePort();
    dv::SerialOpenResult result = dv::SerialOpenResult::Other;
    m_port = dv::SerialPorts().Open(portName, result);
    if (m_port) return TRUE;
    CString text = "Port cannot be opened.\n";
    if (result == dv::SerialOpenResult::NotFound)
        text += "It was not found";
    else if (result == dv::SerialOpenResult::AccessDenied)
        text += "Access denied";
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return FALSE;
}

BOOL CSerialComu::ConfigurePort(DWORD baudRate, BYTE byteSize, DWORD parityCheck, BYTE parity, BYTE stopBits)
{
    if (!IsOpen()) return FALSE;
    m_portReady = m_port->GetLineSettings(m_dcb);
    if (!m_portReady) {
        ShowError("ConfigurePort-GetCommState error");
        ClosePort();
        return FALSE;
    }
    using S = dv::SerialLineSettings;
    m_dcb.baudRate = baudRate;
    m_dcb.byteSize = byteSize;
    m_dcb.parity = parity;
    m_dcb.stopBits = stopBits;
    m_dcb.binary = true;
    m_dcb.parityCheck = parityCheck != 0;
    m_dcb.ctsOutputFlow = false;
    m_dcb.dsrOutputFlow = false;
    m_dcb.dtrControl = S::kDtrDisable;
    m_dcb.dsrSensitivity = false;
    m_dcb.xonXoffOutput = false;
    m_dcb.xonXoffInput = false;
    m_dcb.nullStripping = false;
    m_dcb.rtsControl = S::kRtsDisable;
    m_dcb.abortOnError = true;
    // Continuing after XOFF and the error-character replacement stay as the port reported them.
    m_portReady = m_port->SetLineSettings(m_dcb);
    if (!m_portReady) {
        ShowError("ConfigurePort-SetCommState error");
        ClosePort();
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialComu::SetTimeouts(DWORD readInterval, DWORD readTotalMultiplier, DWORD readTotalConstant,
                              DWORD writeTotalMultiplier, DWORD writeTotalConstant)
{
    if (!IsOpen()) return FALSE;
    m_portReady = m_port->GetTimeouts(m_timeouts);
    if (!m_portReady) {
        ShowError("GetCommTimeouts error");
        return FALSE;
    }
    // The values are assigned by position, so their order must match the members of the time-outs
    // structure.
    m_timeouts = {readInterval, readTotalMultiplier, readTotalConstant, writeTotalMultiplier, writeTotalConstant};
    m_portReady = m_port->SetTimeouts(m_timeouts);
    if (!m_portReady) {
        ShowError("SetCommTimeouts error");
        ClosePort();
        return FALSE;
    }
    return TRUE;
}

// The count covers the last one-byte write, not the text: "ABC" sent in full leaves 1, and a
// failure at B leaves 0 although A has gone out.
BOOL CSerialComu::WriteString(const CString& text)
{
    m_bytesWritten = 0;
    if (!IsOpen() || text.IsEmpty()) return FALSE;
    for (int i = 0; i < text.GetLength(); ++i) {
        m_bytesWritten = 0;
        m_portReady = m_port->WriteByte(static_cast<BYTE>(text[i]));
        if (!m_portReady) return FALSE;
        m_bytesWritten = 1;
    }
    return TRUE;
}

BOOL CSerialComu::ClosePort()
{
    if (!IsOpen()) return FALSE;
    // The result is kept before the object is dropped. The port counts as closed even if this
    // fails, so the destructor does not try again.
    const bool closed = m_port->Close();
    m_port.reset();
    return closed ? TRUE : FALSE;
}
