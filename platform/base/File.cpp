/*
 * Implements byte files twice: CFile makes system calls on one descriptor, while CMemFile keeps a
 * vector and a position. Paths go through dv::NormalizePath before they reach the system. Failed
 * reads and writes become a CFileException whose cause CauseFromErrno picks, while the queries
 * answer false or 0 instead. Reading, writing and seeking a CFile need a successful Open first and
 * throw invalidFile without one.
 */
#include "platform/base/File.h"

#include "platform/base/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile: return "archive: unexpected end of file";
    case readOnly: return "archive: storing into an archive opened for loading";
    case writeOnly: return "archive: loading from an archive opened for storing";
    case badIndex: return "archive: bad index";
    case badClass: return "archive: bad class";
    case badSchema: return "archive: bad schema";
    default: return "archive: bad format";
    }
}

const char* CFileException::what() const noexcept
{
    switch (m_cause) {
    case fileNotFound: return "file not found";
    case badPath: return "bad path";
    case accessDenied: return "access denied";
    case diskFull: return "disk full";
    case endOfFile: return "end of file";
    case badSeek: return "bad seek";
    default: return "file error";
    }
}

// Folds many errno values into few causes: EROFS and EISDIR both give accessDenied (5), and an
// unlisted value gives genericException (1).
int CFileException::CauseFromErrno(int err)
{
    switch (err) {
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case ENOSPC: return diskFull;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    default: return genericException;
    }
}

namespace {
[[noreturn]] void throwErrno(const CString& path)
{
    // A later library call may overwrite errno, so it is taken first, and callers come here
    // straight after the failing call.
    int e = errno;
    throw CFileException(CFileException::CauseFromErrno(e), e, path);
}
} // namespace

CFile::CFile(const char* path, UINT flags)
{
    CFileException error;
    if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile()
{
    // The result is dropped because a destructor must not throw; call Close() first to learn of a
    // late write error.
    if (m_fd >= 0) ::close(m_fd);
}

bool CFile::Open(const char* path, UINT flags, CFileException* error)
{
    if (m_fd >= 0) Close();
    m_path = dv::NormalizePath(path ? path : "");
    int oflags = O_CLOEXEC;
    // Only the low two bits choose the access; the share and type flags have no effect here. For
    // example modeCreate | modeWrite (0x1001) becomes O_WRONLY | O_CREAT | O_TRUNC, and adding
    // modeNoTruncate leaves out O_TRUNC, so the old bytes stay.
    switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
    }
    int fd = ::open(m_path.c_str(), oflags, 0666);
    if (fd < 0) {
        int e = errno;
        if (error) *error = CFileException(CFileException::CauseFromErrno(e), e, m_path);
        return false;
    }
    // POSIX lets a directory be opened for reading, so it is refused here, with the cause that
    // CauseFromErrno gives for EISDIR.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) *error = CFileException(CFileException::accessDenied, EISDIR, m_path);
        return false;
    }
    m_fd = fd;
    return true;
}

void CFile::Close()
{
    if (m_fd >= 0) {
        int r = ::close(m_fd);
        // Cleared before the throw, so that the destructor does not close the same descriptor
        // number again.
        m_fd = -1;
        if (r != 0) throwErrno(m_path);
    }
}

void CFile::Abort()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0) throw CFileException(CFileException::invalidFile, 0, m_path);
    auto* p = static_cast<char*>(buffer);
    UINT total = 0;
    // One read may return fewer bytes than asked, so the loop runs until count is reached or read
    // gives 0. A result below count therefore means the end of the file.
    while (total < count) {
        ssize_t n = ::read(m_fd, p + total, count - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(m_path);
        }
        if (n == 0) break;
        total += static_cast<UINT>(n);
    }
    return total;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0) throw CFileException(CFileException::invalidFile, 0, m_path);
    auto* p = static_cast<const char*>(buffer);
    UINT total = 0;
    // A partial write goes on where it stopped: if 60 of 100 bytes were taken, the next call
    // offers the other 40. After a throw, bytes already written stay in the file.
    while (total < count) {
        ssize_t n = ::write(m_fd, p + total, count - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(m_path);
        }
        total += static_cast<UINT>(n);
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, UINT from)
{
    if (m_fd < 0) throw CFileException(CFileException::invalidFile, 0, m_path);
    int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (r < 0) throw CFileException(CFileException::badSeek, errno, m_path);
    return static_cast<std::uint64_t>(r);
}

std::uint64_t CFile::GetPosition() const
{
    if (m_fd < 0) return 0;
    off_t r = ::lseek(m_fd, 0, SEEK_CUR);
    return r < 0 ? 0 : static_cast<std::uint64_t>(r);
}

std::uint64_t CFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

void CFile::SetLength(std::uint64_t length)
{
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(length)) != 0) throwErrno(m_path);
}

CString CFile::GetFileName() const
{
    return dv::FileNameOf(m_path);
}

bool CFile::GetStatus(const char* path, CFileStatus& status)
{
    CString p = dv::NormalizePath(path ? path : "");
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    // Reached only on success, so a failed call leaves status as it was.
    status.m_mtime = st.st_mtime;
    status.m_size = static_cast<std::uint64_t>(st.st_size);
    status.m_isDirectory = S_ISDIR(st.st_mode);
    status.m_szFullName = p;
    return true;
}

bool CFile::Exists(const char* path)
{
    CFileStatus s;
    return GetStatus(path, s) && !s.m_isDirectory;
}

void CFile::Remove(const char* path)
{
    CString p = dv::NormalizePath(path ? path : "");
    if (::unlink(p.c_str()) != 0) throwErrno(p);
}

void CFile::Rename(const char* from, const char* to)
{
    CString a = dv::NormalizePath(from ? from : ""), b = dv::NormalizePath(to ? to : "");
    // An existing target file is replaced. The exception carries the source path, even when the
    // target caused the failure.
    if (::rename(a.c_str(), b.c_str()) != 0) throwErrno(a);
}

CMemFile::CMemFile(const void* data, size_t size)
    : m_data(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size)
{
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Seek allows a position beyond the end; testing for it first keeps the subtraction below from
    // wrapping around.
    if (m_pos >= m_data.size()) return 0;
    size_t n = std::min<std::uint64_t>(count, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    // Writing beyond the end fills the gap with zeros: with 4 bytes held and the position at 6,
    // writing 2 bytes grows the buffer to 8, and bytes 4 and 5 are 0.
    if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
    if (count) std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, UINT from)
{
    std::int64_t base = from == current ? static_cast<std::int64_t>(m_pos)
                        : from == end   ? static_cast<std::int64_t>(m_data.size())
                                        : 0;
    // Only a negative result is refused: with 10 bytes held, -3 from the end gives 7, and +5 gives
    // 15.
    std::int64_t p = base + offset;
    if (p < 0) throw CFileException(CFileException::badSeek, 0, CString("memory"));
    m_pos = static_cast<std::uint64_t>(p);
    return m_pos;
}

void CMemFile::SetLength(std::uint64_t length)
{
    m_data.resize(length);
    // Shrinking pulls the position back to the new end; growing adds zeros and leaves it alone.
    if (m_pos > length) m_pos = length;
}
