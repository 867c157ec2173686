// "Get best mosfet" of the Modify Data dialog over a database of 10,000 MOSFETs that all suit the
// reference buck: each candidate becomes the design's switch and the losses are worked out with
// it, then the design is put back. Goal: at most 150 ms.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "powerstage/DesignWizardRules.h"
#include "powerstage/ui/ModifyData.h"
#include "tests/powerstage/DesignDatabase.h"

#include "platform/base/Services.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The reference buck typed into the wizard (40–60 V to 24 V, 40–60 W, 5 % ripple), no Modify Data.
struct ReferenceHost : CtrolDocHost {
    int RunDesignWizard(DesignWizardRun& run) override
    {
        run.values = {40, 60, 24, 40, 60, 0.05};
        run.topology = design_wizard::kBuck;
        run.optimize = false;
        return IDOK;
    }
};

struct SilentBoxes : dv::MessageBoxService {
    int Show(const CString&, UINT type, const CString&) override { return dv::DefaultButtonOf(type); }
};

void BM_BestMosfetOf10000(benchmark::State& state)
{
    SilentBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    doc.SetHost(std::make_unique<ReferenceHost>());
    CSeleAlgor& selector = doc.m_completeDesign.m_Selector;
    dv::testing::FillDesignDatabase(selector);
    // 10,000 switches of 100 V, 40 A whose on-resistance and charges spread over a decade.
    constexpr double nC = 1e-9;
    for (int i = 0; i < 10000; ++i) {
        const double k = 1.0 + (i % 97) / 10.0;
        selector.m_MosfetLst.AddMosfet(("M" + std::to_string(i)).c_str(), .004 * k, 15 * nC * k, 5 * nC * k,
                                       4 * nC * k, 4.5, 2.0, 1.0, 3.3, 10.0, 100.0, 40.0);
    }
    doc.CompleteDesign();
    if (doc.m_designType != CCtrolDoc::kDesignSingleLoop) {
        state.SkipWithError("the reference buck was not designed");
        return;
    }
    CString name, message;
    for (auto _ : state) {
        name = CModifyData::FindBestPart(doc, true, &message);
        benchmark::DoNotOptimize(name);
    }
    if (name.IsEmpty()) state.SkipWithError("no MOSFET was kept");
    state.counters["candidates"] = static_cast<double>(selector.m_MosfetCandidates.GetCount());
}
BENCHMARK(BM_BestMosfetOf10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
