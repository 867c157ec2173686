#include "core/InputInterface.h"

#include <gtest/gtest.h>

namespace {

class Bare : public CInputInterface {};

// Three stored values, of which the first and the third are shown.
class ThreeValues : public CInputInterface {
public:
    double a = 1, b = 2, c = 3;
    std::vector<CString> GetInputNames() override { return {"A (V)", "C (Hz)"}; }
    std::vector<double*> GetInputPtrs() override { return {&a, &c}; }
    std::vector<double*> GetAllValuePtrs() override { return {&a, &b, &c}; }
    std::vector<double> GetDefaultValues() override { return {10, 20, 30}; }
};

} // namespace

TEST(InputInterface, AnElementThatOverridesNothingOffersNothingAndPasses)
{
    Bare e;
    EXPECT_TRUE(e.GetInputNames().empty());
    EXPECT_TRUE(e.GetAllValuePtrs().empty());
    EXPECT_TRUE(e.GetComboOptions().empty());
    EXPECT_TRUE(e.GetCheckIds().empty());
    EXPECT_EQ(e.CheckInputs(), std::make_pair(0, 0));
    EXPECT_FALSE(e.IsFixedLayout());
    EXPECT_EQ(e.GetPictureCount(), 0);
    EXPECT_TRUE(e.GetInputValues().empty());
    e.SetInputValues({1, 2, 3}); // nothing to write through
    e.SetDefaults();
}

TEST(InputInterface, ValuesGoThroughTheVisibleOrTheStoredPointers)
{
    ThreeValues e;
    EXPECT_EQ(e.GetInputValues(), (std::vector<double>{1, 3}));

    e.SetInputValues({7, 9});
    EXPECT_EQ(e.a, 7);
    EXPECT_EQ(e.b, 2); // hidden: untouched
    EXPECT_EQ(e.c, 9);

    // A list longer than the visible inputs writes only what has a pointer.
    e.SetInputValues({4, 5, 6});
    EXPECT_EQ(e.a, 4);
    EXPECT_EQ(e.b, 2);
    EXPECT_EQ(e.c, 5);

    // Defaults reach hidden values too.
    e.SetDefaults();
    EXPECT_EQ(e.a, 10);
    EXPECT_EQ(e.b, 20);
    EXPECT_EQ(e.c, 30);
}

namespace {

// An element whose defaults list is shorter than its stored values.
class ShortDefaults : public ThreeValues {
public:
    std::vector<double> GetDefaultValues() override { return {10, 20}; }
};

} // namespace

TEST(InputInterface, SetDefaultsWithFewerDefaultsThanValuesWritesOnlyThose)
{
    ShortDefaults e;
    e.SetDefaults();
    EXPECT_EQ(e.a, 10);
    EXPECT_EQ(e.b, 20);
    EXPECT_EQ(e.c, 3) << "no default for the third value: it keeps its own";
}
