/*
 * Answers HTTPS requests one connection after another on a thread of its own. The constructor
 * reads the PEM pair, starts run() and waits for the port; run() then encrypts an accepted socket,
 * reads up to the end of the request head, and writes the scripted answer or leaves the client
 * waiting. The answer and the last request cross threads under m_mutex, while the port, the
 * counter and the two flags are atomics. The destructor raises m_stop, which the loops test
 * between short waits, and gives the thread ten seconds to end.
 */
#include "tests/shell/update/TestHttpsServer.h"

#include "tests/TestData.h"

#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <fstream>
#include <iterator>
#include <memory>

namespace updatetest {

namespace {

// Hands over accepted sockets as descriptors, for encryption on this thread.
class DescriptorServer : public QTcpServer {
public:
    // Filled by incomingConnection() during waitForNewConnection() and emptied by run() on the
    // same thread, so it needs no lock.
    std::vector<qintptr> pending;

protected:
    void incomingConnection(qintptr descriptor) override { pending.push_back(descriptor); }
};

constexpr int kStepMs = 20;

} // namespace

std::string ReadFixture(const std::string& relative)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(dv::testing::TestDataPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TestHttpsServer::TestHttpsServer(const std::string& certificate)
    : m_certificate(ReadFixture("https/" + certificate + ".pem")), m_key(ReadFixture("https/" + certificate + ".key"))
{
    // The TLS backend is loaded here, on the caller's thread, before the server's thread needs it.
    QSslSocket::supportsSsl();
    start();
    QElapsedTimer clock;
    clock.start();
    while (!m_ready && clock.elapsed() < 5000) QThread::msleep(5);
}

TestHttpsServer::~TestHttpsServer()
{
    m_stop = true;
    wait(10000);
}

void TestHttpsServer::SetAnswer(const Answer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = answer;
}

TestHttpsServer::Answer TestHttpsServer::CurrentAnswer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answer;
}

std::string TestHttpsServer::LastRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastRequest;
}

void TestHttpsServer::run()
{
    DescriptorServer server;
    if (server.listen(QHostAddress::LocalHost, 0)) m_port = server.serverPort();
    // Set after m_port, so a constructor that sees it reads the final port; it is set after a
    // failed listen too, which leaves the port 0.
    m_ready = true;
    const QSslCertificate certificate(QByteArray::fromStdString(m_certificate), QSsl::Pem);
    const QSslKey key(QByteArray::fromStdString(m_key), QSsl::Rsa, QSsl::Pem);
    // Keeps unanswered sockets open until run() ends. Destroying one would close the connection,
    // and the client would see that instead of silence.
    std::vector<std::unique_ptr<QSslSocket>> silent;
    while (!m_stop) {
        server.waitForNewConnection(kStepMs);
        while (!server.pending.empty() && !m_stop) {
            auto socket = std::make_unique<QSslSocket>();
            socket->setSocketDescriptor(server.pending.front());
            server.pending.erase(server.pending.begin());
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            socket->startServerEncryption();
            if (!socket->waitForEncrypted(5000)) continue; // a client that refused the certificate
            QByteArray request;
            QElapsedTimer clock;
            clock.start();
            while (!request.contains("\r\n\r\n") && clock.elapsed() < 5000 && !m_stop) {
                if (socket->waitForReadyRead(kStepMs)) request += socket->readAll();
            }
            // Counted after the handshake, so a refused certificate adds nothing, and before the
            // reply, so a client holding its answer finds the count and LastRequest() up to date.
            ++m_requests;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lastRequest = request.toStdString();
            }
            // A copy, so the delay below runs without the lock and SetAnswer() is not held up.
            const Answer answer = CurrentAnswer();
            if (answer.silent) {
                silent.push_back(std::move(socket));
                continue;
            }
            clock.restart();
            while (clock.elapsed() < answer.delayMs && !m_stop) QThread::msleep(kStepMs);
            std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + (answer.status == 200 ? " OK" : " Other") +
                                "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
            socket->flush();
            socket->waitForBytesWritten(5000);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(1000);
        }
    }
}

} // namespace updatetest
