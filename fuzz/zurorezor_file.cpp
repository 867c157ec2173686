// Reads arbitrary bytes as the component database file: the six lists must read or raise the
// archive exception, never crash or allocate without bound; what was read must store, read back
// and store again to the same bytes.
#include "libs/zurorezor/ZurorezorFile.h"

#include "platform/base/Exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    zuro::OwnedLists six;
    CMemFile in(data, size);
    try {
        CArchive ar(&in, CArchive::load);
        six.view().Serialize(ar);
    } catch (const CException&) {
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        six.view().Serialize(ar);
        ar.Close();
    }
    zuro::OwnedLists back;
    CMemFile again(out.Data());
    CArchive ar(&again, CArchive::load);
    back.view().Serialize(ar); // what was written must read back whole
    CMemFile twice;
    {
        CArchive store(&twice, CArchive::store);
        back.view().Serialize(store);
        store.Close();
    }
    if (twice.Data() != out.Data()) __builtin_trap();
    return 0;
}
