/*
 * Keeps a tree of registry-like keys and values in memory and stores it as one checksummed binary
 * file per root. LoadSettings reads a file and hands its bytes to Parse; SaveSettings passes the
 * result of Serialize to WriteFileSafely. Lookups use lower-cased paths and names, while the
 * original spelling is kept beside them for writing. m_entries counts the stored keys and values,
 * and each change to them must keep it in step, because the entry limit is tested against it.
 * Paths given to the lookup and edit methods must already be in the form CanonicalPath produces.
 */
#include "platform/base/SettingsStore.h"

#include "platform/base/Paths.h"
#include "platform/base/Registry.h"
#include "platform/base/SafeWrite.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace dv {

namespace {

constexpr char kMagic[8] = {'D', 'V', 'S', 'T', 'O', 'R', 'E', '1'};
constexpr std::uint8_t kKindKey = 1;
constexpr std::uint8_t kKindValue = 2;
// Magic, entry count and CRC: the smallest sound file.
constexpr std::size_t kFrameBytes = sizeof(kMagic) + 4 + 4;

// Parse drops values of any other type.
bool IsStoredType(std::uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_BINARY || type == REG_DWORD;
}

// Reads little-endian fields from a span of bytes; every read checks what is left first.
class Reader {
public:
    // Borrows the bytes; the buffer must outlive the reader.
    Reader(const std::uint8_t* p, std::size_t n) : m_p(p), m_left(n) {}
    std::size_t Left() const { return m_left; }
    bool U8(std::uint8_t& v) { return Take(&v, 1); }
    bool U16(std::uint16_t& v)
    {
        std::uint8_t b[2];
        if (!Take(b, 2)) return false;
        // The low byte comes first: 34 12 reads as 0x1234.
        v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        std::uint8_t b[4];
        if (!Take(b, 4)) return false;
        // Each byte is widened to 32 unsigned bits before the shift; as an int, a top byte of 0x80
        // or more would not fit after shifting by 24.
        v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    // Text of a u16 length.
    bool Text(CString& text)
    {
        std::uint16_t n = 0;
        // When the text is cut short, the two length bytes have already been consumed. The reader
        // is not rewound, so a caller gives up on the record after a failure.
        if (!U16(n) || n > m_left) return false;
        text = CString(std::string(reinterpret_cast<const char*>(m_p), n));
        Skip(n);
        return true;
    }
    bool Bytes(std::size_t n, std::vector<std::uint8_t>& out)
    {
        if (n > m_left) return false;
        out.assign(m_p, m_p + n);
        Skip(n);
        return true;
    }
    const std::uint8_t* Here() const { return m_p; }
    // Does no check of its own: n must not exceed Left(), or m_left would wrap round to a huge
    // number.
    void Skip(std::size_t n) { m_p += n; m_left -= n; }

private:
    bool Take(std::uint8_t* out, std::size_t n)
    {
        if (n > m_left) return false;
        std::memcpy(out, m_p, n);
        Skip(n);
        return true;
    }
    const std::uint8_t* m_p;
    std::size_t m_left;
};

// Stores the low 16 bits, so a text passed to PutText must be shorter than 65536 bytes for its
// length to match.
void PutU16(std::vector<std::uint8_t>& out, std::size_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void PutText(std::vector<std::uint8_t>& out, const CString& text)
{
    PutU16(out, text.str().size());
    out.insert(out.end(), text.str().begin(), text.str().end());
}

// A local static is built on first use, so the override can be set or read even while other
// globals are still being initialised.
CString& FolderOverride()
{
    static CString folder;
    return folder;
}

} // namespace

// The common reflected CRC-32, one table lookup per byte. The text 123456789 gives 0xCBF43926, and
// no bytes at all give 0. Files already saved depend on this result, so changing it would make
// Parse refuse them.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Runs the eight bits of one byte value through the polynomial, lowest bit first.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Produces the map key for a path or name, so that Abc and ABC find the same entry.
std::string SettingsData::Fold(const CString& text)
{
    CString folded(text);
    folded.MakeLower();
    return folded.str();
}

bool SettingsData::CanonicalPath(const char* path, CString& canonical)
{
    canonical.Empty();
    if (!path) return true;
    const char* p = path;
    while (*p) {
        const char* end = std::strchr(p, '\\');
        // The last part has no separator after it and runs to the end of the string.
        const std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (n > kMaxSettingsName) return false;
        if (n > 0) {
            if (!canonical.IsEmpty()) canonical += '\\';
            canonical.Append(p, static_cast<int>(n));
            if (static_cast<std::size_t>(canonical.GetLength()) > kMaxSettingsKeyPath) return false;
        }
        p += n;
        if (*p == '\\') ++p;
    }
    return true;
}

// A const lookup cannot insert, so a root that is not stored yet is answered with a shared empty
// key. Any other missing key gives null.
const SettingsKey* SettingsData::FindKey(const CString& canonicalPath) const
{
    if (canonicalPath.IsEmpty()) {
        static const SettingsKey emptyRoot;
        const auto it = m_keys.find(std::string());
        return it == m_keys.end() ? &emptyRoot : &it->second;
    }
    const auto it = m_keys.find(Fold(canonicalPath));
    return it == m_keys.end() ? nullptr : &it->second;
}

// Asking for the root inserts it when absent. That entry is not counted in m_entries, and
// Serialize writes no key record for it.
SettingsKey* SettingsData::FindKey(const CString& canonicalPath)
{
    if (canonicalPath.IsEmpty()) {
        // The root always exists; it is stored only once it holds something.
        return &m_keys[std::string()];
    }
    const auto it = m_keys.find(Fold(canonicalPath));
    return it == m_keys.end() ? nullptr : &it->second;
}

// Creates the key together with its missing parents: for A\B\C with A present, it adds A\B and
// A\B\C. The root needs no creation and returns true with created left false.
bool SettingsData::CreateKey(const CString& canonicalPath, bool* created)
{
    if (created) *created = false;
    if (canonicalPath.IsEmpty()) return true;
    // Every key above this one, then the key itself.
    std::vector<CString> missing;
    int start = 0;
    while (true) {
        const int sep = canonicalPath.Find('\\', start);
        // Walks the prefixes from the shortest to the full path, so parents enter the list ahead
        // of their children.
        const CString prefix = sep < 0 ? canonicalPath : canonicalPath.Left(sep);
        if (m_keys.find(Fold(prefix)) == m_keys.end()) missing.push_back(prefix);
        if (sep < 0) break;
        start = sep + 1;
    }
    if (missing.empty()) return true;
    // The limit is tested for the whole list before anything is inserted, so a refused call leaves
    // no parents behind.
    if (m_entries + missing.size() > kMaxSettingsEntries) return false;
    for (const CString& path : missing) {
        SettingsKey key;
        key.path = path;
        m_keys.emplace(Fold(path), std::move(key));
        ++m_entries;
    }
    if (created) *created = true;
    return true;
}

// The key must exist already; this method does not create it. The root is the exception, since
// FindKey supplies it.
bool SettingsData::SetValue(const CString& canonicalPath, const SettingsValue& value)
{
    SettingsKey* key = FindKey(canonicalPath);
    if (!key) return false;
    const std::string folded = Fold(value.name);
    const auto it = key->values.find(folded);
    if (it != key->values.end()) {
        // A value written again keeps the case of its first name, as the registry does.
        it->second.type = value.type;
        it->second.data = value.data;
        return true;
    }
    // Tested only for a new name, so existing values can still be overwritten when the store is
    // full.
    if (m_entries + 1 > kMaxSettingsEntries) return false;
    key->values.emplace(folded, value);
    ++m_entries;
    return true;
}

bool SettingsData::DeleteValue(const CString& canonicalPath, const CString& name)
{
    SettingsKey* key = FindKey(canonicalPath);
    // erase returns the number removed, so a name that was not there reports false and leaves the
    // count alone.
    if (!key || key->values.erase(Fold(name)) == 0) return false;
    --m_entries;
    return true;
}

// Discards the current contents first, so a false return leaves the store empty. Records are
// gathered in a separate object and moved in at the end, which keeps a file that breaks off
// halfway from being half loaded. Damage to the framing refuses the whole file; a bad record
// inside intact framing is skipped alone.
bool SettingsData::Parse(const std::vector<std::uint8_t>& bytes)
{
    m_keys.clear();
    m_entries = 0;
    // The lower bound is 8 + 4 + 4 = 16 bytes. It also guarantees that the two U32 reads below,
    // whose results are not checked, have their bytes.
    if (bytes.size() < kFrameBytes || bytes.size() > kMaxSettingsFileSize) return false;
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return false;
    // The checksum covers everything before its own four bytes, the magic and the count included.
    const std::size_t bodyEnd = bytes.size() - 4;
    Reader trailer(bytes.data() + bodyEnd, 4);
    std::uint32_t crc = 0;
    trailer.U32(crc);
    if (crc != Crc32(bytes.data(), bodyEnd)) return false;

    Reader in(bytes.data() + sizeof(kMagic), bodyEnd - sizeof(kMagic));
    std::uint32_t count = 0;
    in.U32(count);
    SettingsData parsed;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        std::uint32_t length = 0;
        // With a wrong length the start of the next record is unknown, so reading cannot go on.
        if (!in.U8(kind) || !in.U32(length) || length > in.Left()) return false;
        // The record gets a reader of its own and the outer one moves past it at once. Each
        // continue below therefore lands on the next record, however much of this one was read.
        Reader body(in.Here(), length);
        in.Skip(length);

        CString path;
        CString canonical;
        if (kind == kKindKey) {
            if (!body.Text(path) || body.Left() != 0 || !SettingsData::CanonicalPath(path.c_str(), canonical)) continue;
            parsed.CreateKey(canonical); // beyond the entry limit the key is dropped
        } else if (kind == kKindValue) {
            SettingsValue value;
            std::uint32_t type = 0;
            std::uint32_t size = 0;
            if (!body.Text(path) || !body.Text(value.name) || !body.U32(type) || !body.U32(size)) continue;
            // The data must fill the rest of the record exactly, which also means the Bytes call
            // below cannot run short.
            if (size > kMaxSettingsValueSize || size != body.Left() || !IsStoredType(type)) continue;
            if (static_cast<std::size_t>(value.name.GetLength()) > kMaxSettingsName) continue;
            if (!SettingsData::CanonicalPath(path.c_str(), canonical)) continue;
            value.type = type;
            body.Bytes(size, value.data);
            // Creating the key here lets a value stand before its key's record, or without one.
            if (parsed.CreateKey(canonical)) parsed.SetValue(canonical, value);
        }
        // Any other kind belongs to a later format: skipped.
    }
    // Bytes left after the counted records mean that count and contents disagree.
    if (in.Left() != 0) return false;
    m_keys = std::move(parsed.m_keys);
    m_entries = parsed.m_entries;
    return true;
}

// Each record is a kind byte, a 32-bit body length and the body. A four-byte value named B under
// key A has a body of 3 + 3 + 4 + 4 + 4 = 18 bytes and takes 23 in all. An empty store gives the
// bare 16-byte frame.
std::vector<std::uint8_t> SettingsData::Serialize() const
{
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof(kMagic));
    PutU32(out, 0); // the entry count, filled in below
    std::size_t count = 0;
    std::vector<std::uint8_t> body;
    for (const auto& [folded, key] : m_keys) {
        // The root has an empty path and gets no key record, but its values are written below with
        // that empty path.
        if (!key.path.IsEmpty()) {
            body.clear();
            PutText(body, key.path);
            out.push_back(kKindKey);
            PutU32(out, body.size());
            out.insert(out.end(), body.begin(), body.end());
            ++count;
        }
        for (const auto& [name, value] : key.values) {
            body.clear();
            PutText(body, key.path);
            PutText(body, value.name);
            PutU32(body, value.type);
            PutU32(body, value.data.size());
            body.insert(body.end(), value.data.begin(), value.data.end());
            out.push_back(kKindValue);
            PutU32(out, body.size());
            out.insert(out.end(), body.begin(), body.end());
            ++count;
        }
    }
    // The count replaces the placeholder before the checksum is taken; filled in afterwards, it
    // would make Parse refuse the file.
    for (int k = 0; k < 4; ++k)
        out[sizeof(kMagic) + k] = static_cast<std::uint8_t>((count >> (8 * k)) & 0xFF);
    PutU32(out, Crc32(out.data(), out.size()));
    return out;
}

