// "Get best mosfet" and "Get best diode" on the reference buck designed over the small database:
// the selector's candidates for the design's ratings (switch 60 V, 1.5 A: M100Va, M100Vb, M650V;
// diode 60 V, 1 A: D100V3A, D100V10A) are tried in turn as the design's part, the one of smallest
// losses wins, the first of equal ones stays, and the design is left as it was.
#include "powerstage/ui/ModifyData.h"

#include "document/CtrolDoc.h"
#include "tests/powerstage/DesignDatabase.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct BestPartCase {
    bool mosfet;
    std::map<std::string, double> losses; // subtotal of each candidate
    std::string best;
};

TEST(ModifyDataBestPart, TheCandidateOfLeastLossesFirstOfEqualOnes)
{
    const std::vector<BestPartCase> cases = {
        {true, {{"M100Va", 0.454907}, {"M100Vb", 0.260109}, {"M650V", 0.842450}}, "M100Vb"},
        {true, {{"M100Va", 0.3}, {"M100Vb", 0.3}, {"M650V", 0.5}}, "M100Va"},
        {true, {{"M100Va", 0.5}, {"M100Vb", 0.3}, {"M650V", 0.3}}, "M100Vb"},
        // A part whose losses cannot be calculated never wins on the values left before it.
        {true, {{"M100Va", 0.3}, {"M100Vb", -1}, {"M650V", 0.4}}, "M100Va"},
        {true, {{"M100Va", -1}, {"M100Vb", -1}, {"M650V", -1}}, ""},
        {false, {{"D100V3A", 0.570740}, {"D100V10A", 0.541422}}, "D100V10A"},
        {false, {{"D100V3A", 0.5}, {"D100V10A", 0.5}}, "D100V3A"},
    };
    for (const BestPartCase& c : cases) {
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        CGenDatWiz& design = doc.m_completeDesign;
        dv::testing::FillDesignDatabase(design.m_Selector);
        design.m_Topology = 3;
        design.m_VinMin = 40;
        design.m_VinMax = 60;
        design.m_Vo = 24;
        design.m_PoMin = 40;
        design.m_PoMax = 60;
        design.m_Ripple = 0.05;
        ASSERT_EQ(design.Calculate(), 1);
        const GenDatWizValues before = design;
        doc.m_outerRecord.m_losses.m_PswTotal = 7;
        doc.m_outerRecord.m_losses.m_PdTotal = 8;

        std::vector<std::string> tried;
        CString message;
        const CString best = CModifyData::FindBestPart(doc, c.mosfet, &message, [&](CCtrolDoc& d) {
            const CGenDatWiz& g = d.m_completeDesign;
            const std::string name(c.mosfet ? g.m_strMosfetSel : g.m_strDiodeSel);
            tried.push_back(name);
            const double loss = c.losses.at(name);
            (c.mosfet ? d.m_outerRecord.m_losses.m_PswTotal : d.m_outerRecord.m_losses.m_PdTotal) = loss;
            return loss < 0 ? 0 : 1; // a negative entry: the calculation fails for that part
        });
        EXPECT_EQ(std::string(best), c.best);
        EXPECT_TRUE(message.IsEmpty()) << message;
        std::vector<std::string> candidates;
        for (const auto& [name, loss] : c.losses) candidates.push_back(name);
        std::sort(tried.begin(), tried.end());
        EXPECT_EQ(tried, candidates); // each candidate once
        EXPECT_TRUE(static_cast<const GenDatWizValues&>(design) == before);
        EXPECT_EQ(doc.m_outerRecord.m_losses.m_PswTotal, 7);
        EXPECT_EQ(doc.m_outerRecord.m_losses.m_PdTotal, 8);
    }
}

TEST(ModifyDataBestPart, AnEmptyListGivesTheSelectorsReason)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    CSeleAlgor& selector = doc.m_completeDesign.m_Selector;
    selector.m_ZurorezorLoaded = 1; // loaded, and no MOSFET in it
    int calculations = 0;
    CString message;
    const CString best =
        CModifyData::FindBestPart(doc, true, &message, [&](CCtrolDoc&) { return ++calculations; });
    EXPECT_TRUE(best.IsEmpty());
    EXPECT_EQ(std::string(message), "The data base of the mosfets is empty");
    EXPECT_EQ(calculations, 0);
}

} // namespace
