/*
 * Provides the serial port service in force, with a headless default that finds no device and a
 * scripted one for tests. The scripted service adds a session for each successful Open and hands
 * out a port that logs into that session. Settings read from a port are the last ones it accepted,
 * or the script's reported values before that. A scripted port refers back to its service, so the
 * service must outlive it.
 */
#include "platform/base/SerialPorts.h"

namespace dv {

namespace {

HeadlessSerialPorts g_headless;
SerialPortService* g_service = &g_headless;

// A port of the scripted service: it writes into its session, found by index because the
// service's session list grows while ports live.
class ScriptedPort : public SerialPort {
public:
    ScriptedPort(ScriptedSerialPorts& owner, size_t session) : m_owner(owner), m_session(session) {}

    bool GetLineSettings(SerialLineSettings& settings) override
    {
        // Each step asks the script first, so a refused call changes neither the port nor the log.
        if (Fails(ScriptedSerialPorts::kGetLineSettings)) return false;
        settings = m_lineSettings;
        return true;
    }
    bool SetLineSettings(const SerialLineSettings& settings) override
    {
        if (Fails(ScriptedSerialPorts::kSetLineSettings)) return false;
        Session().lineSettingsSet.push_back(settings);
        m_lineSettings = settings;
        return true;
    }
    bool GetTimeouts(SerialTimeouts& timeouts) override
    {
        if (Fails(ScriptedSerialPorts::kGetTimeouts)) return false;
        timeouts = m_timeouts;
        return true;
    }
    bool SetTimeouts(const SerialTimeouts& timeouts) override
    {
        if (Fails(ScriptedSerialPorts::kSetTimeouts)) return false;
        Session().timeoutsSet.push_back(timeouts);
        m_timeouts = timeouts;
        return true;
    }
    bool WriteByte(BYTE byte) override
    {
        ScriptedSerialPorts::Session& s = Session();
        // Counting comes before the comparison, which makes failingWrite 1-based. With 3, writes
        // one and two are stored, the third is refused and the fourth is stored again; 0 matches
        // no write.
        ++s.writes;
        if (s.writes == m_owner.failingWrite) return false;
        s.bytes.push_back(static_cast<char>(byte));
        return true;
    }
    bool Close() override
    {
        ++Session().closes;
        return true;
    }

private:
    bool Fails(unsigned step) const { return (m_owner.failing & step) != 0; }
    // The reference lasts only until another Open grows the vector, so it is fetched anew for each
    // call.
    ScriptedSerialPorts::Session& Session() { return m_owner.sessions[m_session]; }

    ScriptedSerialPorts& m_owner;
    size_t m_session;
    // Copied when the port is opened; later changes to the script's reported values do not reach
    // this port.
    SerialLineSettings m_lineSettings = m_owner.reportedLineSettings;
    SerialTimeouts m_timeouts = m_owner.reportedTimeouts;
};

} // namespace

std::unique_ptr<SerialPort> HeadlessSerialPorts::Open(const CString&, SerialOpenResult& result)
{
    result = SerialOpenResult::NotFound;
    return nullptr;
}

std::unique_ptr<SerialPort> ScriptedSerialPorts::Open(const CString& name, SerialOpenResult& result)
{
    // Logged before the result is decided, so refused opens appear in openRequests but get no
    // session.
    openRequests.push_back(name);
    result = openResult;
    if (result != SerialOpenResult::Ok) return nullptr;
    sessions.push_back(Session{name, {}, 0, {}, {}, 0});
    return std::make_unique<ScriptedPort>(*this, sessions.size() - 1);
}

// Joins the sessions in the order they were opened. If port A writes 1, port B writes 2 and A then
// writes 3, the result is 132.
std::string ScriptedSerialPorts::AllBytes() const
{
    std::string all;
    for (const Session& s : sessions) all += s.bytes;
    return all;
}

int ScriptedSerialPorts::Closes() const
{
    int n = 0;
    for (const Session& s : sessions) n += s.closes;
    return n;
}

SerialPortService& SerialPorts() { return *g_service; }

SerialPortService* SetSerialPorts(SerialPortService* service)
{
    SerialPortService* previous = g_service;
    g_service = service ? service : &g_headless;
    return previous;
}

} // namespace dv
