// Reads arbitrary bytes as a picture record. Loading must end in the archive's exception, leaving
// the picture as it was, or in a picture whose count matches its bytes and that stores back to
// the bytes it was read from.
#include "libs/pixoran/BmpPixs.h"

#include "platform/base/Archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    CBmpPixs p;
    const BYTE kept[3] = {1, 2, 3};
    p.LoadArray(3, kept);
    std::uint64_t left = 0;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        p.Serialize(ar);
        left = ar.BytesLeft();
    } catch (const CArchiveException&) {
        if (p.m_nCount != 3 || std::memcmp(p.GetBytes(), kept, 3) != 0) std::abort();
        return 0;
    }
    if (p.m_nCount < 0 || (p.m_nCount > 0) != (p.GetBytes() != nullptr)) std::abort();
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        p.Serialize(ar);
        ar.Close();
    }
    const std::vector<std::uint8_t> bytes = out.Data();
    if (bytes.size() != size - left || std::memcmp(bytes.data(), data, bytes.size()) != 0) std::abort();
    return 0;
}
