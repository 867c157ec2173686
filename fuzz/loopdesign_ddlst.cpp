// Reads arbitrary bytes as a list of loop records of a design file, at every format version: the
// first byte picks the version (1..50), the rest is the list. A malformed list must raise the
// archive exception, never crash, hang or allocate without bound. A list that reads must write
// back and read again to the same bytes.
#include "core/AppState.h"
#include "loopdesign/DocDat.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CDdLst& list)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    list.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // A wrong tag shows a message: answer it without a window or output.
    static dv::ScriptedMessageBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);
    boxes.log.clear();

    const int version = data[0] % 50 + 1;
    CDdLst list;
    try {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        ar.SetFormatVersion(version);
        list.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }

    const std::vector<std::uint8_t> once = store(list);
    CDdLst again;
    {
        CMemFile file(once);
        CArchive ar(&file, CArchive::load);
        ar.SetFormatVersion(50);
        again.Serialize(ar); // a list just written must read back
        if (ar.BytesLeft() != 0) __builtin_trap();
    }
    if (store(again) != once) __builtin_trap();
    for (int k = 0; k < list.GetCount(); ++k) {
        const CDocDat* r = list.getDocDatPtr(k);
        (void)r->EvalClosedLoop({0.0, 6283.185307179586});
        (void)r->GetLineCurrent(0.001);
    }
    return 0;
}
