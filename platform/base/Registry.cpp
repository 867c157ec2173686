/*
 * Carries out the registry calls on the stored settings. Each read or write of a value loads the
 * settings of the key's root afresh, and a change is saved back before the call returns. A handle
 * holds only a root, a path and the access asked for, so a change made through one handle is seen
 * through the others. One mutex covers both the set of open handles and each sequence of loading,
 * changing and saving.
 */
#include "platform/base/Registry.h"

#include "platform/base/SettingsStore.h"

#include <cstring>
#include <mutex>
#include <set>

struct HKEY__ {
    dv::SettingsRoot root;
    CString path; // canonical, "" for the root
    REGSAM access;
};

namespace {

// The two roots are static objects outside the set of open keys, and they are never deleted.
HKEY__ g_currentUser{dv::SettingsRoot::CurrentUser, CString(), KEY_ALL_ACCESS};
HKEY__ g_localMachine{dv::SettingsRoot::LocalMachine, CString(), KEY_ALL_ACCESS};

// The store is read and written whole; one change at a time.
std::mutex& StoreMutex()
{
    // One thread cannot lock this mutex twice, so the helpers below do not lock it; the registry
    // functions hold it while calling them.
    static std::mutex m;
    return m;
}

// The handles given out and not yet closed, so that a stale or made-up handle is refused
// instead of being followed.
std::set<const HKEY__*>& OpenKeys()
{
    static std::set<const HKEY__*> keys;
    return keys;
}

bool IsValid(HKEY key)
{
    // Only the pointer's value is compared, so a closed handle is never dereferenced. StoreMutex
    // must be held.
    return key == &g_currentUser || key == &g_localMachine || (key && OpenKeys().count(key) > 0);
}

// The canonical path of `subKey` below `key`.
bool SubPath(HKEY key, LPCTSTR subKey, CString& path)
{
    CString sub;
    // Below a key at "Software", "App" gives "Software\App"; below a root it gives just "App".
    if (!dv::SettingsData::CanonicalPath(subKey, sub)) return false;
    if (key->path.IsEmpty()) path = sub;
    else if (sub.IsEmpty()) path = key->path;
    else path = key->path + "\\" + sub;
    // The limit applies to the joined path, not to `subKey` alone.
    return static_cast<std::size_t>(path.GetLength()) <= dv::kMaxSettingsKeyPath;
}

LSTATUS Hand(HKEY__* parent, const CString& path, REGSAM access, PHKEY result)
{
    // The new handle takes its root from the parent, but its access is what the caller asked for.
    // It lives until RegCloseKey deletes it.
    HKEY key = new HKEY__{parent->root, path, access};
    OpenKeys().insert(key);
    *result = key;
    return ERROR_SUCCESS;
}

// A null name and "" both mean the key's default value.
CString NameOf(LPCTSTR name) { return CString(name ? name : ""); }

} // namespace

HKEY const HKEY_CURRENT_USER = &g_currentUser;
HKEY const HKEY_LOCAL_MACHINE = &g_localMachine;

// `result` is nulled before the other checks, so after a failure the caller has no handle to
// close; OpenKey in Profile.cpp relies on this.
LSTATUS RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!IsValid(key)) return ERROR_INVALID_HANDLE;
    CString path;
    if (!SubPath(key, subKey, path)) return ERROR_INVALID_PARAMETER;
    const dv::SettingsData data = dv::LoadSettings(key->root);
    // The root itself can be opened even when nothing is stored under it.
    if (!path.IsEmpty() && !data.FindKey(path)) return ERROR_FILE_NOT_FOUND;
    return Hand(key, path, access, result);
}

LSTATUS RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM access, void*, PHKEY result,
                       LPDWORD disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!IsValid(key)) return ERROR_INVALID_HANDLE;
    CString path;
    if (!SubPath(key, subKey, path)) return ERROR_INVALID_PARAMETER;
    dv::SettingsData data = dv::LoadSettings(key->root);
    bool created = false;
    if (!data.CreateKey(path, &created)) return ERROR_NOT_ENOUGH_QUOTA;
    // Opening a key that already exists changes nothing, so the file is rewritten only for a new
    // one.
    if (created && !dv::SaveSettings(key->root, data)) return ERROR_CANTWRITE;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return Hand(key, path, access, result);
}

LSTATUS RegCloseKey(HKEY key)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    // Closing a root succeeds and does nothing.
    if (key == &g_currentUser || key == &g_localMachine) return ERROR_SUCCESS;
    if (!IsValid(key)) return ERROR_INVALID_HANDLE;
    // Taken out of the set before it is freed, so the set never holds a dead address.
    OpenKeys().erase(key);
    delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY key, LPCTSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!IsValid(key)) return ERROR_INVALID_HANDLE;
    // KEY_WRITE (0x20006) contains the KEY_SET_VALUE bit and KEY_READ (0x20019) does not, so a key
    // opened for reading is refused here.
    if ((key->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_BINARY && type != REG_DWORD)
        return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
    // Null data is accepted only with size 0, which stores an empty value.
    if ((size > 0 && !data) || size > dv::kMaxSettingsValueSize) return ERROR_INVALID_PARAMETER;
    dv::SettingsValue value;
    value.name = NameOf(name);
    if (static_cast<std::size_t>(value.name.GetLength()) > dv::kMaxSettingsName) return ERROR_INVALID_PARAMETER;
    value.type = type;
    if (size > 0) value.data.assign(data, data + size);

    // Loaded again under the lock, so that values written through other handles since the key was
    // opened are kept.
    dv::SettingsData stored = dv::LoadSettings(key->root);
    // The key may have gone from the file since it was opened (another run rewrote it): it
    // comes back, as the value must live somewhere.
    if (!stored.CreateKey(key->path) || !stored.SetValue(key->path, value)) return ERROR_NOT_ENOUGH_QUOTA;
    return dv::SaveSettings(key->root, stored) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegQueryValueEx(HKEY key, LPCTSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!IsValid(key)) return ERROR_INVALID_HANDLE;
    if ((key->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    const dv::SettingsData stored = dv::LoadSettings(key->root);
    const dv::SettingsKey* k = stored.FindKey(key->path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    // Values are filed under the folded form of their name, so the lookup must fold it as well.
    const auto it = k->values.find(dv::SettingsData::Fold(NameOf(name)));
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    const dv::SettingsValue& value = it->second;
    // Set before the size check, so the caller learns the type even when the buffer is too small.
    if (type) *type = value.type;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    // For a value of 5 bytes and a buffer of 3, `*size` becomes 5 and the buffer stays untouched,
    // so the caller can enlarge it and ask again.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed > 0) std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValue(HKEY key, LPCTSTR name)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!IsValid(key)) return ERROR_INVALID_HANDLE;
    if ((key->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
    dv::SettingsData stored = dv::LoadSettings(key->root);
    // A missing value has its own result and causes no save; Profile::WriteProfileString counts it
    // as success.
    if (!stored.DeleteValue(key->path, NameOf(name))) return ERROR_FILE_NOT_FOUND;
    return dv::SaveSettings(key->root, stored) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}
