// The update check: the state file, fetching the version file, and comparing versions.
#include "shell/update/VersionUpdateDlg.h"

#include "core/AppState.h"
#include "core/UpdateHost.h"
#include "shell/update/MsgDlg.h"

#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Network.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kUserAgent = "Update search";
// A state file is a few dozen bytes; anything much larger is not one.
constexpr std::streamsize kMaxStateBytes = 4096;

CString StatePath(const CString& name) { return dv::JoinPath(dv::ConfigFolder(), name); }

// A version field as the C library reads an integer (blanks, a sign, digits; nothing readable is
// 0), saturating instead of overflowing.
long long FieldValue(const std::string& field)
{
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        const int digit = field[i] - '0';
        if (value > (LLONG_MAX - digit) / 10) {
            value = LLONG_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Major, minor and patch of a version text; missing fields are 0.
void SplitVersion(const CString& text, long long fields[3])
{
    const std::string& s = text.str();
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        if (start > s.size()) {
            fields[i] = 0;
            continue;
        }
        const size_t dot = s.find('.', start);
        fields[i] = FieldValue(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        start = dot == std::string::npos ? s.size() + 1 : dot + 1;
    }
}

CString UnableMessage(const dv::HttpResponse& r, const CString& host)
{
    CString reason;
    switch (r.outcome) {
    case dv::HttpResponse::Outcome::NoAnswer: reason.Format("No answer from %s.", host.c_str()); break;
    case dv::HttpResponse::Outcome::Untrusted: reason.Format("The certificate of %s is not trusted.", host.c_str()); break;
    case dv::HttpResponse::Outcome::Status: reason.Format("%s answered with status %d.", host.c_str(), r.status); break;
    case dv::HttpResponse::Outcome::TooLong:
    case dv::HttpResponse::Outcome::Ok: reason = "The version file is empty or longer than 511 bytes."; break;
    default: reason.Format("%s could not be reached.", host.c_str()); break;
    }
    return "Unable to check for updates.\n" + reason;
}

} // namespace

CString CVersionUpdateDlg::Today()
{
    std::tm now = dv::Clocks().LocalNow();
    char text[32] = {};
    std::strftime(text, sizeof text, "%m%d%Y", &now);
    return CString(text);
}

bool CVersionUpdateDlg::ReadState(int& flag, CString& referenceVersion, CString& checkDate)
{
    const CString path = StatePath(m_stateFileName);
    bool read = false;
    if (dv::FileExists(path)) {
        std::ifstream in(path.c_str(), std::ios::binary);
        std::vector<std::uint8_t> bytes;
        char c;
        while (in.get(c) && static_cast<std::streamsize>(bytes.size()) <= kMaxStateBytes)
            bytes.push_back(static_cast<std::uint8_t>(c));
        if (static_cast<std::streamsize>(bytes.size()) <= kMaxStateBytes) {
            try {
                CMemFile file(std::move(bytes));
                CArchive ar(&file, CArchive::load);
                std::int32_t storedFlag = 0;
                CString storedVersion;
                CString storedDate;
                ar >> storedFlag >> storedVersion >> storedDate;
                flag = storedFlag;
                referenceVersion = storedVersion;
                checkDate = storedDate;
                read = true;
            } catch (const CException&) {
                // A short or damaged file counts as missing.
            }
        }
    }
    if (!read) WriteState(m_doNotNotify, m_referenceVersion, m_checkDate);
    return read;
}

void CVersionUpdateDlg::WriteState(int flag, const CString& referenceVersion, const CString& checkDate)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << std::int32_t(flag) << referenceVersion << checkDate;
        ar.Close();
    }
    // An unwritable state file is skipped: the check goes on, and runs again next time.
    if (dv::MakeFolders(dv::ConfigFolder())) dv::WriteFileSafely(StatePath(m_stateFileName), mem.Data());
}

bool CVersionUpdateDlg::CheckForUpdates()
{
    // Without a server of the user's there is nobody to ask.
    if (!IsUpdateHostSet()) {
        m_message = NoUpdateServerMessage();
        return false;
    }
    ShowWaitMsg("Checking for new versions.");
    dv::HttpRequest request;
    request.url = GetDownloadUrl() + GetVersionFileName();
    request.userAgent = kUserAgent;
    request.maxBodyBytes = kMaxVersionFileBytes;
    request.timeoutMs = m_timeoutMs;
    const dv::HttpResponse response = dv::Http().Get(request);
    HideWaitMsg();
    if (response.outcome != dv::HttpResponse::Outcome::Ok || response.body.empty() ||
        response.body.size() > kMaxVersionFileBytes) {
        m_message = UnableMessage(response, dv::HostOfUrl(request.url));
        return false;
    }
    const std::string& text = response.body;
    const size_t semicolon = text.find(';');
    if (semicolon == std::string::npos) {
        m_newVersion = CString();
        m_installerName = CString();
    } else {
        m_newVersion = CString(text.substr(0, semicolon));
        m_installerName = CString(text.substr(semicolon + 1));
    }
    return true;
}

bool CVersionUpdateDlg::IsNewerVersion(const CString& current, const CString& candidate)
{
    long long a[3];
    long long b[3];
    SplitVersion(current, a);
    SplitVersion(candidate, b);
    m_majorOrMinor = false;
    if (b[0] > a[0] || (b[0] == a[0] && b[1] > a[1])) {
        m_majorOrMinor = true;
        return true;
    }
    return b[0] == a[0] && b[1] == a[1] && b[2] > a[2];
}

bool CVersionUpdateDlg::AutoCheck()
{
    // No server set: no check, and no state file written for one.
    if (!IsUpdateHostSet()) return false;
    const bool existed = ReadState(m_doNotNotify, m_referenceVersion, m_checkDate);
    const CString today = Today();
    if (existed && m_checkDate == today) return false;
    // The day counts as checked from here on, whatever the network does.
    m_checkDate = today;
    WriteState(m_doNotNotify, m_referenceVersion, m_checkDate);
    if (!CheckForUpdates()) return false;
    if (!IsNewerVersion(m_referenceVersion, m_newVersion)) return false;
    m_doNotNotify = 0;
    return true;
}

bool CVersionUpdateDlg::CheckNow()
{
    if (!IsUpdateHostSet()) {
        m_message = NoUpdateServerMessage();
        return false;
    }
    ReadState(m_doNotNotify, m_referenceVersion, m_checkDate);
    if (!CheckForUpdates()) return false;
    if (IsNewerVersion(GetVersionText(), m_newVersion)) return true;
    m_message = "There are no updates available.";
    return false;
}
