/*
 * Checks run-time class information, creation by name, downcasts and serialization through a
 * CObject reference. The local classes carry serial, dynamic-creation and plain dynamic macros, so
 * a test can set what one kind offers against what another refuses.
 */
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_SERIAL(CShape)
public:
    int sides = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) ar << std::int32_t(sides);
        else ar >> sides;
    }
};
IMPLEMENT_SERIAL(CShape, CObject, 1)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    // Sets 4 where the base leaves 0, so a created object shows that this constructor ran.
    CSquare() { sides = 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CNote : public CObject {
    DECLARE_DYNAMIC(CNote)
};
IMPLEMENT_DYNAMIC(CNote, CObject)

TEST(RuntimeClass, NamesSchemaAndKinds)
{
    EXPECT_STREQ(RUNTIME_CLASS(CSquare)->m_lpszClassName, "CSquare");
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_wSchema, 1u);
    CSquare sq;
    const CObject& o = sq;
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(o.IsKindOf(RUNTIME_CLASS(CNote)));
    EXPECT_TRUE(CShape().IsSerializable());
    EXPECT_FALSE(CNote().IsSerializable());
}

TEST(RuntimeClass, DynamicCreationByName)
{
    std::unique_ptr<CObject> p(CRuntimeClass::CreateObject("CSquare"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, p.get())->sides, 4);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CNote, p.get()), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNote"), nullptr);  // not creatable
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
}

TEST(RuntimeClass, StaticDowncastOfWrongClassAborts)
{
    CNote note;
    CObject* p = &note;
    // The statement runs in a child process, and its error output must contain this text.
    EXPECT_DEATH(STATIC_DOWNCAST(CShape, p), "not a CShape");
}

TEST(RuntimeClass, SerializeThroughTheBase)
{
    CMemFile f;
    {
        CSquare sq;
        CArchive ar(&f, CArchive::store);
        // Called directly, Serialize writes the bare number with no class information, so a CShape
        // can read what a CSquare wrote. The block ends the storing archive before f.Data() is
        // read.
        static_cast<CObject&>(sq).Serialize(ar);
    }
    CMemFile in(f.Data());
    CArchive ar(&in, CArchive::load);
    CShape back;
    back.Serialize(ar);
    EXPECT_EQ(back.sides, 4);
}

} // namespace
