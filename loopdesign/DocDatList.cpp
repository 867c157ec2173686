// CDdLst: the loop records of a design used as the plant.
#include "loopdesign/DocDat.h"

#include "plants/Plant.h"

IMPLEMENT_SERIAL(CDdLst, CObject, 1)

CDdLst::CDdLst() = default;

CDdLst::~CDdLst() = default;

// The records already in the list stay as they are (a copy would drop their merged curves, losses
// and stored pairs). The new record takes the plant classes first: assignment keeps the target's
// plant class, and a nested plant of the plain base class would evaluate as nothing.
void CDdLst::AddDocDat(const CDocDat& record)
{
    auto copy = std::make_unique<CDocDat>();
    copy->SetPlant(*record.GetPlant());
    copy->SetSecondPlant(*record.GetSecondPlant());
    *copy = record;
    m_records.push_back(std::move(copy));
}

void CDdLst::ResetContent() { m_records.clear(); }

CDocDat* CDdLst::getDocDatPtr(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_records[static_cast<size_t>(index)].get();
}

void CDdLst::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetCount();
        for (auto& r : m_records) r->Serialize(ar);
        return;
    }
    int n = 0;
    ar >> n;
    std::vector<std::unique_ptr<CDocDat>> read;
    if (n > 0) {
        // Each record takes at least kMinRecordBytes: a count the file cannot hold is refused
        // before anything is allocated, and records are made only as they are read.
        ar.EnsureAvailable(static_cast<unsigned>(n), CDocDat::kMinRecordBytes);
        read.reserve(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            read.push_back(std::make_unique<CDocDat>());
            read.back()->Serialize(ar);
        }
    }
    m_records = std::move(read);
}
