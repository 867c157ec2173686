// The design layer's one reader of records and documents for the plants and the loop calculations.
#include "plants/DesignReader.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

namespace {

// In place as soon as the program is loaded (each test runs in a process of its own), before any
// record or document exists; it answers for a document its own records and for a record its parts.
TEST(DesignReader, InPlaceBeforeAnyRecordAndReadsRecordsAndDocuments)
{
    const plant_context::DesignReader* reader = plant_context::InstalledReader();
    ASSERT_NE(reader, nullptr);
    CCtrolDoc doc;
    const LoopDesignContext context = reader->Context(doc);
    EXPECT_EQ(context.outer, &doc.m_outerRecord);
    EXPECT_EQ(context.inner, &doc.m_innerRecord);
    EXPECT_EQ(reader->Plant(doc.m_innerRecord), doc.m_innerRecord.GetPlant());
    EXPECT_EQ(&reader->Multiplier(doc.m_outerRecord), &doc.m_outerRecord.m_multiplier);
    // Headless, no design window is active.
    EXPECT_EQ(reader->ActiveDesign(), nullptr);
}

} // namespace
