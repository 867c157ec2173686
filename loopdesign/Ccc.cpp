// The components record: construction, copy, reset and its place in files. The design methods
// are in CccDesign.cpp, the report texts in CccText.cpp.
#include "loopdesign/Ccc.h"

#include "core/AppState.h"

IMPLEMENT_SERIAL(Ccc, CObject, 1)

Ccc::Ccc() = default;

// A copy is a new record assigned from the other, so it starts with no solution of its own.
Ccc::Ccc(const Ccc& other) : Ccc() { *this = other; }

Ccc& Ccc::operator=(const Ccc& other)
{
    if (this == &other) return *this;
    // The flag says whether this record's own last calculation found a solution.
    const std::int32_t noSolution = m_noSolution;
    static_cast<CccValues&>(*this) = other;
    m_noSolution = noSolution;
    return *this;
}

void Ccc::ResetContent()
{
    const double vcc = Vcc;
    static_cast<CccValues&>(*this) = CccValues();
    Vcc = vcc;
}

void Ccc::Serialize(CArchive& ar)
{
    double* const values[] = {&C1, &C2, &C3, &R1, &R2, &R11, &C23, &fz1, &fz2, &fp1, &fp2, &fi, &Rar};
    if (ar.IsStoring()) {
        ar << m_type << m_loopKind;
        for (double* v : values) ar << *v;
        ar << m_noSolution << Vcc;
        return;
    }
    // Documents before version 3 had no Vcc. A record cut short leaves the components as they were.
    const bool withVcc = ar.GetFormatVersion() >= 3;
    ar.EnsureAvailable(withVcc ? kRecordSize : kRecordSize - 8);
    ar >> m_type >> m_loopKind;
    for (double* v : values) ar >> *v;
    ar >> m_noSolution;
    if (withVcc) ar >> Vcc;
}
