#include "core/ReadTabla.h"

#include "libs/common/TableScan.h"

#include "platform/base/CLocale.h"
#include "platform/base/Services.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

using dv::tablescan::IsNumberToken;
using Tokens = std::vector<std::string_view>;

// The lines of text[0, length), each with its number tokens only (possibly none).
template <class OnLine>
bool forEachLine(const char* text, size_t length, Tokens& tokens, OnLine onLine)
{
    Tokens numbers;
    return dv::tablescan::ForEachLine(text, length, tokens, [&](const Tokens& all) {
        numbers.clear();
        for (const std::string_view& t : all)
            if (IsNumberToken(t)) numbers.push_back(t);
        return onLine(numbers);
    });
}

} // namespace

CReadTabla::CReadTabla() = default;

CReadTabla::~CReadTabla() = default;

bool CReadTabla::ReadTabla(CFile& file)
{
    file.SeekToBegin();
    const std::uint64_t length = file.GetLength();
    if (length == 0) {
        AfxMessageBox("File is empty");
        return false;
    }
    std::unique_ptr<char[]> buffer;
    if (length <= kMaxFileSize) buffer.reset(new (std::nothrow) char[length + 10]);
    if (!buffer) {
        AfxMessageBox("Memory could not be allocated");
        return false;
    }
    size_t got = 0;
    while (got < length) {
        const UINT n = file.Read(buffer.get() + got, static_cast<UINT>(length - got));
        if (n == 0) break;
        got += n;
    }
    buffer[got] = '\0';
    return ReadTablaFromText(buffer.get(), got);
}

bool CReadTabla::ReadTablaFromText(const char* text, size_t length)
{
    if (length == 0) {
        AfxMessageBox("File is empty");
        return false;
    }
    // First pass: count the data rows and check that they agree on the count of numbers.
    Tokens starts;
    int rows = 0;
    size_t columns = 0;
    bool mismatch = false;
    bool tooMany = false;
    const bool anyLine = forEachLine(text, length, starts, [&](const Tokens& fields) {
        if (fields.empty()) return true;
        if (rows == 0) {
            columns = fields.size();
        } else if (fields.size() != columns) {
            mismatch = true;
            return false;
        }
        if (rows == INT32_MAX || columns > static_cast<size_t>(INT32_MAX)) {
            tooMany = true;
            return false;
        }
        ++rows;
        return true;
    });
    if (!anyLine) return false;
    if (mismatch) {
        AfxMessageBox("Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed.",
                      MB_OK | MB_ICONERROR);
        return false;
    }
    if (tooMany) {
        AfxMessageBox("Memory could not be allocated");
        return false;
    }
    if (rows == 0) {
        m_tabla.Reset();
        return true;
    }

    // Second pass: convert each number token as atof does, in the C locale ("1.5.3" gives 1.5,
    // a lone "+" gives 0).
    m_tabla.Allocate(rows, static_cast<int>(columns));
    double** out = m_tabla.getRows();
    int row = 0;
    forEachLine(text, length, starts, [&](const Tokens& fields) {
        if (fields.empty()) return true;
        for (size_t j = 0; j < fields.size(); ++j) out[row][j] = dv::tablescan::TokenToDouble(fields[j]);
        ++row;
        return true;
    });
    return true;
}

bool CReadTabla::ReadCurveFile(const CString& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) {
        AfxMessageBox("It wasn't possible to open file.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const bool read = ReadTabla(file);
    file.Close();
    return read && CheckFormat();
}

bool CReadTabla::CheckFormat()
{
    // Only the first two frequencies are examined, each against the next; a table of fewer
    // than three rows is examined as far as it has rows.
    return CheckTable(m_tabla, 2);
}

bool CReadTabla::CheckTable(const CTabla& table, int rows)
{
    if (table.GetColumnCount() != 3) {
        AfxMessageBox("Format not recognized.\nThree columns are expected (Frequency, amplitude and phase)");
        return false;
    }
    const int n = table.GetRowCount();
    const double* const* r = table.getRows();
    for (int i = 0; i < rows && i < n; ++i) {
        if (!(r[i][0] >= 0)) {
            AfxMessageBox("Negative frequencies aren't accepted");
            return false;
        }
        if (i + 1 < n && !(r[i][0] < r[i + 1][0])) {
            AfxMessageBox("Frequency isn't a monotonously growing sequence");
            return false;
        }
    }
    return true;
}

void CReadTabla::copyColumn(int column, double* out) const
{
    const int rows = m_tabla.GetRowCount();
    const bool present = column < m_tabla.GetColumnCount();
    const double* const* r = m_tabla.getRows();
    for (int i = 0; i < rows; ++i) out[i] = present ? r[i][column] : 0.0;
}

void CReadTabla::GetColumns(int& rowCount, double*& frequencies, double*& magnitudes, double*& phases)
{
    delete[] frequencies;
    delete[] magnitudes;
    delete[] phases;
    frequencies = magnitudes = phases = nullptr;
    rowCount = m_tabla.GetRowCount();
    const size_t n = static_cast<size_t>(rowCount);
    frequencies = new double[n];
    magnitudes = new double[n];
    phases = new double[n];
    copyColumn(0, frequencies);
    copyColumn(1, magnitudes);
    copyColumn(2, phases);
}

void CReadTabla::GetFreqMagnitude(std::vector<double>& frequencies, std::vector<double>& magnitudes)
{
    frequencies.resize(static_cast<size_t>(m_tabla.GetRowCount()));
    magnitudes.resize(frequencies.size());
    copyColumn(0, frequencies.data());
    copyColumn(1, magnitudes.data());
}

void CReadTabla::GetFreqPhase(std::vector<double>& frequencies, std::vector<double>& phases)
{
    frequencies.resize(static_cast<size_t>(m_tabla.GetRowCount()));
    phases.resize(frequencies.size());
    copyColumn(0, frequencies.data());
    copyColumn(2, phases.data());
}
