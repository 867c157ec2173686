// Reads arbitrary bytes as a database text table with the table reader, with and without its two
// switches (the first byte picks them): it must read or refuse every input, never crash; the
// tables it fills must be rectangular.
#include "libs/zurorezor/ReadTabla.h"

#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>

namespace {
class SilentBoxes : public dv::MessageBoxService {
public:
    int Show(const CString&, UINT, const CString&) override { return IDOK; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static SilentBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);
    if (size == 0) return 0;
    zuro::CReadTabla reader;
    reader.KeepCells = data[0] & 1;
    reader.ShowCells = (data[0] >> 1) & 1;
    CMemFile file(data + 1, size - 1);
    const int ok = reader.ReadTabla(&file);
    const auto& cells = reader.m_Tablacs.getCells();
    if (static_cast<int>(cells.size()) != reader.m_Tablacs.GetRowCount()) __builtin_trap();
    for (const auto& row : cells)
        if (static_cast<int>(row.size()) != reader.m_Tablacs.GetColumnCount()) __builtin_trap();
    if (ok && reader.m_Tabla.GetRowCount() > 0 && reader.m_Tabla.getRows() == nullptr) __builtin_trap();
    return 0;
}
