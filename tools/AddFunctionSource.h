#pragma once
// Where a comparison curve's points come from: a frequency-response table (a text file or the
// clipboard table file another program leaves), or another design document from which one of the
// loop's functions is computed on the grid that design was drawn on. The add-function dialog
// asks the questions; everything it loads goes through here.
#include "document/PanelStyle.h"
#include "loopdesign/DocDat.h"

#include "platform/base/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCtrolDoc;
class CTabla;

namespace addfun {

// The loaded points of a curve: Hz, dB, degrees.
struct Points {
    std::vector<double> frequencies;
    std::vector<double> magnitudes;
    std::vector<double> phases;
    int Count() const { return static_cast<int>(frequencies.size()); }
    bool Empty() const { return frequencies.empty(); }
};

// The table a curve can be made of: three columns, frequencies not negative and strictly growing
// over every row. Shows the first failure and answers false.
bool CheckTable(const CTabla& table);

// Reads the text table at `path`, checks it and takes its columns. Answers kOpened with the
// points; kUnopened when the file cannot be opened (nothing shown); kRefused when the reader or
// the check refused it (they have shown why). `points` changes only on kOpened.
enum class TableRead { kOpened, kUnopened, kRefused };
TableRead ReadTableFile(const CString& path, Points& points);

// The table file other programs leave for pasting: "DVLClip.txt" in the per-user data folder.
CString ClipboardTablePath();

// A design document read for comparison: its two loop records in a document of their own, so
// that the outer loop of a double loop is closed around the file's inner loop, never the open
// document's.
struct DesignFile {
    DesignFile();
    ~DesignFile();
    std::unique_ptr<CCtrolDoc> doc; // null until a file was read
    CDocDat& Outer() const;
    CDocDat& Inner() const;
    // The inner record holds a plant: the file is a double-loop design.
    bool IsDoubleLoop() const;
};

// Reads the identifier, the document header and the two loop records. Answers false when the
// identifier is not a design document's ("Format file isn't correct") or the records cannot be
// read ("Unable to read file <path>." unless the record reader has said why).
bool ReadDesignFile(const std::vector<std::uint8_t>& bytes, const CString& path, DesignFile& file);
// The same from the file at `path`; a file that cannot be opened says "It wasn't possible to open
// document file.".
bool ReadDesignFile(const CString& path, DesignFile& file);

// The most points a computed curve may have: what the Bode panes draw.
inline constexpr int kMaxPoints = kMaxPanelPoints;

// The frequencies of the analog functions (types 0 to 6): n log-spaced points from fmin to fmax,
// both ends included.
std::vector<double> AnalogGrid(double fmin, double fmax, int n);
// The frequencies of the digital functions (7 to 9): 2n - 1 log-spaced points from fmin up to one
// step below fu = min(fs, fmax) (the step is a (2n - 1)-th of the decades up to fu).
std::vector<double> DigitalGrid(double fmin, double fmax, double fs, int n);
// The sampling frequency of a record's compensator.
double SamplingFrequency(const CDocDat& record);

// Computes function `type` (the merged-curve types 0..9) of `record` on its own grid, with
// `inner` as the inner loop of a double-loop design's outer record. False, `points` unchanged,
// for the generic type 10, a record without plant, a point count below 2 or above kMaxPoints, a
// range that is not positive and growing, or a digital function without sampling frequency.
bool ComputeFunction(const CDocDat& record, const CDocDat* inner, int type, Points& points);

} // namespace addfun
