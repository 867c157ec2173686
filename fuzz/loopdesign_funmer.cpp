// Reads arbitrary bytes as a merged-curve list and as a loss record (the first byte picks the
// record and, for the loss record, the document version 1 to 50). Counts are checked against the
// bytes left, so malformed input raises the archive exception, never crashes or allocates without
// bound. What loads must store and load back to the same bytes.
#include "core/AppState.h"
#include "loopdesign/FunMer.h"
#include "powerstage/Losses.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CObject> make(std::uint8_t selector)
{
    if (selector & 0x80) return std::make_unique<CLosses>();
    return std::make_unique<CFunMerLst>();
}

std::vector<std::uint8_t> store(CObject& o)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    o.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t selector = data[0];
    CMemFile file(data + 1, size - 1);
    CArchive ar(&file, CArchive::load);
    ar.SetFormatVersion(1 + (selector & 0x7F) % 50);
    std::unique_ptr<CObject> o = make(selector);
    try {
        o->Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    // Written records are always complete: read them back at the current version.
    const std::vector<std::uint8_t> once = store(*o);
    std::unique_ptr<CObject> copy = make(selector);
    CMemFile in(once);
    CArchive back(&in, CArchive::load);
    back.SetFormatVersion(50);
    copy->Serialize(back);
    if (store(*copy) != once || back.BytesLeft() != 0) __builtin_trap();
    return 0;
}
