// A device typed into the device form: every value of every kind is refused when it is no number
// or lies outside its range, with a message naming the value and its range; engineering suffixes
// read as in the rest of the program, and -1 stands for a value not given where a datasheet may
// leave it out.
#include "libs/zurorezor/DeviceLists.h"
#include "libs/zurorezor/KindList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zuro;

// Values every kind accepts, in the order and units the form shows.
std::vector<CString> validValues(int kind)
{
    // An index into these vectors is the row number the tests use, so the order must match the
    // form: for a MOSFET, 0 is Vdss and 10 is Vdd. Adding a value in the middle shifts the rows in
    // the cases below.
    switch (kind) {
    case kConductors: return {"1", "0.5", "0.6"};
    case kCapacitors: return {"35", "470u", "1.37", "46m"};
    case kDiodes: return {"0.95", "45m", "3", "50n", "150n", "60n", "8", "600"};
    case kMosfets: return {"100", "180", "4.5m", "210n", "48n", "64n", "5", "0", "1.3", "2.6", "10"};
    case kCores: return {"97.1", "123", "78.6", "0.81", "7640", "60.7", "20.9"};
    default: return {"0.38", "2300", "80k", "1.375", "2.75"};
    }
}

// Holds the lists that the views work on. Append through a view changes the list itself, so a view
// must not be used after its Lists object is gone.
struct Lists {
    CConductorLst conductors;
    CCapacitorLst capacitors;
    CDiodeLst diodes;
    CMosfetLst mosfets;
    CCoreLst cores;
    CFerromagLst materials;
    std::unique_ptr<KindList> view(int kind)
    {
        switch (kind) {
        case kConductors: return ViewOf(conductors);
        case kCapacitors: return ViewOf(capacitors);
        case kDiodes: return ViewOf(diodes);
        case kMosfets: return ViewOf(mosfets);
        case kCores: return ViewOf(cores);
        default: return ViewOf(materials);
        }
    }
};

// The field name appears twice in such a message, in front of this text and again right after
// "Field: ", which is why both helpers below add it twice.
const char* const kOut = " is out of range.\nFix the problem and try again.\n\nField: ";
const char* const kFormat = " format isn't correct.\nFix the problem and try again.\n\nField: ";

std::string outOfRange(const char* name, const char* range) { return std::string(name) + kOut + name + "\nRange: " + range; }
std::string notANumber(const char* name, const char* range) { return std::string(name) + kFormat + name + "\nRange: " + range; }

TEST(TypedDevice, EveryKindRefusesValuesOutsideTheirRangesNamingFieldAndRange)
{
    struct Case {
        int kind;
        int row;
        const char* typed;
        std::string message;
    };
    // Zero is refused where the range says "above 0" and accepted where it says "from 0". An empty
    // text passes only where the range allows it, so D_ext gets its own request to define it. -1
    // is no way round a required value, as Id shows, and the space in "470 uF" makes it a format
    // error.
    const Case cases[] = {
        {kCapacitors, 0, "-25", outOfRange("Vr", "above 0 V, up to 100 kV")},
        {kCapacitors, 1, "0", outOfRange("Cr", "above 0 F, up to 100 F")},
        {kCapacitors, 2, "1e308", outOfRange("Ir", "above 0 A, up to 10 kA")},
        {kCapacitors, 3, "-1", outOfRange("ESR", "from 0 Ohms to 1 kOhms")},
        {kCapacitors, 1, "470 uF", notANumber("Cr", "above 0 F, up to 100 F")},
        {kConductors, 0, "0", outOfRange("n_c", "from 1 to 10k")},
        {kConductors, 1, "150", outOfRange("D", "above 0 mm, up to 100 mm")},
        {kConductors, 2, "", "Please, define D_ext for the conductor\n\nField: D_ext\nRange: above 0 mm, up to 100 mm"},
        {kDiodes, 7, "0", outOfRange("Vrrm", "above 0 V, up to 100 kV, or empty when not given")},
        {kDiodes, 5, "1", outOfRange("trr", "from 0 s to 1 ms, or empty when not given")},
        {kDiodes, 4, "-2", outOfRange("Qrr", "from 0 C to 1 mC, or empty when not given")},
        {kMosfets, 0, "1e308", outOfRange("Vdss", "above 0 V, up to 100 kV")},
        {kMosfets, 1, "-1", outOfRange("Id", "above 0 A, up to 10 kA")},
        {kMosfets, 10, "abc", notANumber("Vdd", "from 0 V to 100 V, or empty when not given")},
        {kCores, 0, "0", outOfRange("Ae", "above 0 mm2, up to 1e+06 mm2")},
        {kCores, 3, "2000", outOfRange("Cf", "above 0 1/mm, up to 1000 1/mm")},
        {kCores, 4, "1e10", outOfRange("Ve", "above 0 mm3, up to 1e+09 mm3")},
        {kMaterials, 0, "38", outOfRange("Bsat", "above 0 T, up to 10 T")},
        {kMaterials, 1, "0", outOfRange("muini", "above 0, up to 1M")},
        {kMaterials, 4, "-2.75", outOfRange("beta", "above 0, up to 10")},
    };
    for (const Case& c : cases) {
        Lists lists;
        const auto view = lists.view(c.kind);
        std::vector<CString> values = validValues(c.kind);
        // The unchanged values must pass first; otherwise a refusal further down could come from
        // another field than the one replaced.
        ASSERT_TRUE(CheckTypedDevice(*view, "part", values, true).ok()) << c.kind;
        // Exactly one value is spoiled, so the reported field has to be this row.
        values[static_cast<size_t>(c.row)] = c.typed;
        const TypedDeviceProblem problem = CheckTypedDevice(*view, "part", values, true);
        EXPECT_EQ(problem.field, c.row) << c.typed;
        EXPECT_EQ(problem.message.str(), c.message) << c.typed;
    }
}

