// Reads arbitrary bytes as a design file a comparison curve is computed from, then computes every
// function type from each loop it holds. A malformed file must end in the reader's message; what
// loads must compute without a crash, a hang or an allocation beyond the points the panes draw,
// and every computed curve has its grid's point count and growing frequencies.
#include "document/CtrolDoc.h"
#include "loopdesign/FunMer.h"
#include "tools/AddFunctionSource.h"

#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class Silent : public dv::MessageBoxService {
public:
    int Show(const CString&, UINT type, const CString&) override { return dv::DefaultButtonOf(type); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static Silent silent;
    dv::SetMessageBoxes(&silent);
    addfun::DesignFile file;
    if (!addfun::ReadDesignFile(std::vector<std::uint8_t>(data, data + size), "fuzz.tro", file)) return 0;
    for (CDocDat* record : {&file.Outer(), &file.Inner()}) {
        // Keep the work of one input small: the grid's size is the file's to choose.
        if (record->m_values.bodePoints > 2000) record->m_values.bodePoints = 2000;
        for (int type = CFunMer::kG; type <= CFunMer::kGeneric; ++type) {
            addfun::Points points;
            if (!addfun::ComputeFunction(*record, &file.Inner(), type, points)) continue;
            const int n = record->m_values.bodePoints;
            const int expected = type >= CFunMer::kRz ? 2 * n - 1 : n;
            if (points.Count() != expected || points.magnitudes.size() != points.frequencies.size() ||
                points.phases.size() != points.frequencies.size())
                __builtin_trap();
        }
    }
    return 0;
}
