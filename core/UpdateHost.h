#pragma once
// The update server. Its host name is a setting of the program's settings store (section
// "Updates", entry "Host" of the program's key); a user sets it with `dravoline --update-host HOST`.
// Until one is set the host is the reserved name "dravoline.example", which never resolves: the
// program then makes no update check at all, neither at start nor on request, so a default
// installation sends nothing over the network.
#include "platform/base/String.h"

namespace dv {
class Profile;
}

inline constexpr const char* kReservedUpdateHost = "dravoline.example";
inline constexpr const char* kUpdateSettingsSection = "Updates";
inline constexpr const char* kUpdateHostEntry = "Host";

// Whether the host in force is one a user set (not empty, not the reserved name).
bool IsUpdateHostSet();
// A host name or an IPv4 address, with an optional ":port": letters, digits, dots and hyphens in
// labels of 1 to 63 characters, 253 at most; the port 1 to 65535. Nothing that could change the
// URL built around it (no "/", "@", blank, scheme or path).
bool IsValidUpdateHost(const CString& host);
// The host the settings hold, put in force; a missing or unusable entry leaves the reserved name.
void LoadUpdateHostSetting(const dv::Profile& profile);
// Stores the host in the settings ("" or the reserved name removes the entry) and puts it in force.
// False, with the reason in `message`, when the host is not one; on success `message` says what
// the program now does.
bool StoreUpdateHostSetting(dv::Profile& profile, const CString& host, CString& message);

// What the program says when asked to check for updates while no server is set, and what the
// website button says then.
CString NoUpdateServerMessage();
CString NoWebsiteMessage();
