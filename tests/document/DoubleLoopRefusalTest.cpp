// A point of a double loop that no design meets is refused with the loop that fails and why: the
// shipped average-current sample (its outer loop at 2 kHz and 60 degrees), its inner loop asked
// for 3 kHz and 45 degrees. The inner loop takes that point; the outer loop, designed again at its
// own point through the new inner loop, leaves its closed loop two unstable poles.
#include "document/CtrolDoc.h"
#include "tests/TestData.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DoubleLoopRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string file = dv::testing::TestDataPath() + "/../../data/examples/Double loop buck (average current).tro";
        ASSERT_TRUE(doc.OnOpenDocument(file.c_str()));
        ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignDoubleLoop);
        ASSERT_EQ(doc.m_outerRecord.m_dat.getFc(), 2000);
        ASSERT_EQ(doc.m_outerRecord.m_dat.getPhM(), 60);
    }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    CCtrolDoc doc;
};

TEST_F(DoubleLoopRefusal, TheInnerPointIsRefusedForTheOuterLoopDesignedAgain)
{
    CDocDat& inner = doc.m_innerRecord;
    inner.m_dat.setFc(3000);
    inner.m_dat.setPhM(45);
    // As the method panel on the inner loop applies a point typed: the inner loop first.
    EXPECT_EQ(doc.CalcDoubleLoop(0, 0, 1, 1), 0);
    const std::string why = "the outer loop, designed again at 2kHz/60\xBA with this inner loop, has 2 unstable "
                            "closed-loop poles";
    EXPECT_EQ(std::string(doc.m_outerRecord.DesignRefusal()), why);
    // The inner point is refused for that reason, which the panel and its map give for it.
    EXPECT_EQ(std::string(inner.DesignRefusal()), why);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(std::string(boxes.log[0].text), "Using data just introduced a correct solution cannot be generated: " + why +
                                                  ".\nPlease, enter appropriate values and try again.");
}

} // namespace
