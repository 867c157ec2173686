#pragma once
// The settings store under its Windows names: keys opened and created under the two roots, and
// string, number and binary values read and written in them. Each root is one file in the
// per-user configuration folder (SettingsStore.h); every change rewrites that file whole through
// a temporary file, so a crash never leaves half a file behind.
#include "platform/base/Types.h"

// An open key. The two roots are fixed handles; every other one comes from RegOpenKeyEx or
// RegCreateKeyEx and is given back with RegCloseKey.
struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;

// Results, with their Windows numbers.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_NOT_ENOUGH_QUOTA = 1816;

// Value types kept by the store.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;         // text with its closing zero byte
inline constexpr DWORD REG_EXPAND_SZ = 2;  // the same, holding %NAME% references
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;      // four bytes, little-endian

// Access asked for when opening a key.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key below `key`; ERROR_FILE_NOT_FOUND when it does not exist.
LSTATUS RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens a key below `key`, creating it and the keys above it when missing. `className` and
// `security` are accepted and not used.
LSTATUS RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR className, DWORD options, REGSAM access,
                       void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);
// Stores `size` bytes of `data` as the value `name` ("" or null: the key's default value).
// Types are REG_SZ, REG_EXPAND_SZ, REG_BINARY and REG_DWORD (exactly four bytes).
LSTATUS RegSetValueEx(HKEY key, LPCTSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Reads the value `name`. With `data` null, `*size` receives the size it needs; with a buffer too
// small, `*size` receives the size and the answer is ERROR_MORE_DATA.
LSTATUS RegQueryValueEx(HKEY key, LPCTSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegDeleteValue(HKEY key, LPCTSTR name);
