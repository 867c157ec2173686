// Reads arbitrary bytes as a frequency-response text table: the reader must read or refuse
// every input with its message, never crash; the table it gives must pass through the checks,
// the getters and its own record.
#include "core/ReadTabla.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

    CReadTabla reader;
    CMemFile file(data, size);
    if (!reader.ReadTabla(file)) return 0;
    CTabla& t = reader.getTabla();
    if (t.GetRowCount() > 0 && t.getRows() == nullptr) __builtin_trap();
    reader.CheckFormat();
    t.CheckTabla();
    std::vector<double> f, m, p;
    reader.GetFreqMagnitude(f, m);
    reader.GetFreqPhase(f, p);
    int count = 0;
    double *fa = nullptr, *ma = nullptr, *pa = nullptr;
    reader.GetColumns(count, fa, ma, pa);
    delete[] fa;
    delete[] ma;
    delete[] pa;

    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        t.Serialize(ar);
        ar.Close();
    }
    CMemFile in(out.Data());
    CArchive ar(&in, CArchive::load);
    CTabla back;
    back.Serialize(ar);
    if (back.GetRowCount() != t.GetRowCount() || back.GetColumnCount() != t.GetColumnCount()) __builtin_trap();
    t.ToLinearRadians();
    return 0;
}
