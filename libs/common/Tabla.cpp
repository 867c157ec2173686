/*
 * Keeps a table of doubles in one block with an array of row pointers into it, and moves it to and
 * from an archive. Loading goes through Allocate, so the pointers and both counts are rebuilt
 * together before the values arrive. CheckTabla judges the frequencies in column 0, while
 * ToLinearRadians rewrites columns 1 and 2 in place.
 */
#include "libs/common/Tabla.h"

#include "platform/base/Services.h"
#include "platform/base/String.h"

#include <cmath>

IMPLEMENT_SERIAL(CTabla, CObject, 1)

CTabla::CTabla() = default;

CTabla::~CTabla() = default;

void CTabla::Reset()
{
    m_ppRows.reset();
    m_block.reset();
    m_nRows = 0;
    m_nColumns = 0;
}

void CTabla::Allocate(int rows, int columns)
{
    Reset();
    if (rows <= 0 || columns <= 0) return;
    const size_t r = static_cast<size_t>(rows), c = static_cast<size_t>(columns);
    // Both arrays are obtained before any member is set, so if either allocation throws, the table
    // stays as empty as Reset left it.
    auto block = std::make_unique<double[]>(r * c); // zeroed
    auto rowArray = std::make_unique<double*[]>(r);
    // With 3 columns, row 2 starts at element 6 of the block.
    for (size_t i = 0; i < r; ++i) rowArray[i] = block.get() + i * c;
    m_block = std::move(block);
    m_ppRows = std::move(rowArray);
    m_nRows = rows;
    m_nColumns = columns;
}

// Works in place and keeps no record of it, so a second call would convert already linear values
// again. A row with 20 dB and 180 degrees becomes 10 and about 3.14159.
void CTabla::ToLinearRadians()
{
    if (m_nColumns < 3) return;
    for (int i = 0; i < m_nRows; ++i) {
        double* row = m_ppRows[static_cast<size_t>(i)];
        row[1] = std::pow(10.0, row[1] / 20);
        row[2] = row[2] * 0.017453292519943295;
    }
}

bool CTabla::CheckTabla() const
{
    if (m_nColumns != 3) {
        CString text;
        text.Format("File read contains a table with %d columns (should be 3).\nPlease, look for another file and try again.",
                    m_nColumns);
        AfxMessageBox(text);
        return false;
    }
    if (m_nRows < 3) {
        AfxMessageBox("File read should contains at least three rows, this condition isn't fulfilled.");
        return false;
    }
    for (int i = 0; i + 1 < m_nRows; ++i) {
        // The negated comparison also refuses equal neighbours and NaN, which a plain greater-than
        // test would let through.
        if (!(m_ppRows[static_cast<size_t>(i)][0] < m_ppRows[static_cast<size_t>(i) + 1][0])) {
            AfxMessageBox("Frequencies should increase monotonically, this condition isn't fulfilled.");
            return false;
        }
    }
    for (int i = 0; i < m_nRows; ++i) {
        if (!(m_ppRows[static_cast<size_t>(i)][0] > 0)) {
            AfxMessageBox("All frequencies should be positive, this condition isn't fulfilled.");
            return false;
        }
    }
    return true;
}

void CTabla::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nRows) << static_cast<std::int32_t>(m_nColumns);
        if (m_ppRows && m_nRows > 0 && m_nColumns > 0) {
            for (int i = 0; i < m_nRows; ++i)
                for (int j = 0; j < m_nColumns; ++j) ar << m_ppRows[static_cast<size_t>(i)][j];
        }
        return;
    }
    std::int32_t rows = 0, columns = 0;
    ar >> rows >> columns;
    if (rows <= 0 || columns <= 0) {
        Reset();
        return;
    }
    // The values must fit in what the archive still holds before anything is allocated.
    ar.EnsureAvailable(static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns), sizeof(double));
    Allocate(rows, columns);
    // The block holds the rows back to back, the order in which the storing loop writes them, so
    // one read fills the whole table.
    ar.ReadExact(m_block.get(), sizeof(double) * static_cast<size_t>(rows) * static_cast<size_t>(columns));
}
