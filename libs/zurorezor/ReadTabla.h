#pragma once
// The database's table reader: splits a text file into lines and tokens as the program's other
// table readers do (libs/common/TableScan.h), can keep every token as text (names and header words
// included) in a table of text cells, and collects the number tokens into a numeric table. Any
// number of columns is accepted.
#include "libs/common/Tabla.h"
#include "libs/zurorezor/ZurorezorApi.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zuro {

// A table of text cells; every row has the same number of cells.
class ZURO_API CTablacs : public CObject {
    DECLARE_SERIAL(CTablacs)
public:
    CTablacs() = default;
    ~CTablacs() override = default;

    // rows × columns empty cells in place of the old ones; empty when either number is not positive.
    void Alloc(int rows, int columns);
    void Free();
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    std::vector<std::vector<CString>>& getCells() { return m_cells; }
    const std::vector<std::vector<CString>>& getCells() const { return m_cells; }
    // The line of the file that row `row` was read from (empty lines make no row), so that a
    // message about a row can point at it; row + 1 for a table not read from a file. The lines
    // are not stored with the table.
    int LineOf(int row) const;
    void SetLines(std::vector<int> lines) { m_lines = std::move(lines); }

    // Rows and columns (int32), then, when both are positive, the cells row by row.
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::vector<CString>> m_cells;
    std::vector<int> m_lines;
    int m_rows = 0;
    int m_columns = 0;
};

class ZURO_API CReadTabla : public CObject {
public:
    CReadTabla() = default;
    ~CReadTabla() override = default;

    // Reads the whole open file (the caller closes it). 1 when it was read and the numeric table
    // filled, possibly empty; 0 with "File is empty", "Memory could not be allocated", the
    // unequal-rows message (which names the first line whose count of numbers differs), or
    // silently for a file of line ends only.
    int ReadTabla(CFile* file);
    // The same on text already in memory.
    int ReadText(const char* text, size_t length);

    int ShowCells = 0; // not 0: show the token table in a message box
    int KeepCells = 0; // not 0: copy the token table into m_Tablacs
    CTabla m_Tabla;
    CTablacs m_Tablacs;

    // Files above this size are refused with "Memory could not be allocated".
    static constexpr std::uint64_t kMaxFileSize = 256ull * 1024 * 1024;
};

} // namespace zuro
