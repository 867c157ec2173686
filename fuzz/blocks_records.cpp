// Reads arbitrary bytes as the blocks' part of a three-phase design: the converter's records in
// type order. Malformed input raises the archive exception, never crashes; whatever loads reports
// and writes its texts without failing and stores and loads back to the same bytes.
#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "threephase/EntityFactory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CConverter& c)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    c.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    CConverter converter{CreateEntity};
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        converter.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type)
        if (CEntity* e = converter.GetEntity(type)) {
            (void)e->GetReport();
            (void)e->GetCCodeBlock();
            (void)e->GetPythonBlock("");
        }
    const std::vector<std::uint8_t> once = store(converter);
    CConverter copy{CreateEntity};
    CMemFile in(once);
    CArchive back(&in, CArchive::load);
    copy.Serialize(back);
    if (store(copy) != once) __builtin_trap();
    return 0;
}
