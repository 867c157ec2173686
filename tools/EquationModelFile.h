#pragma once
// The equation editor's two files, read and written over bytes so that the editor, the tests and
// the fuzz targets share one reader:
//
// - the model file (.tromod): a tag "TromodFile_QVL_V" + three-digit version, the model text, and
//   from version 2 on the external curves shown with it (their count twice, then one magnitude
//   series per curve, then one phase series per curve, each a graph-library series record);
// - the curve style file (funcol.trosty): a count, then that many (colour, line-attribute code)
//   pairs, pair j for the j-th compiled output.
#include "libs/orvand/Funci.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

namespace tromod {

inline constexpr char kTagPrefix[] = "TromodFile_QVL_V";
inline constexpr char kTag[] = "TromodFile_QVL_V002";
// A model file must be longer than this many bytes, and its tag prefix must lie in the first
// kTagWindow bytes.
inline constexpr size_t kMinFileBytes = 20;
inline constexpr size_t kTagWindow = 23;

// The compiled curves' colours in output order (0x00BBGGRR) and the style every one starts with:
// a solid line two pixels wide.
inline constexpr COLORREF kPalette[10] = {0x0000FF, 0xFF0000, 0x00C800, 0x00B4FF, 0xDC00DC,
                                          0xB40000, 0xFFB4B4, 0x000096, 0x004696, 0xB4B4B4};
inline constexpr int kDefaultStyle = 52;
// The style file keeps the formats of this many outputs.
inline constexpr int kStoredStyles = 10;

struct EquationModel {
    CString tag = kTag;
    int version = 2;              // of the file read; files are always written as version 2
    CString text;
    // External curve i: magnitude[i] (Hz, dB) and phase[i] (Hz, degrees), same name and x.
    std::vector<CFunci> magnitude, phase;
};

// The quick look before a file is read: longer than kMinFileBytes and the tag prefix within the
// first kTagWindow bytes.
bool LooksLikeModelFile(const std::vector<std::uint8_t>& bytes);
// Reads a model file. False when the quick look fails or the records are cut short or hold
// counts the file cannot carry; `model` is then unchanged. A version-1 file holds the tag and
// the text only (no curves).
bool ReadModelFile(const std::vector<std::uint8_t>& bytes, EquationModel& model);
// Writes the model as version 2 (the model's tag and version are not used).
std::vector<std::uint8_t> WriteModelFile(const CString& text, const std::vector<CFunci>& magnitude,
                                         const std::vector<CFunci>& phase);

// Reads the style file into the first min(count, n) entries of `colors` and `styles` (both n
// long). A file shorter than its count announces counts as absent: false, nothing changed.
bool ReadCurveStyles(const std::vector<std::uint8_t>& bytes, std::vector<COLORREF>& colors, std::vector<int>& styles);
// The ten stored pairs: the default palette with style 52, the first min(n, 10) replaced by the
// given formats.
std::vector<std::uint8_t> WriteCurveStyles(const std::vector<COLORREF>& colors, const std::vector<int>& styles);

// Every output gets the default palette and style when any style lies outside the line
// attribute codes 51..62.
void ApplyPaletteWhenUnset(std::vector<COLORREF>& colors, std::vector<int>& styles);

// Where the style file lives: the per-user configuration folder, unless a test set another
// folder ("" restores it).
CString CurveStylePath();
void SetCurveStyleFolder(const CString& folder);

} // namespace tromod

namespace tromod {
// The bytes of a file; false when it cannot be opened or read, or is larger than `limit`.
bool ReadFileBytes(const CString& path, std::vector<std::uint8_t>& bytes, std::uint64_t limit = 256ull << 20);
} // namespace tromod
