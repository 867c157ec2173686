/*
 * Maps names to 16-bit numbers in small table files that the processes of one user share. A public
 * call builds a LockedTable, which gets its folder from RuntimeFolder, opens and locks the file
 * and parses it into a vector. The call searches or changes that vector, and a change is written
 * back with Save before the destructor gives up the lock. Nothing is kept in memory between calls,
 * so each call works on what the last writer left. Atoms and window messages share Add and differ
 * in the file name and in whether repeats are counted.
 */
#include "platform/base/GlobalAtoms.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kFirstAtom = 0xC000;
constexpr unsigned kLastAtom = 0xFFFF;
constexpr size_t kMaxName = 255;
// A full table is 16384 names of at most 255 bytes with their record lines.
constexpr off_t kMaxTableBytes = 16384 * (kMaxName + 32) + 16;
constexpr const char* kHeader = "DVATOMS1\n";

struct Atom {
    unsigned number;
    unsigned count;
    std::string name;
};

// Lengths must match first, then each byte pair is equal or, when both are below 128, equal in
// lower case. Bytes from 128 up must match exactly, so "A.TRO" finds "a.tro" but accented UTF-8
// letters keep their case.
bool SameName(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y && !(x < 128 && y < 128 && std::tolower(x) == std::tolower(y))) return false;
    }
    return true;
}

// Record: "<number> <count> <length>\n<name bytes>\n". A table that does not read back whole is
// reported and started afresh rather than trusted in part.
std::vector<Atom> Parse(const std::string& text, const char* path)
{
    std::vector<Atom> atoms;
    if (text.empty()) return atoms;
    size_t header = std::strlen(kHeader);
    bool good = text.compare(0, header, kHeader) == 0;
    size_t pos = header;
    while (good && pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos || eol - pos > 40) {
            good = false;
            break;
        }
        unsigned number = 0, count = 0;
        size_t length = 0;
        std::string line = text.substr(pos, eol - pos);
        // The order of the tests matters: the length is checked against the bytes left after the
        // line before text[eol + 1 + length] is read, which keeps that index inside the text. The
        // number range is needed by FreeNumber, which uses number - kFirstAtom as an index.
        if (std::sscanf(line.c_str(), "%u %u %zu", &number, &count, &length) != 3 || number < kFirstAtom ||
            number > kLastAtom || count == 0 || length == 0 || length > kMaxName ||
            length + 1 > text.size() - (eol + 1) || text[eol + 1 + length] != '\n') {
            good = false;
            break;
        }
        atoms.push_back({number, count, text.substr(eol + 1, length)});
        // With the 9-byte header and the record "49152 1 3\nabc\n", pos is 9 and eol 18; the name
        // starts at 19, its closing newline is at 22 and pos becomes 23, the end of the text. As
        // the name is taken by length, it may itself contain a newline.
        pos = eol + 1 + length + 1;
    }
    if (!good) {
        std::fprintf(stderr, "The atom table %s is damaged and starts afresh.\n", path);
        atoms.clear();
    }
    return atoms;
}

std::string Format(const std::vector<Atom>& atoms)
{
    std::string out = kHeader;
    for (const Atom& a : atoms) {
        // Room for the longest line: two 10-digit numbers, a 20-digit length, two blanks, the
        // newline and the terminator make 44 bytes.
        char line[48];
        std::snprintf(line, sizeof line, "%u %u %zu\n", a.number, a.count, a.name.size());
        out += line;
        out += a.name;
        out += '\n';
    }
    return out;
}