TEST(TypedDevice, SuffixesAndNotGivenValuesAreStoredInTheRecordsUnits)
{
    Lists lists;
    ViewOf(lists.capacitors)->Append("Al_470u_35V", validValues(kCapacitors));
    const CCapacitor& cap = *lists.capacitors.getCapacitorPtr(0);
    // Compared within a few units in the last place, since applying a suffix may round differently
    // from the compiler's reading of the literal.
    EXPECT_DOUBLE_EQ(cap.Cr, 470e-6);
    EXPECT_DOUBLE_EQ(cap.ESR, 0.046);

    // Millimetres typed with a suffix: 511u mm is 0.511 um.
    std::vector<CString> wire = {"2", "0.511", "511u"};
    // The temporary view lives until the end of the full expression, long enough for the check.
    // Checking stores nothing; the Append that follows does.
    ASSERT_TRUE(CheckTypedDevice(*ViewOf(lists.conductors), "w", wire, true).ok());
    ViewOf(lists.conductors)->Append("w", wire);
    EXPECT_EQ(lists.conductors.getConductorPtr(0)->D, 0.000511) << "a plain decimal keeps its exact scaling";
    // Two scalings combine: the suffix makes 511u into 511e-6 mm, and the step from millimetres to
    // metres makes that 511e-9.
    EXPECT_DOUBLE_EQ(lists.conductors.getConductorPtr(0)->D_ext, 511e-9);

    std::vector<CString> diode = validValues(kDiodes);
    // Both ways of leaving a value out are covered: a typed -1 for Qrr and an empty text for VFp.
    // Both end up stored as -1.
    diode[4] = "-1";
    diode[2] = "";
    ASSERT_TRUE(CheckTypedDevice(*ViewOf(lists.diodes), "d", diode, true).ok());
    ViewOf(lists.diodes)->Append("d", diode);
    EXPECT_EQ(lists.diodes.getDiodePtr(0)->Qrr, -1);
    EXPECT_EQ(lists.diodes.getDiodePtr(0)->VFp, -1);
    // The neighbour of the values left out keeps its place: an empty text does not shift the ones
    // after it.
    EXPECT_DOUBLE_EQ(lists.diodes.getDiodePtr(0)->tfr, 50e-9);

    std::vector<CString> mosfet = validValues(kMosfets);
    // Row 0 is Vdss although AddMosfet takes it near the end, so reading back Vdss and Rds_on
    // shows that typed rows reach the right fields.
    mosfet[0] = "1.2k";
    ViewOf(lists.mosfets)->Append("m", mosfet);
    EXPECT_DOUBLE_EQ(lists.mosfets.getMosfetPtr(0)->Vdss, 1200);
    EXPECT_DOUBLE_EQ(lists.mosfets.getMosfetPtr(0)->Rds_on, 4.5e-3);
}

} // namespace
