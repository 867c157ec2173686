#pragma once
// The HTTP service on Qt's network access: https only, the server's certificate and host name
// checked against the system's certificate authorities (and any the owner adds, as a test does
// for its own server), no cache, the system's proxy settings, no redirects. While a request runs
// the calling (GUI) thread keeps running timers and painting but takes no input.
#include "platform/base/Network.h"

#include <string>
#include <vector>

namespace dv {

class QtHttpService : public HttpService {
public:
    // extraCaPem: PEM certificates trusted besides the system's.
    explicit QtHttpService(std::vector<std::string> extraCaPem = {});
    HttpResponse Get(const HttpRequest& request) override;

private:
    std::vector<std::string> m_extraCaPem;
};

} // namespace dv
