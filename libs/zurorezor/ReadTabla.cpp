/*
 * Turns a text table into a table of text cells, when asked for, and a table of its numbers.
 * ReadTabla loads the file and hands the characters to ReadText, which gathers all lines, copies
 * the cells, and only then strips the tokens that are not numbers. The text table also remembers
 * which file line each row came from, and its cells can be saved to and restored from an archive.
 */
#include "libs/zurorezor/ReadTabla.h"

#include "libs/common/TableScan.h"
#include "platform/base/Services.h"

#include <memory>
#include <new>
#include <string_view>

namespace zuro {

IMPLEMENT_SERIAL(CTablacs, CObject, 1)

void CTablacs::Alloc(int rows, int columns)
{
    // This also drops the line numbers, so SetLines has to be called after Alloc.
    Free();
    if (rows <= 0 || columns <= 0) return;
    m_cells.assign(static_cast<size_t>(rows), std::vector<CString>(static_cast<size_t>(columns)));
    m_rows = rows;
    m_columns = columns;
}

void CTablacs::Free()
{
    m_cells.clear();
    m_lines.clear();
    m_rows = 0;
    m_columns = 0;
}

int CTablacs::LineOf(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_lines.size() ? m_lines[static_cast<size_t>(row)] : row + 1;
}

void CTablacs::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_rows) << static_cast<std::int32_t>(m_columns);
        for (const auto& row : m_cells)
            for (const CString& cell : row) ar << cell;
        return;
    }
    // Emptied before reading, so counts that are not positive leave an empty table rather than the
    // old one.
    Free();
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ar >> rows >> columns;
    if (rows <= 0 || columns <= 0) return;
    // Every cell takes at least its one-byte length prefix.
    ar.EnsureAvailable(static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns), 1);
    // Allocation waits for the check on the archive's remaining bytes. That product is formed in
    // 64 bits because 100000 rows by 100000 columns would overflow 32.
    Alloc(rows, columns);
    for (auto& row : m_cells)
        for (CString& cell : row) ar >> cell;
}

int CReadTabla::ReadTabla(CFile* file)
{
    file->SeekToBegin();
    const std::uint64_t length = file->GetLength();
    if (length == 0) {
        AfxMessageBox("File is empty");
        return 0;
    }
    std::unique_ptr<char[]> buffer;
    // A file over the limit and a failed allocation both leave the pointer null and share one
    // message. The spare bytes leave room for the terminator.
    if (length <= kMaxFileSize) buffer.reset(new (std::nothrow) char[length + 10]);
    if (!buffer) {
        AfxMessageBox("Memory could not be allocated");
        return 0;
    }
    size_t got = 0;
    // Read may deliver less than asked, so it is repeated until the length is reached or nothing
    // more comes; `got` is what counts afterwards.
    while (got < length) {
        const UINT n = file->Read(buffer.get() + got, static_cast<UINT>(length - got));
        if (n == 0) break;
        got += n;
    }
    buffer[got] = '\0';
    return ReadText(buffer.get(), got);
}

int CReadTabla::ReadText(const char* text, size_t length)
{
    using Tokens = std::vector<std::string_view>;
    if (length == 0) {
        AfxMessageBox("File is empty");
        return 0;
    }
    std::vector<Tokens> lines;
    std::vector<int> lineNumbers;
    Tokens tokens;
    // The widest line sets the width of the text table, and shorter lines leave empty cells at
    // their right.
    size_t columns = 0;
    const bool anyLine = dv::tablescan::ForEachLine(text, length, tokens, [&](const Tokens& t, int number) {
        // Both vectors grow together and no line is removed later, so lines[i] always belongs to
        // lineNumbers[i].
        lines.push_back(t);
        lineNumbers.push_back(number);
        if (t.size() > columns) columns = t.size();
        return true;
    });
    if (!anyLine) return 0;

    if (ShowCells) {
        CString shown;
        for (const Tokens& line : lines) {
            for (size_t j = 0; j < columns; ++j) {
                if (j < line.size()) shown += CString(line[j]);
                shown += "    ";
            }
            shown += "\r\n";
        }
        AfxMessageBox(shown);
    }
    // Must come before the number filter below, which would take the names and header words out of
    // `lines`.
    if (KeepCells) {
        m_Tablacs.Alloc(static_cast<int>(lines.size()), static_cast<int>(columns));
        auto& cells = m_Tablacs.getCells();
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = 0; j < lines[i].size(); ++j) cells[i][j] = CString(lines[i][j]);
        m_Tablacs.SetLines(lineNumbers);
    }

    // The numbers of each line; a line without any drops out of the numeric table.
    size_t numbersPerRow = 0;
    int firstNumbersLine = 0;
    int rows = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Tokens& line = lines[i];
        // A line "Part 0.5 12" keeps two tokens, while a header line of words alone becomes empty
        // and is skipped.
        std::erase_if(line, [](std::string_view t) { return !dv::tablescan::IsNumberToken(t); });
        if (line.empty()) continue;
        if (rows == 0) {
            numbersPerRow = line.size();
            firstNumbersLine = lineNumbers[i];
        } else if (line.size() != numbersPerRow) {
            // Which line to mend: the first that disagrees, against the first with numbers, which
            // set the count.
            CString where;
            where.Format("\n\nLine %d holds %zu number%s, where line %d, the first with numbers, holds %zu.", lineNumbers[i],
                         line.size(), line.size() == 1 ? "" : "s", firstNumbersLine, numbersPerRow);
            AfxMessageBox("Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed." +
                              where,
                          MB_OK | MB_ICONSTOP);
            // Only the numeric table is emptied; text cells already copied stay in m_Tablacs.
            m_Tabla.Reset();
            return 0;
        }
        ++rows;
    }
    if (rows == 0) {
        m_Tabla.Reset();
        return 1;
    }
    m_Tabla.Alloc(rows, static_cast<int>(numbersPerRow));
    double** out = m_Tabla.getRows();
    // Counted apart from the lines, since emptied ones fill no row. The skip matches the one used
    // for counting, so exactly `rows` rows are written.
    int row = 0;
    for (const Tokens& line : lines) {
        if (line.empty()) continue;
        for (size_t j = 0; j < line.size(); ++j) out[row][j] = dv::tablescan::TokenToDouble(line[j]);
        ++row;
    }
    return 1;
}

} // namespace zuro
