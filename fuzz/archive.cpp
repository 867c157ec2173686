// Reads arbitrary bytes as a stream of archived strings, ints and doubles: the archive must
// raise its exception on anything malformed, never crash or allocate without bound.
#include "platform/base/Archive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        for (;;) {
            std::uint8_t kind = 0;
            ar >> kind;
            switch (kind % 4) {
            case 0: { CString s; ar >> s; break; }
            case 1: { std::int32_t i; ar >> i; break; }
            case 2: { double d; ar >> d; break; }
            default: { SIZE sz; ar >> sz; break; }
            }
        }
    } catch (const CArchiveException&) {
    }
    return 0;
}
