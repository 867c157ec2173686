// Reads arbitrary bytes as the archived records of the transfer-function core (CFunS, CMatrix,
// CTransgen, CTabla): every count is checked against the bytes left, so malformed input raises
// the archive exception, never crashes or allocates without bound. What loads must store and
// load back to the same bytes.
#include "core/FunS.h"
#include "core/Matrix.h"
#include "libs/common/Tabla.h"
#include "core/Transgen.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CObject> make(std::uint8_t kind)
{
    switch (kind % 4) {
    case 0: return std::make_unique<CFunS>();
    case 1: return std::make_unique<CMatrix>();
    case 2: return std::make_unique<CTransgen>();
    default: return std::make_unique<CTabla>();
    }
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
    const std::uint8_t kind = data[0];
    CMemFile file(data + 1, size - 1);
    CArchive ar(&file, CArchive::load);
    // Several records of one kind in a row, each into the same object (loading over old content).
    std::unique_ptr<CObject> o = make(kind);
    for (int i = 0; i < 4; ++i) {
        try {
            o->Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
        const std::vector<std::uint8_t> once = store(*o);
        std::unique_ptr<CObject> copy = make(kind);
        CMemFile in(once);
        CArchive back(&in, CArchive::load);
        copy->Serialize(back);
        if (store(*copy) != once) __builtin_trap();
        if (auto* t = dynamic_cast<CTransgen*>(o.get())) {
            int rows = 0;
            if (t->Transient(1, 0, 1, rows) == 1 && (rows != t->GetStepResponse().GetRowCount() || rows < 1))
                __builtin_trap();
        }
        if (auto* f = dynamic_cast<CFunS*>(o.get())) f->getValue(0, 1);
    }
    return 0;
}
