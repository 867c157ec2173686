#pragma once
// A small HTTPS server on 127.0.0.1 for the update-check tests, on a thread of its own so that
// the client's GUI thread may block while it answers. It serves every GET with one scripted
// answer (status and body, after a delay, or silence), counts the requests, and stops when it
// goes. Its certificate is signed by tests/data/https/test-ca.pem (or, to be refused, is for
// another host or signed by a CA nobody trusts).
#include <QThread>

#include <atomic>
#include <mutex>
#include <string>

namespace updatetest {

class TestHttpsServer : public QThread {
public:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;
        bool silent = false; // accept the connection and never answer
    };

    // certificate: the base name of a pair in tests/data/https ("server", "wrong-host-server",
    // "other-server").
    explicit TestHttpsServer(const std::string& certificate = "server");
    ~TestHttpsServer() override;

    // The port it listens on (0 when it could not start).
    quint16 Port() const { return m_port; }
    // "127.0.0.1:<port>": the download host that reaches it.
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    void SetAnswer(const Answer& answer);
    int Requests() const { return m_requests; }
    std::string LastRequest();

protected:
    void run() override;

private:
    Answer CurrentAnswer();

    std::string m_certificate, m_key;
    std::atomic<quint16> m_port{0};
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ready{false};
    std::mutex m_mutex;
    Answer m_answer;
    std::string m_lastRequest;
};

// The PEM text of a fixture file.
std::string ReadFixture(const std::string& relative);

} // namespace updatetest
