/*
 * Stores one integer per file name, taking it apart and putting it together by shifts, so the file
 * does not depend on the machine's byte order. Neither direction reports an error to its caller.
 */
#include "shell/startdlg/DoNotOpenState.h"

#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace dv::shell {

CString StateFilePath(const char* fileName) { return JoinPath(ConfigFolder(), fileName); }

int ReadDoNotOpenFlag(const char* fileName)
{
    const CString path = StateFilePath(fileName);
    // Only a regular file: a pipe or device of that name must not hold the start-up.
    if (!FileExists(path)) return 0;
    std::ifstream in(path.c_str(), std::ios::binary);
    unsigned char bytes[4];
    // Fewer than four bytes make the read fail; bytes after the fourth are ignored.
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
    // The top byte is widened before its shift because 0x80 or more, moved up by 24, does not fit
    // a signed int. Bytes FF FF FF FF give -1.
    const std::uint32_t value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void WriteDoNotOpenFlag(const char* fileName, int flag)
{
    const auto value = static_cast<std::uint32_t>(flag);
    const std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                             static_cast<std::uint8_t>(value >> 16),
                                             static_cast<std::uint8_t>(value >> 24)};
    if (!MakeFolders(ConfigFolder())) return;
    WriteFileSafely(StateFilePath(fileName), bytes);
}

} // namespace dv::shell
