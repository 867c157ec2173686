#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <gtest/gtest.h>

#include <memory>

// Ids without a class give an inert plant that still carries the id; every call is a new object.
TEST(PlantFactory, UnknownIdsGiveAnInertPlantCarryingTheId)
{
    for (int id : {0, 44, 99999, -3}) {
        std::unique_ptr<CPlant> a(CreatePlant(id));
        std::unique_ptr<CPlant> b(CreatePlant(id));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a.get(), b.get());
        EXPECT_EQ(a->m_type, id);
        EXPECT_EQ(a->Evaluate(0.0, 6283.0), std::complex<double>(0.0, 0.0));
        const auto result = a->ValidateInputs();
        EXPECT_EQ(result.first, 26);
        EXPECT_EQ(result.second, 0);
        EXPECT_EQ(a->m_modelsBuilt, 0);
    }
}
