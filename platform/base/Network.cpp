/*
 * Checks URLs and keeps the HTTP service and URL opener in force, each behind a pointer that
 * starts at a headless object. Callers reach them through Http and UrlOpeners, and the setters
 * swap them. DesktopUrlOpener tests a URL with IsHttpsUrl, which builds on HostOfUrl, before it
 * starts a program.
 */
#include "platform/base/Network.h"

#include "platform/base/Services.h"

namespace dv {

namespace {

constexpr const char* kHttps = "https://";
constexpr int kHttpsLength = 8;

HeadlessHttp g_headlessHttp;
HttpService* g_http = &g_headlessHttp;
RecordingUrlOpener g_headlessOpener;
UrlOpener* g_opener = &g_headlessOpener;

} // namespace

CString HostOfUrl(const CString& url)
{
    if (url.GetLength() <= kHttpsLength || url.Left(kHttpsLength) != CString(kHttps)) return CString();
    // The host ends at the first of the four marks, so a rest of "host:8080/x" gives "host";
    // without a mark, end is npos and the whole rest is the host.
    const std::string rest = url.Mid(kHttpsLength).str();
    const size_t end = rest.find_first_of("/:?#");
    return CString(rest.substr(0, end));
}

bool IsHttpsUrl(const CString& url)
{
    const CString host = HostOfUrl(url);
    if (host.IsEmpty()) return false;
    // Nothing in a URL handed to another program may be a control character or a blank.
    for (int i = 0; i < url.GetLength(); ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as blanks.
        const auto c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

HttpResponse HeadlessHttp::Get(const HttpRequest&) { return HttpResponse{}; }

HttpResponse RecordingHttp::Get(const HttpRequest& request)
{
    requested.push_back(request.url);
    return HttpResponse{};
}

bool DesktopUrlOpener::Open(const CString& url)
{
    if (!IsHttpsUrl(url)) return false;
    CString error;
    return Processes().Start(m_program, {url}, &error);
}

bool RecordingUrlOpener::Open(const CString& url)
{
    opened.push_back(url);
    return IsHttpsUrl(url);
}

HttpService& Http() { return *g_http; }

HttpService* SetHttp(HttpService* service)
{
    HttpService* previous = g_http;
    // The service is not owned: the caller keeps it alive until another one is set.
    g_http = service ? service : &g_headlessHttp;
    return previous;
}

UrlOpener& UrlOpeners() { return *g_opener; }

UrlOpener* SetUrlOpener(UrlOpener* service)
{
    UrlOpener* previous = g_opener;
    g_opener = service ? service : &g_headlessOpener;
    return previous;
}

} // namespace dv
