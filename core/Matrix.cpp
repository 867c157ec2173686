#include "core/Matrix.h"

#include <cstring>

IMPLEMENT_SERIAL(CMatrix, CObject, 1)

CMatrix::CMatrix() = default;

CMatrix::~CMatrix()
{
    Deallocate();
}

CMatrix::CMatrix(const CMatrix& other) : CObject()
{
    copyFrom(other);
}

CMatrix::CMatrix(CMatrix&& other) noexcept : CObject()
{
    takeFrom(other);
}

CMatrix& CMatrix::operator=(const CMatrix& other)
{
    if (this == &other) return *this;
    Deallocate();
    copyFrom(other);
    return *this;
}

CMatrix& CMatrix::operator=(CMatrix&& other) noexcept
{
    if (this == &other) return *this;
    Deallocate();
    takeFrom(other);
    return *this;
}

void CMatrix::takeFrom(CMatrix& other)
{
    // Called on an empty matrix; the other one is left empty.
    m_ppData = other.m_ppData;
    m_pValues = other.m_pValues;
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    other.m_ppData = nullptr;
    other.m_pValues = nullptr;
    other.m_nRows = 0;
    other.m_nColumns = 0;
}

void CMatrix::allocateRows(int rows, int columns, bool zero)
{
    // One block holds every value row after row; the row array points into it, so a matrix
    // costs two allocations whatever its row count.
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    m_pValues = zero ? new double[count]() : new double[count];
    m_ppData = new double*[static_cast<size_t>(rows)];
    for (int i = 0; i < rows; ++i) m_ppData[i] = m_pValues + static_cast<size_t>(i) * static_cast<size_t>(columns);
}

void CMatrix::copyFrom(const CMatrix& other)
{
    // Called on an empty matrix.
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    if (!other.m_ppData) return;
    allocateRows(m_nRows, m_nColumns);
    for (int i = 0; i < m_nRows; ++i)
        std::memcpy(m_ppData[i], other.m_ppData[i], sizeof(double) * static_cast<size_t>(m_nColumns));
}

int CMatrix::Allocate(int rows, int columns)
{
    if (rows <= 0 || columns <= 0) return 0;
    Deallocate();
    m_nRows = rows;
    m_nColumns = columns;
    allocateRows(rows, columns);
    return 1;
}

int CMatrix::AllocateForOverwrite(int rows, int columns)
{
    if (rows <= 0 || columns <= 0) return 0;
    Deallocate();
    m_nRows = rows;
    m_nColumns = columns;
    allocateRows(rows, columns, false);
    return 1;
}

void CMatrix::Deallocate()
{
    if (!m_ppData) return;
    delete[] m_ppData;
    delete[] m_pValues;
    m_ppData = nullptr;
    m_pValues = nullptr;
    m_nRows = 0;
    m_nColumns = 0;
}

void CMatrix::TruncateRows(int n)
{
    if (n >= m_nRows || !m_ppData) return;
    if (n < 0) n = 0;
    // The dropped rows stay in the value block until the matrix is freed.
    m_nRows = n;
}

void CMatrix::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nRows) << static_cast<std::int32_t>(m_nColumns);
        if (m_ppData && m_nRows > 0 && m_nColumns > 0) {
            for (int i = 0; i < m_nRows; ++i) {
                for (int j = 0; j < m_nColumns; ++j) ar << m_ppData[i][j];
            }
        }
        return;
    }
    std::int32_t rows = 0, columns = 0;
    ar >> rows >> columns;
    if (rows <= 0 || columns <= 0) {
        Deallocate();
        return;
    }
    // The values must fit in what the archive still holds before anything is allocated.
    ar.EnsureAvailable(static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns), sizeof(double));
    Allocate(rows, columns);
    for (int i = 0; i < rows; ++i) ar.ReadExact(m_ppData[i], sizeof(double) * static_cast<size_t>(columns));
}
