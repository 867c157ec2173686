// Reads arbitrary bytes as an element record of a design file, at every format version: the first
// byte picks the version (1..50), the rest is the record. A malformed record must raise the
// archive exception, never crash, hang or allocate without bound. A record that reads must write
// back and read again to the same bytes, and the element's evaluations must stay defined.
#include "core/AppState.h"
#include "core/MetaFunci.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CMetaFunci& e)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    e.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int version = data[0] % 50 + 1;
    CMetaFunci e;
    try {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        ar.SetFormatVersion(version);
        e.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }

    const std::vector<std::uint8_t> once = store(e);
    CMetaFunci again;
    {
        CMemFile file(once);
        CArchive ar(&file, CArchive::load);
        ar.SetFormatVersion(CMetaFunci::kRecordVersion);
        again.Serialize(ar); // a record just written must read back
        if (ar.BytesLeft() != 0) __builtin_trap();
    }
    if (store(again) != once) __builtin_trap();

    for (double f : {0.0, 1.0, 1e3, 1e6}) {
        (void)e.Evaluate(0, 6.283185307179586 * f);
        (void)e.GetTableValue(f);
        (void)e.getDigitalMagnitude(f);
        (void)e.getQuantizedResponseWithDelay(f);
    }
    (void)e.CalDigitalCoefs(1e3);
    (void)e.DigitalCoefsReport2();
    (void)e.DigitalCoefsReport3();
    CMetaFunci copy(e);
    if (store(copy) != store(e)) __builtin_trap();
    return 0;
}
