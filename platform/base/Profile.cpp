/*
 * Stores an application's numbers, texts and byte blocks under HKEY_CURRENT_USER through the
 * registry calls. Each getter builds the section's key path, reads the value whole and checks its
 * stored type before decoding it; a failure on the way gives the default or FALSE. Single writes
 * go through one helper that creates the key when needed, while the write of several texts edits
 * one loaded copy of the settings and saves it once. The path is rebuilt from the company and
 * application names on each call, so both names must be set before the first read or write.
 */
#include "platform/base/Profile.h"

#include "platform/base/Registry.h"
#include "platform/base/SettingsStore.h"

#include <cstring>

namespace dv {

namespace {

// A key handle that is closed when it goes out of scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key) RegCloseKey(m_key);
    }
    // Not copyable, because two owners would close the same handle twice.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Reads a value whole: type and bytes. False when it is missing.
bool ReadValue(const CString& path, LPCTSTR entry, DWORD& type, std::vector<BYTE>& bytes)
{
    bytes.clear();
    OpenKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second one fetches the bytes.
    if (RegQueryValueEx(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    bytes.resize(size);
    // An empty value is complete here: data() of an empty vector may be null, which the query
    // would take as another request for the size.
    if (size == 0) return true;
    if (RegQueryValueEx(key.Get(), entry, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) return false;
    // The store is unlocked between the two queries, so the value may have shrunk; one that grew
    // fails above with ERROR_MORE_DATA.
    bytes.resize(size);
    return true;
}

BOOL WriteValue(const CString& path, LPCTSTR entry, DWORD type, const BYTE* data, DWORD size)
{
    OpenKey key;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                       key.Out(), nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The key is created and saved before this point, so a refused value can still leave a new,
    // empty key behind.
    return RegSetValueEx(key.Get(), entry, 0, type, data, size) == ERROR_SUCCESS ? TRUE : FALSE;
}

} // namespace

// With company "Group" and application "App" this gives "Software\Group\App", and without a
// company "Software\App".
CString Profile::AppKeyPath() const
{
    CString path("Software");
    if (!m_company.IsEmpty()) path += CString("\\") + m_company;
    return path + "\\" + m_application;
}

CString Profile::SectionPath(LPCTSTR section) const
{
    return AppKeyPath() + "\\" + CString(section ? section : "");
}

UINT Profile::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    if (!ReadValue(SectionPath(section), entry, type, bytes) || type != REG_DWORD || bytes.size() != 4)
        return static_cast<UINT>(defaultValue);
    // The bytes are joined lowest first, whatever the machine's byte order: 34 12 00 00 (hex)
    // gives 0x1234.
    return static_cast<UINT>(bytes[0]) | (static_cast<UINT>(bytes[1]) << 8) | (static_cast<UINT>(bytes[2]) << 16) |
           (static_cast<UINT>(bytes[3]) << 24);
}

CString Profile::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    if (!ReadValue(SectionPath(section), entry, type, bytes) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString(defaultValue ? defaultValue : "");
    // The stored bytes need not end in a zero, so the scan also stops at their end. REG_EXPAND_SZ
    // text comes back with its %NAME% references unexpanded.
    std::size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0) ++n;
    return CString(std::string(reinterpret_cast<const char*>(bytes.data()), n));
}

BOOL Profile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const
{
    DWORD type = REG_NONE;
    if (!ReadValue(SectionPath(section), entry, type, data) || type != REG_BINARY) {
        // A value of another type has already been read into `data`, so it is emptied again.
        data.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL Profile::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) const
{
    if (!data || !bytes) return FALSE;
    *data = nullptr;
    *bytes = 0;
    std::vector<BYTE> value;
    // An empty value also answers FALSE here, so a buffer is handed out only when there is
    // something in it.
    if (!GetProfileBinary(section, entry, value) || value.empty()) return FALSE;
    *data = new BYTE[value.size()];
    std::memcpy(*data, value.data(), value.size());
    *bytes = static_cast<UINT>(value.size());
    return TRUE;
}

BOOL Profile::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    // Going through an unsigned type keeps the bit pattern of negative numbers: -2 is stored as FE
    // FF FF FF, and casting the UINT from GetProfileInt back to int gives -2 again.
    const auto v = static_cast<std::uint32_t>(value);
    const BYTE bytes[4] = {static_cast<BYTE>(v & 0xFF), static_cast<BYTE>((v >> 8) & 0xFF),
                           static_cast<BYTE>((v >> 16) & 0xFF), static_cast<BYTE>((v >> 24) & 0xFF)};
    return WriteValue(SectionPath(section), entry, REG_DWORD, bytes, 4);
}

BOOL Profile::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (!entry) return FALSE;
    if (!value) {
        OpenKey key;
        // When the section's key cannot be opened, the entry counts as already gone.
        if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_WRITE, key.Out()) != ERROR_SUCCESS)
            return TRUE;
        const LSTATUS status = RegDeleteValue(key.Get(), entry);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
    }
    // The text with its closing zero, as text values are kept.
    const auto size = static_cast<DWORD>(std::strlen(value) + 1);
    return WriteValue(SectionPath(section), entry, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
}

BOOL Profile::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes)
{
    return WriteValue(SectionPath(section), entry, REG_BINARY, data, bytes);
}

BOOL Profile::WriteProfileStrings(LPCTSTR section, const std::vector<TextEntry>& entries)
{
    CString path;
    // This method bypasses the registry calls, so it must bring the path into canonical form
    // itself.
    if (!SettingsData::CanonicalPath(SectionPath(section).c_str(), path)) return FALSE;
    SettingsData stored = LoadSettings(SettingsRoot::CurrentUser);
    if (!stored.CreateKey(path)) return FALSE;
    for (const TextEntry& e : entries) {
        if (!e.value) {
            // The result is not checked, since a missing entry counts as removed.
            stored.DeleteValue(path, e.entry);
            continue;
        }
        SettingsValue value;
        value.name = e.entry;
        value.type = REG_SZ;
        // The text with its closing zero, as text values are kept.
        const std::size_t size = std::strlen(e.value) + 1;
        // Returning here drops the edited copy unsaved, so the stored settings keep all their old
        // entries rather than a part of the new ones.
        if (static_cast<std::size_t>(value.name.GetLength()) > kMaxSettingsName || size > kMaxSettingsValueSize)
            return FALSE;
        value.data.assign(e.value, e.value + size);
        if (!stored.SetValue(path, value)) return FALSE;
    }
    return SaveSettings(SettingsRoot::CurrentUser, stored) ? TRUE : FALSE;
}

Profile& AppProfile()
{
    // Built on first use and shared by all callers, so names set on it hold for each later call.
    static Profile profile;
    return profile;
}

} // namespace dv
