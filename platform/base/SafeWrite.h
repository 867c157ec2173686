#pragma once
// Writing a file so that a failure never destroys what was there: the bytes go to a temporary
// file beside the target, are flushed to the disk, and the temporary file is then renamed over
// the target. On any failure the temporary file is removed and the target stays as it was.
#include "platform/base/String.h"

#include <cstdint>
#include <vector>

namespace dv {

// Writes `bytes` to `path` as above. Returns false and puts the reason in `error` (when given)
// on failure. The folder of `path` must exist.
bool WriteFileSafely(const CString& path, const std::vector<std::uint8_t>& bytes, CString* error = nullptr);

} // namespace dv
