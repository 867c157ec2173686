#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "core/GraphicsSetData.h"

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

// An unknown plant offers no step responses: nothing is added to the set.
TEST(PlantFactory, AnInertPlantFillsNoTransients)
{
    std::unique_ptr<CPlant> p(CreatePlant(44));
    CGraphicsSetData set;
    p->FillTransients(set, nullptr, nullptr);
    EXPECT_TRUE(set.IsEmpty());
}

// Plants are stored and read as elements: the run-time class is the element's, and a copy carries
// the element part and the six functions.
TEST(PlantFactory, PlantsCopyAsElementsWithTheirFunctions)
{
    std::unique_ptr<CPlant> a(CreatePlant(0));
    EXPECT_EQ(a->GetRuntimeClass(), RUNTIME_CLASS(CMetaFunci));
    a->m_type = 7;
    a->m_Vin = 12;
    a->m_CFunS0.SetCoefs(1, 2, 3, 4, 5, 6, 7, 8);
    a->m_CFunS5.SetCoefs(9, 0, 0, 0, 3, 0, 0, 0);
    CPlant b;
    b = *a;
    EXPECT_EQ(b.m_type, 7);
    EXPECT_EQ(b.m_Vin, 12);
    EXPECT_EQ(b.m_CFunS0.b2, 3);
    EXPECT_EQ(b.m_CFunS0.a3, 8);
    EXPECT_EQ(b.m_CFunS5.getValue(0, 1), std::complex<double>(3, 0));
    // Both step-response and catalogue EvaluateKind are reachable on a plant.
    EXPECT_EQ(b.EvaluateKind(std::complex<double>(0, 1), 0, nullptr, nullptr), std::complex<double>(0, 0));
    EXPECT_EQ(b.EvaluateKind(40, std::complex<double>(0, 1), nullptr, nullptr), std::complex<double>(0, 0));
}
