/*
 * Performs one HTTPS GET and blocks until it has an outcome. Get starts the request on a network
 * manager of its own and runs a local event loop until the reply finishes. The deadline and the
 * size bound both end it early by aborting the reply, each leaving a flag that says why. The
 * flags, HTTP status and network error are then reduced to a single outcome, and the body is
 * handed over only for status 200.
 */
#include "platform/ui/QtHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace dv {

QtHttpService::QtHttpService(std::vector<std::string> extraCaPem) : m_extraCaPem(std::move(extraCaPem)) {}

HttpResponse QtHttpService::Get(const HttpRequest& request)
{
    HttpResponse response;
    if (!IsHttpsUrl(request.url)) return response;
    // This setting holds for the whole application, not just for this request.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    QNetworkAccessManager manager;
    // A redirect is not followed, so a 302 comes back as outcome Status with 302.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest req(QUrl(QString::fromLatin1(request.url.c_str())));
    req.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(request.userAgent.c_str()));
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setRawHeader("Cache-Control", "no-cache");
    req.setRawHeader("Pragma", "no-cache");
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extraCaPem.empty()) {
        // The extra certificates are added to the default authorities and do not replace them.
        QList<QSslCertificate> cas = ssl.caCertificates();
        for (const std::string& pem : m_extraCaPem)
            cas += QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem);
        ssl.setCaCertificates(cas);
    }
    req.setSslConfiguration(ssl);

    QNetworkReply* reply = manager.get(req);
    QByteArray body;
    bool tooLong = false;
    bool timedOut = false;
    bool untrusted = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // Aborting makes the reply emit finished, which quits the loop. The reply's error is the
        // same for both aborts, so only the flags tell them apart.
        reply->abort();
    });
    // The errors are noted but not ignored, so the handshake still fails and the reply ends.
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>&) { untrusted = true; });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // A version file is a line; more than the bound is not one, and is not read on.
        if (static_cast<size_t>(body.size()) > request.maxBodyBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(request.timeoutMs);
    // A reply that has already finished would not quit the loop again, so the loop is skipped
    // then. User input is held back while waiting, so the user cannot start other actions in the
    // middle of this call.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // Bytes that arrived without a last readyRead are collected here, which is why the size is
    // tested again below.
    if (!tooLong) body += reply->readAll();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    // The order matters. An abort also sets a network error, so the flags are tested before it. Qt
    // reports a 404 as an error too, so the status comes first and gives Status with 404 rather
    // than Unreachable. Status 0 means that no HTTP answer arrived.
    if (untrusted || error == QNetworkReply::SslHandshakeFailedError) {
        response.outcome = HttpResponse::Outcome::Untrusted;
    } else if (timedOut) {
        response.outcome = HttpResponse::Outcome::NoAnswer;
    } else if (tooLong || static_cast<size_t>(body.size()) > request.maxBodyBytes) {
        response.outcome = HttpResponse::Outcome::TooLong;
    } else if (status != 0 && status != 200) {
        response.outcome = HttpResponse::Outcome::Status;
        response.status = status;
    } else if (error != QNetworkReply::NoError || status == 0) {
        response.outcome = error == QNetworkReply::TimeoutError ? HttpResponse::Outcome::NoAnswer
                                                                 : HttpResponse::Outcome::Unreachable;
    } else {
        response.outcome = HttpResponse::Outcome::Ok;
        response.status = status;
        response.body = body.toStdString();
    }
    return response;
}

} // namespace dv
