#pragma once
// The contents of one settings file: the keys of one root (the current user's, the machine's)
// with their named values, and the file format that holds them.
//
// Keys are paths of names separated by "\" ("Software\Company\Program\Section"); key paths and
// value names compare without regard to case, as users of such settings expect, and keep the
// case they were created with. Names and data are Windows-1252 bytes. The whole store is one
// file, so no name ever becomes a path on the disk.
//
// File layout, all integers little-endian:
//   8 bytes  "DVSTORE1"
//   u32      number of entries that follow
//   entries, each: u8 kind, u32 length of the body, then the body
//     kind 1, a key:    u16 path length, path bytes
//     kind 2, a value:  u16 key path length, key path bytes, u16 name length, name bytes,
//                       u32 type, u32 data length, data bytes
//   u32      CRC-32 (the zip polynomial) of every byte before it
// A file whose magic, framing or CRC is wrong reads as empty. Entries of another kind, or beyond
// the limits below, are skipped; the file is rewritten without them at the next write.
#include "platform/base/String.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dv {

// Limits that keep a damaged or hostile file from costing more than a settings file should.
inline constexpr std::size_t kMaxSettingsKeyPath = 512;       // bytes of a whole key path
inline constexpr std::size_t kMaxSettingsName = 255;          // bytes of a key or value name
inline constexpr std::size_t kMaxSettingsValueSize = 65536;   // bytes of one value's data
inline constexpr std::size_t kMaxSettingsEntries = 4096;      // keys plus values
inline constexpr std::size_t kMaxSettingsFileSize = 4u << 20; // bytes of the whole file

struct SettingsValue {
    CString name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

struct SettingsKey {
    CString path;
    // By the name folded to lower case.
    std::map<std::string, SettingsValue> values;
};

class SettingsData {
public:
    // Replaces the contents by those of a file's bytes; false (and empty) when the bytes are not a
    // sound settings file.
    bool Parse(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Serialize() const;

    // A key path in its canonical form: empty components dropped, "\" between the rest. "" for
    // the root itself. False when the path breaks a limit.
    static bool CanonicalPath(const char* path, CString& canonical);
    // The lower-case form by which paths and names are compared.
    static std::string Fold(const CString& text);

    const SettingsKey* FindKey(const CString& canonicalPath) const;
    SettingsKey* FindKey(const CString& canonicalPath);
    // Creates the key and the keys above it; false when that would break the entry limit.
    bool CreateKey(const CString& canonicalPath, bool* created = nullptr);
    // Sets a value of an existing key; false when that would break the entry limit.
    bool SetValue(const CString& canonicalPath, const SettingsValue& value);
    bool DeleteValue(const CString& canonicalPath, const CString& name);

    // Keys (the root not counted) plus values.
    std::size_t EntryCount() const { return m_entries; }
    const std::map<std::string, SettingsKey>& Keys() const { return m_keys; }

private:
    std::map<std::string, SettingsKey> m_keys; // by folded path
    std::size_t m_entries = 0;
};

// CRC-32 as zip computes it.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count);

enum class SettingsRoot { CurrentUser, LocalMachine };

// The folder of the settings files: ConfigFolder() unless a test set another ("" restores it).
CString SettingsFolder();
void SetSettingsFolder(const CString& folder);
// The file of one root in that folder.
CString SettingsFilePath(SettingsRoot root);

// Reads a root's file; a missing, unreadable, oversized or corrupt file gives empty contents.
SettingsData LoadSettings(SettingsRoot root);
// Writes a root's file whole, through a temporary file renamed over it.
bool SaveSettings(SettingsRoot root, const SettingsData& data, CString* error = nullptr);

} // namespace dv
