/*
 * Moves the update host between the settings store and the download host in force, with the same
 * validity check in both directions. Loading reads the entry and puts it in force; storing checks
 * the host, writes the entry, then puts it in force. Having no server is an absent entry in the
 * settings but the reserved name in force, so both paths convert between the two.
 */
#include "core/UpdateHost.h"

#include "core/AppState.h"

#include "platform/base/Profile.h"

#include <cctype>
#include <string>

namespace {

constexpr const char* kHowToSet = "To set one, run: dravoline --update-host HOST\n"
                                  "(HOST is the name of the server that publishes Dravoline's versions).";

bool IsReserved(const CString& host)
{
    // Lowering a copy makes the comparison ignore case, which relies on kReservedUpdateHost being
    // written in lower case.
    CString lower = host;
    lower.MakeLower();
    return lower == kReservedUpdateHost;
}

bool IsValidName(const std::string& name)
{
    if (name.empty() || name.size() > 253) return false;
    size_t label = 0;
    // Runs one step past the last character so that the end closes the final label as a dot does:
    // in "a.bc", i = 1 closes a label of 1 and i = 4 one of 2.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '.') {
            // Labels are 1 to 63 characters and neither begin nor end with a hyphen.
            if (label == 0 || label > 63) return false;
            // Must follow the length test: with label at least 1, both indexes fall inside the
            // label.
            if (name[i - label] == '-' || name[i - 1] == '-') return false;
            label = 0;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '-') return false;
        ++label;
    }
    return true;
}

bool IsValidPort(const std::string& port)
{
    // At most five digits keep value within 99999, so the sum below cannot overflow.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

bool IsUpdateHostSet()
{
    const CString host = GetDownloadHost();
    return !host.IsEmpty() && !IsReserved(host);
}

bool IsValidUpdateHost(const CString& host)
{
    const std::string& s = host.str();
    const size_t colon = s.find(':');
    // The first colon splits the text, so a second one lands in the port and fails the digit test.
    if (colon == std::string::npos) return IsValidName(s);
    return IsValidName(s.substr(0, colon)) && IsValidPort(s.substr(colon + 1));
}

void LoadUpdateHostSetting(const dv::Profile& profile)
{
    const CString stored = profile.GetProfileString(kUpdateSettingsSection, kUpdateHostEntry, "");
    SetDownloadHost(!stored.IsEmpty() && IsValidUpdateHost(stored) ? stored : CString(kReservedUpdateHost));
}

bool StoreUpdateHostSetting(dv::Profile& profile, const CString& host, CString& message)
{
    const bool clear = host.IsEmpty() || IsReserved(host);
    if (!clear && !IsValidUpdateHost(host)) {
        message = "\"" + host + "\" is not a host name: give a name such as updates.example.org, "
                  "or an address, with an optional :port. The update server setting is unchanged.";
        return false;
    }
    // Done before SetDownloadHost so that a failed write leaves the host in force as it was.
    if (!profile.WriteProfileString(kUpdateSettingsSection, kUpdateHostEntry, clear ? nullptr : host.c_str())) {
        message = "The update server setting could not be written; it is unchanged.";
        return false;
    }
    SetDownloadHost(clear ? CString(kReservedUpdateHost) : host);
    message = clear ? CString("No update server is set: Dravoline does not check for updates.")
                    : "Update server set to " + host + ": Dravoline checks https://" + host +
                          "/ for updates once a day at start and on Options > Check for updates.";
    return true;
}

CString NoUpdateServerMessage()
{
    return CString("No update server is set, so Dravoline does not check for updates.\n") + kHowToSet;
}

CString NoWebsiteMessage()
{
    return CString("No update server is set, so there is no website to open.\n") + kHowToSet;
}
