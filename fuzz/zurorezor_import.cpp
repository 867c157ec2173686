// Imports arbitrary bytes as a database text table of the kind the first byte picks: every row is
// added, discarded or the table refused, never a crash; what was added exports and imports back
// into an empty list as the same number of records.
#include "libs/zurorezor/TextTables.h"

#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class SilentBoxes : public dv::MessageBoxService {
public:
    int Show(const CString&, UINT, const CString&) override { return IDOK; }
};

template <class List>
void importInto(const zuro::CTablacs& table)
{
    List list;
    const zuro::ImportResult r = zuro::ImportTable(list, table);
    if (!r.imported) {
        if (list.GetCount() != 0) __builtin_trap();
        return;
    }
    if (r.added != list.GetCount() || r.added + r.discarded != table.GetRowCount() - 1) __builtin_trap();
    const std::string text = zuro::ExportText(list).str();
    zuro::CReadTabla reader;
    reader.KeepCells = 1;
    // The reader refuses a table whose rows hold different counts of number tokens, which a
    // name that reads as a number ("46") makes; its text cells are kept all the same.
    reader.ReadText(text.data(), text.size());
    List back;
    const zuro::ImportResult again = zuro::ImportTable(back, reader.m_Tablacs);
    if (again.added != list.GetCount()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static SilentBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);
    if (size == 0) return 0;
    zuro::CReadTabla reader;
    reader.KeepCells = 1;
    if (!reader.ReadText(reinterpret_cast<const char*>(data + 1), size - 1)) return 0;
    switch (data[0] % 6) {
    case 0: importInto<CConductorLst>(reader.m_Tablacs); break;
    case 1: importInto<CCapacitorLst>(reader.m_Tablacs); break;
    case 2: importInto<CDiodeLst>(reader.m_Tablacs); break;
    case 3: importInto<CMosfetLst>(reader.m_Tablacs); break;
    case 4: importInto<CCoreLst>(reader.m_Tablacs); break;
    default: importInto<CFerromagLst>(reader.m_Tablacs); break;
    }
    return 0;
}
