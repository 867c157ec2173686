#pragma once
// Reaching the network: fetching one small file over HTTPS, and opening a web page in the
// desktop's browser. Both are services: the headless HTTP service fails at once (so a test or a
// command-line run never reaches the network) and the headless URL opener only records.
#include "platform/base/Services.h"
#include "platform/base/String.h"

#include <string>
#include <vector>

namespace dv {

// "https://" followed by a host: the only URLs either service accepts.
bool IsHttpsUrl(const CString& url);
// The host of such a URL (without port); empty for any other text.
CString HostOfUrl(const CString& url);

// One GET. The answer is taken whole only when the server answered 200 with a body of at most
// maxBodyBytes; the service never caches, follows no redirect, and checks the server's
// certificate and host name.
struct HttpRequest {
    CString url;
    CString userAgent;
    size_t maxBodyBytes = 511;
    int timeoutMs = 10000;
};

struct HttpResponse {
    enum class Outcome {
        Ok,           // status 200, body within the bound (possibly empty)
        Unreachable,  // no connection (name, route, refused, not https)
        NoAnswer,     // connected but nothing within the time allowed
        Untrusted,    // the certificate or its host name did not check out
        Status,       // an answer other than 200 (status holds it)
        TooLong,      // the body went past maxBodyBytes
    };
    Outcome outcome = Outcome::Unreachable;
    int status = 0;
    std::string body;
};

class HttpService {
public:
    virtual ~HttpService() = default;
    virtual HttpResponse Get(const HttpRequest& request) = 0;
};

// Headless: every request fails at once as unreachable.
class HeadlessHttp : public HttpService {
public:
    HttpResponse Get(const HttpRequest& request) override;
};

// Test double: records the URL of every request and answers each as unreachable.
class RecordingHttp : public HttpService {
public:
    HttpResponse Get(const HttpRequest& request) override;
    std::vector<CString> requested;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Shows the page in the desktop's browser; false when the URL is not https or the browser
    // could not be started.
    virtual bool Open(const CString& url) = 0;
};

// Hands the URL, as one argument and never through a shell, to the desktop's opener program
// through the process launcher in force. Anything but an https URL is refused.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(CString openerProgram = "/usr/bin/xdg-open") : m_program(std::move(openerProgram)) {}
    bool Open(const CString& url) override;

private:
    CString m_program;
};

// Headless and test double: records each URL it is asked to open (https or not) and answers
// false for anything but https.
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const CString& url) override;
    std::vector<CString> opened;
};

// The services in force. Setting one returns the previous; nullptr restores the headless one.
HttpService& Http();
HttpService* SetHttp(HttpService* service);
UrlOpener& UrlOpeners();
UrlOpener* SetUrlOpener(UrlOpener* service);

using HttpScope = ServiceScope<HttpService, SetHttp>;
using UrlOpenerScope = ServiceScope<UrlOpener, SetUrlOpener>;

} // namespace dv
