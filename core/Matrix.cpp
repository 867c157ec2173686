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

CMatrix& CMatrix::operator=(const CMatrix& other)
{
    if (this == &other) return *this;
    Deallocate();
    copyFrom(other);
    return *this;
}

void CMatrix::copyFrom(const CMatrix& other)
{
    // Called on an empty matrix.
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    if (!other.m_ppData) return;
    m_ppData = new double*[static_cast<size_t>(m_nRows)];
    for (int i = 0; i < m_nRows; ++i) {
        m_ppData[i] = new double[static_cast<size_t>(m_nColumns)];
        std::memcpy(m_ppData[i], other.m_ppData[i], sizeof(double) * static_cast<size_t>(m_nColumns));
    }
}

int CMatrix::Allocate(int rows, int columns)
{
    if (rows <= 0 || columns <= 0) return 0;
    Deallocate();
    m_nRows = rows;
    m_nColumns = columns;
    m_ppData = new double*[static_cast<size_t>(rows)];
    for (int i = 0; i < rows; ++i) m_ppData[i] = new double[static_cast<size_t>(columns)]();
    return 1;
}

void CMatrix::Deallocate()
{
    if (!m_ppData) return;
    for (int i = 0; i < m_nRows; ++i) delete[] m_ppData[i];
    delete[] m_ppData;
    m_ppData = nullptr;
    m_nRows = 0;
    m_nColumns = 0;
}

void CMatrix::TruncateRows(int n)
{
    if (n >= m_nRows || !m_ppData) return;
    if (n < 0) n = 0;
    double** kept = new double*[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) kept[i] = m_ppData[i];
    for (int i = n; i < m_nRows; ++i) delete[] m_ppData[i];
    delete[] m_ppData;
    m_ppData = kept;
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