// An empty override means the default folder, so SetSettingsFolder with an empty string undoes an
// earlier setting.
CString SettingsFolder()
{
    const CString& folder = FolderOverride();
    return folder.IsEmpty() ? ConfigFolder() : folder;
}

void SetSettingsFolder(const CString& folder) { FolderOverride() = folder; }

CString SettingsFilePath(SettingsRoot root)
{
    return JoinPath(SettingsFolder(), root == SettingsRoot::CurrentUser ? "user.settings" : "machine.settings");
}

// A file that is absent, unreadable, too large or refused by Parse gives an empty store, and the
// caller gets no sign of which it was.
SettingsData LoadSettings(SettingsRoot root)
{
    SettingsData data;
    const CString path = SettingsFilePath(root);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return data;
    struct stat st {};
    std::vector<std::uint8_t> bytes;
    // The check is made on the opened file, not on its name, so it concerns the very file that is
    // read. The size limit also bounds the memory reserved.
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::uint64_t>(st.st_size) <= kMaxSettingsFileSize) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        // After a short read the bytes are dropped, and Parse then refuses the empty buffer.
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
    std::fclose(f);
    data.Parse(bytes);
    return data;
}

bool SaveSettings(SettingsRoot root, const SettingsData& data, CString* error)
{
    const CString folder = SettingsFolder();
    // WriteFileSafely needs an existing folder, so it is created first.
    if (!MakeFolders(folder)) {
        if (error) *error = CString("Cannot create the folder ") + folder;
        return false;
    }
    return WriteFileSafely(SettingsFilePath(root), data.Serialize(), error);
}

} // namespace dv
