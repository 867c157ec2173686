// How the plants find the loop records of the document that owns them: the document's reader,
// installed by the first document made.
#include "document/CtrolDoc.h"

#include "plants/LoopRecordReader.h"

namespace {

class CtrolDocReader final : public plant_context::DesignReader {
public:
    CDocDat* OuterRecord(CCtrolDoc& d) const override { return &d.m_outerRecord; }
    CDocDat* InnerRecord(CCtrolDoc& d) const override { return &d.m_innerRecord; }
};

} // namespace

void CCtrolDoc::describeToPlants()
{
    static const CtrolDocReader reader;
    static const bool installed = (plant_context::UseDesignReader(reader), true);
    (void)installed;
}
