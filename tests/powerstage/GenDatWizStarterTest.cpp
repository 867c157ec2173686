#include "tests/powerstage/GenDatWizFixture.h"

#include "libs/zurorezor/ZurorezorFile.h"
#include "plants/Plant.h"
#include "tests/TestOutput.h"

#include <cstdlib>

using namespace dv::testing;

namespace {

// The database the program ships, read as it would be by a user who has none of their own.
class StarterDatabase {
public:
    StarterDatabase()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("XDG_DATA_HOME", TestOutputFolder("powerstage-starter-user").c_str(), 1);
    }
    ~StarterDatabase()
    {
        if (m_had) setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    StarterDatabase(const StarterDatabase&) = delete;
    StarterDatabase& operator=(const StarterDatabase&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace

// Every topology is designed from the shipped database with parts of the database only: no
// message, no stand-in MOSFET or diode, and a snubber capacitor for the flyback.
TEST(GenDatWizStarter, EveryTopologyFromTheShippedDatabase)
{
    StarterDatabase database;
    const Requirements specs[] = {{3, 40, 60, 24, 40, 60},
                          {5, 30, 50, 60, 50, 100},
                          {9, 40, 60, 24, 40, 60},
                          {12, 36, 72, 12, 40, 50},
                          {32, 36, 72, 12, 90, 100}};
    for (const Requirements& spec : specs) {
        SCOPED_TRACE(spec.topology);
        Boxes b;
        CGenDatWiz w;
        w.m_Topology = spec.topology;
        w.m_VinMin = spec.VinMin, w.m_VinMax = spec.VinMax, w.m_Vo = spec.Vo;
        w.m_PoMin = spec.PoMin, w.m_PoMax = spec.PoMax, w.m_Ripple = spec.ripple;
        ASSERT_EQ(w.Calculate(), 1) << ::testing::PrintToString(b.texts());
        EXPECT_EQ(b.texts(), std::vector<std::string>{});
        const CSeleAlgor& s = w.m_Selector;
        ASSERT_GT(s.m_MosfetCandidates.GetCount(), 0);
        EXPECT_NE(w.m_strMosfetSel, CSeleAlgor::kDefaultMosfetName);
        for (int p = 0; p < 4; ++p) EXPECT_NE(s.m_Diode[p].Name, CSeleAlgor::kDefaultDiodeName) << p + 1;
        if (spec.topology == 12) {
            EXPECT_FALSE(w.m_strSnubCap.IsEmpty());
            EXPECT_FALSE(w.m_strDiode4.IsEmpty());
        }
        if (spec.topology == 32) {
            EXPECT_GT(w.m_FwN1, 0);
            EXPECT_FALSE(w.m_strDiode2.IsEmpty());
            EXPECT_FALSE(w.m_strDiode3.IsEmpty());
        }
        ASSERT_TRUE(w.m_pPlant);
        EXPECT_EQ(w.m_pPlant->m_type, spec.topology);
    }
}
