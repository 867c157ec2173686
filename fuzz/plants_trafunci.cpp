// Reads arbitrary bytes as the transfer-function set of a loop record, at every format version:
// the first byte picks the version (1..50), the rest is the record. A short record must raise the
// archive exception, never crash; a record that reads must write back the full 1128 bytes, read
// again to the same bytes, and evaluate without fault.
#include "core/AppState.h"
#include "plants/Trafunci.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CTrafunci& t)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    t.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int version = data[0] % 50 + 1;
    CTrafunci t;
    try {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        ar.SetFormatVersion(version);
        t.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }

    const std::vector<std::uint8_t> once = store(t);
    if (once.size() != CTrafunci::kRecordSize) __builtin_trap();
    CTrafunci again;
    {
        CMemFile file(once);
        CArchive ar(&file, CArchive::load);
        ar.SetFormatVersion(50);
        again.Serialize(ar); // a record just written must read back whole
        if (ar.BytesLeft() != 0) __builtin_trap();
    }
    if (store(again) != once) __builtin_trap();

    for (const CFunS& f : t.m_fun)
        for (double w : {0.0, 1.0, 6.283185307179586e3, 6.283185307179586e6}) (void)f.getValue(0, w);
    // A copy carries the functions (bytes 0..703 and 928..1119 of the record) and nothing else.
    CTrafunci copy;
    copy = t;
    const std::vector<std::uint8_t> copied = store(copy);
    for (std::size_t b = 0; b < once.size(); ++b) {
        const bool function = b < 704 || (b >= 928 && b < 1120);
        if (function && copied[b] != once[b]) __builtin_trap();
    }
    return 0;
}
