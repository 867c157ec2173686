/*
 * Writes a byte vector to disk by filling a temporary file and then renaming it to the requested
 * name. The steps depend on their order: create, write, set the mode, flush, close, rename. Each
 * failure after creation unlinks the temporary file and reports through SetError, which does
 * nothing when the caller passed no error string.
 */
#include "platform/base/SafeWrite.h"

#include "platform/base/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace dv {

namespace {

std::string NativePath(const CString& path) { return std::string(NormalizePath(path.c_str()).c_str()); }

void SetError(CString* error, const std::string& what, int err)
{
    if (error)
        *error = CString((what + ": " + std::strerror(err)).c_str());
}

} // namespace

bool WriteFileSafely(const CString& path, const std::vector<std::uint8_t>& bytes, CString* error)
{
    const std::string target = NativePath(path);
    if (target.empty()) {
        SetError(error, "empty path", EINVAL);
        return false;
    }
    // The temporary file lives in the target's folder so that the rename stays on one file system.
    std::string pattern = target + ".tmpXXXXXX";
    // mkstemp replaces the six X characters in place, so from here on pattern holds the real name
    // of the temporary file.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + target, errno);
        return false;
    }
    // For failures while fd is still open. The error number comes in by value because close and
    // unlink may change errno.
    auto fail = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(pattern.c_str());
        SetError(error, what, err);
        return false;
    };
    size_t done = 0;
    // A write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call offers
    // 5904 from offset 4096. An empty vector skips the loop and yields an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write " + pattern, errno);
        }
        done += static_cast<size_t>(n);
    }
    // Files the user saves are readable by the user's other programs, as a plain creat() makes them.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // The flush precedes the rename, so the new name does not come to stand for data that has not
    // reached the disk.
    if (::fsync(fd) != 0)
        return fail("cannot flush " + pattern, errno);
    // From here fail() no longer fits, since it would close fd a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(pattern.c_str());
        SetError(error, "cannot close " + pattern, err);
        return false;
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(pattern.c_str());
        SetError(error, "cannot replace " + target, err);
        return false;
    }
    return true;
}

} // namespace dv
