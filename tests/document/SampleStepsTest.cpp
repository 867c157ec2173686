// The step responses of the shipped designs have settled inside the window the pane draws them in:
// over the last quarter of the window each stays within 2 % of its step of the level it settles
// at. That level is the test's own: a reference step ends where the drawn step ends (every sample's
// compensator integrates, so the loop follows its reference exactly), a load or line step where
// it began; a step that ends where it began is measured by its largest excursion instead.
#include "document/CtrolDoc.h"
#include "tests/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path DataFolder() { return fs::path(dv::testing::TestDataPath()) / ".." / ".." / "data"; }

// Where in its window (0 .. 1) the response was last farther from `level` than 2 % of its step.
double LastOutsideTheBand(const CMatrix& r, double level)
{
    const int n = r.GetRowCount();
    const double start = r[0][1];
    double excursion = 0;
    for (int k = 0; k < n; ++k) excursion = std::max(excursion, std::fabs(r[k][1] - start));
    const double step = std::fabs(level - start);
    const double band = 0.02 * (step > 0 ? step : excursion);
    double last = 0;
    for (int k = 0; k < n; ++k)
        if (!(std::fabs(r[k][1] - level) <= band)) last = (r[k][0] - r[0][0]) / (r[n - 1][0] - r[0][0]);
    return last;
}

TEST(SampleSteps, EveryStepHasSettledInsideItsWindow)
{
    std::vector<fs::path> files{DataFolder() / "Default.tro"};
    for (const auto& e : fs::directory_iterator(DataFolder() / "examples"))
        if (e.path().extension() == ".tro") files.push_back(e.path());
    int steps = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(file.string().c_str()));
        // A PFC design shows its line cycle, no steps.
        if (doc.m_designType == CCtrolDoc::kDesignPfc) continue;
        // The steps are the outer loop's (the inner loop of a double loop has none of its own).
        const CDocDat& r = doc.m_outerRecord;
        const DocDatValues& v = r.m_values;
        const struct {
            const char* name;
            int enabled;
            const CMatrix& response;
            const CMatrix& drawn;
            bool reference;
        } kinds[] = {{"reference step", v.refStepEnable, r.m_refStep, r.m_refStepShape, true},
                     {"load step", v.ioStepEnable, r.m_ioStep, r.m_ioStepShape, false},
                     {"line step", v.vinStepEnable, r.m_vinStep, r.m_vinStepShape, false}};
        for (const auto& s : kinds) {
            if (!s.enabled) continue;
            SCOPED_TRACE(s.name);
            ASSERT_GE(s.response.GetRowCount(), 2);
            const int drawnRows = s.drawn.GetRowCount();
            ASSERT_GE(drawnRows, 2);
            const double level = s.reference ? s.drawn[drawnRows - 1][1] : s.response[0][1];
            EXPECT_LE(LastOutsideTheBand(s.response, level), 0.75);
            ++steps;
        }
    }
    // The voltage-mode, current-mode, double-loop, bridge and complete designs draw their steps.
    EXPECT_GE(steps, 15);
}

} // namespace
