#pragma once
// The application's profile: numbers, texts and byte blocks kept between runs, by section and
// entry, in the settings store under HKEY_CURRENT_USER\Software\<company>\<application>\<section>.
// Without a company the values go under Software\<application>\<section>.
#include "platform/base/String.h"

#include <vector>

namespace dv {

class Profile {
public:
    // The company (or any grouping name) under Software; the application's name comes next.
    void SetRegistryKey(LPCTSTR company) { m_company = company ? company : ""; }
    void SetApplicationName(LPCTSTR name) { m_application = name ? name : ""; }
    const CString& GetRegistryKey() const { return m_company; }
    const CString& GetApplicationName() const { return m_application; }
    // "Software\<company>\<application>" (or "Software\<application>").
    CString AppKeyPath() const;

    // A REG_DWORD entry; `defaultValue` when it is missing or of another type.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    // A text entry (up to its first zero byte); `defaultValue` ("" when null) when it is missing
    // or not text.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    // A REG_BINARY entry; FALSE and `data` empty when it is missing or of another type.
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const;
    // The same into a buffer made with new[] that the caller deletes with delete[].
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) const;

    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    // A null `value` removes the entry (a missing entry counts as removed).
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);
    // Several text entries of one section in a single write of the store; an entry whose value
    // is null is removed.
    struct TextEntry {
        CString entry;
        const char* value = nullptr;
    };
    BOOL WriteProfileStrings(LPCTSTR section, const std::vector<TextEntry>& entries);

private:
    CString SectionPath(LPCTSTR section) const;

    CString m_company;
    CString m_application;
};

// The profile of the running application; the application object names its key and uses it.
Profile& AppProfile();

} // namespace dv
