#pragma once
// CTabla: a numeric table of rows of doubles, all rows of one length. Frequency-response tables
// hold three columns: frequency (Hz), magnitude (dB) and phase (degrees).
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <memory>

class CTabla : public CObject {
    DECLARE_SERIAL(CTabla)
public:
    CTabla();
    ~CTabla() override;
    CTabla(const CTabla&) = delete;
    CTabla& operator=(const CTabla&) = delete;

    // Empties the table, then holds rows × columns zeros; it stays empty when either count is
    // not positive. A failed allocation throws std::bad_alloc.
    void Allocate(int rows, int columns);
    void Alloc(int rows, int columns) { Allocate(rows, columns); }
    // Frees every row; both counts become 0.
    void Reset();

    // The row array, null for an empty table; values are read and written in place.
    double** getRows() { return m_ppRows.get(); }
    const double* const* getRows() const { return m_ppRows.get(); }
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }

    // Column 1 (dB) becomes linear, 10^(x/20); column 2 (degrees) becomes radians. A table of
    // fewer than three columns is left as it is.
    void ToLinearRadians();
    // The validation for a table that becomes a plant: three columns, at least three rows,
    // strictly increasing positive frequencies. Shows the first failure and returns false.
    bool CheckTabla() const;

    // Row count and column count (int32), then the values row by row when both are positive.
    void Serialize(CArchive& ar) override;

private:
    // The values live in one block; the row array points into it.
    std::unique_ptr<double[]> m_block;
    std::unique_ptr<double*[]> m_ppRows;
    int m_nRows = 0;
    int m_nColumns = 0;
};
