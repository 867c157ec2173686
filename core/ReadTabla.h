#pragma once
// CReadTabla: reads a frequency-response text file (one row per frequency: frequency in Hz,
// magnitude in dB, phase in degrees) into a CTabla with a tolerant tokenizer that skips text
// lines, and offers the two validations of such files.
#include "libs/common/Tabla.h"
#include "platform/base/File.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <vector>

class CReadTabla : public CObject {
public:
    CReadTabla();
    ~CReadTabla() override;

    // Reads the whole open file into the table. Lines are runs of characters other than CR and
    // LF; fields are separated by tabs and blanks. A field with any character other than
    // digits, ".", "+", "-", "E" and an "e" between a digit and a character other than "e"
    // counts as empty; lines with no other field are skipped; the rest are data rows, which
    // must all hold the same count of numbers. Shows a message and returns false for an empty
    // file, a file too big to hold, or rows of different counts (the table is then unchanged);
    // returns false silently for a file of line ends only.
    bool ReadTabla(CFile& file);
    // The same on text already in memory.
    bool ReadTablaFromText(const char* text, size_t length);

    // Opens the file at `path` and reads it as an imported curve: a file that cannot be opened
    // says "It wasn't possible to open file."; then ReadTabla and CheckFormat, which show their
    // own reasons. True when the table holds a curve.
    bool ReadCurveFile(const CString& path);

    // The light validation of imported curves: three columns, and the first two frequencies
    // not negative and each strictly below the next. Shows the first failure.
    bool CheckFormat();
    // The same on any table, for its first `rows` frequencies (each against the next); a
    // frequency that is no number counts as negative.
    static bool CheckTable(const CTabla& table, int rows);

    // Frees the three arrays handed in (null is fine), allocates three of rowCount doubles with
    // new[] and copies columns 0, 1 and 2 into them (0 where the table has no such column).
    void GetColumns(int& rowCount, double*& frequencies, double*& magnitudes, double*& phases);
    void GetFreqMagnitude(std::vector<double>& frequencies, std::vector<double>& magnitudes);
    void GetFreqPhase(std::vector<double>& frequencies, std::vector<double>& phases);

    void ResetTabla() { m_tabla.Reset(); }
    CTabla& getTabla() { return m_tabla; }

    // Files above this size are refused with "Memory could not be allocated": a frequency
    // response of a million rows is a few tens of megabytes, and the table needs up to about
    // nine times the file size in the worst case (a file of one-digit rows).
    static constexpr std::uint64_t kMaxFileSize = 256ull * 1024 * 1024;

private:
    void copyColumn(int column, double* out) const;

    CTabla m_tabla;
};
