// What the network services accept: only https URLs with a host reach the browser, as one
// argument of the desktop's opener; the headless HTTP service never connects.
#include "platform/base/Network.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace {

// Puts each URL through the host parser, the https check and the opener; the last two must agree
// on every row.
TEST(Network, OnlyHttpsUrlsWithAHostReachTheBrowser)
{
    struct Case {
        const char* url;
        const char* host; // "" when none
        bool accepted;
    };
    const Case cases[] = {
        {"https://www.dravoline.example/", "www.dravoline.example", true},
        {"https://127.0.0.1:8443/downloads/", "127.0.0.1", true},
        {"https://host", "host", true},
        {"http://www.dravoline.example/", "", false},
        {"file:///etc/passwd", "", false},
        {"https://", "", false},
        {"https:///path", "", false},
        {"HTTPS://host/", "", false},
        {"https://host/a b", "host", false}, // a blank or a control character in the URL
        {"https://host/\n--option", "host", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(dv::HostOfUrl(c.url), CString(c.host));
        const bool accepted = c.accepted;
        EXPECT_EQ(dv::IsHttpsUrl(c.url), accepted);

        dv::RecordingLauncher launcher;
        // Replaces the process launcher for this row, so the opener's request is recorded and no
        // browser starts.
        dv::ProcessScope scope(&launcher);
        dv::DesktopUrlOpener browser("/usr/bin/xdg-open");
        EXPECT_EQ(browser.Open(c.url), accepted);
        if (accepted) {
            ASSERT_EQ(launcher.launches.size(), 1u);
            EXPECT_EQ(launcher.launches[0].program, CString("/usr/bin/xdg-open"));
            // The whole URL must arrive unchanged as the sole argument.
            EXPECT_EQ(launcher.launches[0].args, (std::vector<CString>{c.url}));
        } else {
            // A refused URL must be stopped before the launcher, not just reported as false.
            EXPECT_TRUE(launcher.launches.empty());
        }
    }
}

TEST(Network, TheHeadlessServicesNeverReachOut)
{
    dv::HttpRequest request;
    request.url = "https://www.dravoline.example/downloads/Dravoline_installer/DravolineVersion.txt";
    // No HTTP double is installed here, so this is the service the test program runs with; it
    // answers Unreachable with an empty body.
    const dv::HttpResponse response = dv::Http().Get(request);
    EXPECT_EQ(response.outcome, dv::HttpResponse::Outcome::Unreachable);
    EXPECT_TRUE(response.body.empty());

    dv::RecordingLauncher launcher;
    dv::ProcessScope scope(&launcher);
    // The opener reports success for an https URL and still refuses http, yet the recording
    // launcher shows that neither call started a program.
    EXPECT_TRUE(dv::UrlOpeners().Open("https://www.dravoline.example/"));
    EXPECT_FALSE(dv::UrlOpeners().Open("http://www.dravoline.example/"));
    EXPECT_TRUE(launcher.launches.empty());
}

} // namespace
