#pragma once
// CMatrix: a serializable matrix of doubles that holds sampled curves as rows, such as the
// (time, value) rows of a step response.
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

class CMatrix : public CObject {
    DECLARE_SERIAL(CMatrix)
public:
    CMatrix();
    ~CMatrix() override;
    CMatrix(const CMatrix& other);
    CMatrix(CMatrix&& other) noexcept;
    CMatrix& operator=(const CMatrix& other);
    CMatrix& operator=(CMatrix&& other) noexcept;

    // Frees the old content and allocates rows × columns values (set to 0). Returns 0 and
    // leaves the matrix exactly as it was when either count is not positive.
    int Allocate(int rows, int columns);
    // Allocate without setting the values: for a caller that writes every one of them before
    // anything reads the matrix. Same counts, same refusal.
    int AllocateForOverwrite(int rows, int columns);
    // Frees every row and the row array; the matrix becomes 0 × 0.
    void Deallocate();
    // Keeps the first n rows when n is below the row count; otherwise does nothing.
    void TruncateRows(int n);

    // Record: row count and column count (int32), then the values row by row (doubles),
    // present only when both counts are positive.
    void Serialize(CArchive& ar) override;

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    bool IsEmpty() const { return m_ppData == nullptr; }
    double* operator[](int row) { return m_ppData[row]; }
    const double* operator[](int row) const { return m_ppData[row]; }
    double** GetRows() { return m_ppData; }

private:
    void copyFrom(const CMatrix& other);
    void takeFrom(CMatrix& other);
    void allocateRows(int rows, int columns, bool zero = true);

    double** m_ppData = nullptr; // owned row array into m_pValues; null when empty
    double* m_pValues = nullptr; // owned; every value, row after row
    int m_nColumns = 0;
    int m_nRows = 0;
};
