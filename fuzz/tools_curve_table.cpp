// Reads arbitrary bytes as a comparison curve's table: the table reader, the check over every
// row, and the curve made of what passes. A table the check passes must make a curve that keeps
// every value and writes back and reads again to the same bytes; nothing may crash, hang or
// allocate beyond what the bytes justify.
#include "core/ReadTabla.h"
#include "loopdesign/FunMer.h"
#include "tools/AddFunctionSource.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The reader and the check tell their refusals; the fuzzer has no one to tell.
class Silent : public dv::MessageBoxService {
public:
    int Show(const CString&, UINT type, const CString&) override { return dv::DefaultButtonOf(type); }
};

std::vector<std::uint8_t> Store(CFunMer& curve)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    curve.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static Silent silent;
    dv::SetMessageBoxes(&silent);
    CReadTabla reader;
    if (!reader.ReadTablaFromText(reinterpret_cast<const char*>(data), size)) return 0;
    if (!addfun::CheckTable(reader.getTabla())) return 0;
    const CTabla& table = reader.getTabla();
    std::vector<double> f, m, p;
    reader.GetFreqMagnitude(f, m);
    reader.GetFreqPhase(f, p);
    const int n = table.GetRowCount();
    if (static_cast<int>(f.size()) != n || n < 1) __builtin_trap();
    for (int i = 0; i + 1 < n; ++i)
        if (!(f[static_cast<size_t>(i)] >= 0 && f[static_cast<size_t>(i)] < f[static_cast<size_t>(i) + 1])) __builtin_trap();
    CFunMer curve;
    const int type = size > 0 ? data[0] % 11 : 0;
    if (!curve.Set(CString("clip.txt"), CString("pasted"), type, 0x123456, n, f.data(), m.data(), p.data()))
        __builtin_trap();
    if (curve.GetCount() != n || curve.GetFrequency(n - 1) != f.back()) __builtin_trap();
    const std::vector<std::uint8_t> once = Store(curve);
    CFunMer back;
    CMemFile in(once);
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);
    if (Store(back) != once || ar.BytesLeft() != 0) __builtin_trap();
    return 0;
}