// One table file held under an exclusive lock for the life of the object.
class LockedTable {
public:
    // An early return leaves m_fd at -1 and atoms empty, so callers must ask IsOpen before they
    // rely on the table. The lock belongs to this one open file: a second LockedTable on the same
    // file in the same thread would wait forever for the first.
    explicit LockedTable(const char* fileName)
    {
        CString folder = dv::RuntimeFolder();
        if (folder.IsEmpty()) return;
        m_path = std::string(static_cast<const char*>(folder)) + "/" + fileName;
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise
        // hold the lock after Close. O_NOFOLLOW makes the open fail when the file name is a
        // symbolic link.
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            std::fprintf(stderr, "Cannot open the atom table %s: %s\n", m_path.c_str(), std::strerror(errno));
            return;
        }
        struct stat st {};
        // The lock comes before fstat because the size may change while this process waits for
        // another one to finish writing.
        if (::flock(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid()) {
            Close();
            return;
        }
        std::string text;
        if (st.st_size > kMaxTableBytes) {
            std::fprintf(stderr, "The atom table %s is too large and starts afresh.\n", m_path.c_str());
        } else {
            text.resize(static_cast<size_t>(st.st_size));
            size_t got = 0;
            while (got < text.size()) {
                ssize_t n = ::pread(m_fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            text.resize(got);
        }
        // A file over the size limit arrives here as empty text, which Parse answers with an empty
        // table and no second message.
        atoms = Parse(text, m_path.c_str());
    }
    ~LockedTable() { Close(); }
    LockedTable(const LockedTable&) = delete;
    LockedTable& operator=(const LockedTable&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    bool Save()
    {
        std::string text = Format(atoms);
        // Cut to nothing first, so that a shorter table leaves no tail of the longer one behind
        // its last record.
        if (::ftruncate(m_fd, 0) != 0) return false;
        size_t put = 0;
        while (put < text.size()) {
            ssize_t n = ::pwrite(m_fd, text.data() + put, text.size() - put, static_cast<off_t>(put));
            if (n <= 0) return false;
            put += static_cast<size_t>(n);
        }
        return true;
    }

    // The pointer goes into atoms, so it holds only until an entry is added or erased.
    Atom* Find(const char* name)
    {
        auto it = std::find_if(atoms.begin(), atoms.end(), [&](const Atom& a) { return SameName(a.name, name); });
        return it == atoms.end() ? nullptr : &*it;
    }

    // The lowest free number, 0 when the table is full.
    unsigned FreeNumber() const
    {
        // One flag for each of the 16384 numbers. With 49152 and 49154 in use the answer is 49153,
        // so the number of a deleted atom is given out again.
        std::vector<bool> used(kLastAtom - kFirstAtom + 1, false);
        for (const Atom& a : atoms) used[a.number - kFirstAtom] = true;
        auto it = std::find(used.begin(), used.end(), false);
        return it == used.end() ? 0 : kFirstAtom + static_cast<unsigned>(it - used.begin());
    }

    std::vector<Atom> atoms;

private:
    void Close()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    std::string m_path;
    int m_fd = -1;
};

bool ValidName(LPCTSTR name)
{
    if (!name) return false;
    size_t n = std::strlen(name);
    return n > 0 && n <= kMaxName;
}

// Finds or creates the name under a single lock, so two processes adding the same new name get the
// same number. A repeat with counted false returns without writing the file; the other successful
// paths answer a number only after Save succeeded.
ATOM Add(const char* table, LPCTSTR name, bool counted)
{
    if (!ValidName(name)) return 0;
    LockedTable t(table);
    if (!t.IsOpen()) return 0;
    if (Atom* a = t.Find(name)) {
        if (!counted) return static_cast<ATOM>(a->number);
        if (a->count < 0xFFFFu) ++a->count;
        return t.Save() ? static_cast<ATOM>(a->number) : 0;
    }
    unsigned number = t.FreeNumber();
    if (!number) return 0;
    t.atoms.push_back({number, 1, name});
    return t.Save() ? static_cast<ATOM>(number) : 0;
}

constexpr const char* kAtomTable = "atoms";
constexpr const char* kMessageTable = "messages";

} // namespace

ATOM GlobalAddAtom(LPCTSTR name) { return Add(kAtomTable, name, true); }

ATOM GlobalFindAtom(LPCTSTR name)
{
    if (!ValidName(name)) return 0;
    LockedTable t(kAtomTable);
    Atom* a = t.IsOpen() ? t.Find(name) : nullptr;
    return a ? static_cast<ATOM>(a->number) : 0;
}

UINT GlobalGetAtomName(ATOM atom, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    // Emptied before the table is opened, so the caller has a terminated string even when 0 is
    // returned.
    buffer[0] = '\0';
    LockedTable t(kAtomTable);
    if (!t.IsOpen()) return 0;
    for (const Atom& a : t.atoms) {
        if (a.number != atom) continue;
        // One byte is kept for the terminator: a 10-byte name in a buffer of size 5 gives 4 bytes
        // and the answer 4.
        size_t n = std::min(a.name.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, a.name.data(), n);
        buffer[n] = '\0';
        return static_cast<UINT>(n);
    }
    return 0;
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    LockedTable t(kAtomTable);
    if (!t.IsOpen()) return atom;
    auto it = std::find_if(t.atoms.begin(), t.atoms.end(), [&](const Atom& a) { return a.number == atom; });
    if (it == t.atoms.end()) return atom;
    // An atom added three times goes to 2 here and stays in the table; at 0 its record is left out
    // of the saved file and its number is free.
    if (--it->count == 0) t.atoms.erase(it);
    return t.Save() ? 0 : atom;
}

namespace dv {

CString RuntimeFolder()
{
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A missing, empty or relative value falls back to the folder in /tmp, whose name carries the
    // user id to keep users apart.
    if (runtime && runtime[0] == '/') folder = std::string(runtime) + "/dravoline";
    else folder = "/tmp/dravoline-" + std::to_string(::getuid());
    // An existing folder is accepted at this point because the ownership and mode checks below
    // decide about it. Only the last level is created, so the parent must exist.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return CString();
    struct stat st {};
    // Sockets and tables here are trusted as the user's own: the folder must be a real folder of
    // this user that nobody else can write to.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 0022) != 0) {
        std::fprintf(stderr, "The runtime folder %s is not private to this user.\n", folder.c_str());
        return CString();
    }
    return CString(folder.c_str());
}

UINT RegisteredMessageNumber(LPCTSTR name) { return Add(kMessageTable, name, false); }

} // namespace dv
