#include "core/ReadTabla.h"

#include "platform/base/CLocale.h"
#include "platform/base/Services.h"

#include <memory>
#include <new>
#include <string>

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isFieldSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the field text[b, e) holds only characters a number may have. The order of the
// characters is not looked at: the conversion later takes what it can.
bool isNumberField(const char* text, size_t b, size_t e)
{
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (isDigit(c) || c == '.' || c == '+' || c == '-' || c == 'E') continue;
        if (c == 'e' && i > b && i + 1 < e && isDigit(text[i - 1]) && text[i + 1] != 'e') continue;
        return false;
    }
    return true;
}

// Walks the lines of text[0, length) and calls onLine(numberFieldStarts) for each line, with
// the start offsets of its number fields (possibly none).
template <class OnLine>
bool forEachLine(const char* text, size_t length, std::vector<size_t>& starts, OnLine onLine)
{
    size_t pos = 0;
    bool anyLine = false;
    while (pos < length) {
        while (pos < length && isLineEnd(text[pos])) ++pos;
        if (pos >= length) break;
        anyLine = true;
        starts.clear();
        while (pos < length && !isLineEnd(text[pos])) {
            while (pos < length && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
            if (pos >= length || isLineEnd(text[pos])) break;
            const size_t b = pos;
            while (pos < length && !isFieldSeparator(text[pos])) ++pos;
            if (isNumberField(text, b, pos)) starts.push_back(b);
        }
        if (!onLine(starts)) return anyLine;
    }
    return anyLine;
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
    std::vector<size_t> starts;
    int rows = 0;
    size_t columns = 0;
    bool mismatch = false;
    bool tooMany = false;
    const bool anyLine = forEachLine(text, length, starts, [&](const std::vector<size_t>& fields) {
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

    // Second pass: convert each number field as atof does, in the C locale ("1.5.3" gives 1.5,
    // a lone "+" gives 0). A field inside the text ends at a separator, where strtod stops; the
    // text need not end in a NUL, so a field that reaches its end is copied first.
    m_tabla.Allocate(rows, static_cast<int>(columns));
    double** out = m_tabla.getRows();
    int row = 0;
    std::string last;
    forEachLine(text, length, starts, [&](const std::vector<size_t>& fields) {
        if (fields.empty()) return true;
        for (size_t j = 0; j < fields.size(); ++j) {
            size_t e = fields[j];
            while (e < length && !isFieldSeparator(text[e])) ++e;
            if (e < length) {
                out[row][j] = dv::CStrtod(text + fields[j], nullptr);
            } else {
                last.assign(text + fields[j], e - fields[j]);
                out[row][j] = dv::CStrtod(last.c_str(), nullptr);
            }
        }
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
    if (m_tabla.GetColumnCount() != 3) {
        AfxMessageBox("Format not recognized.\nThree columns are expected (Frequency, amplitude and phase)");
        return false;
    }
    // Only the first two frequencies are examined, each against the next; a table of fewer
    // than three rows is examined as far as it has rows.
    const int rows = m_tabla.GetRowCount();
    double** r = m_tabla.getRows();
    for (int i = 0; i < 2 && i < rows; ++i) {
        if (r[i][0] < 0) {
            AfxMessageBox("Negative frequencies aren't accepted");
            return false;
        }
        if (i + 1 < rows && !(r[i][0] < r[i + 1][0])) {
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
