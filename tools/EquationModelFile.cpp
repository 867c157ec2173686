/*
 * Converts the equation editor's model and curve styles between memory and byte buffers, through
 * an archive laid over a memory file. Both archive readers fill local copies and move them to the
 * caller's objects after the last record has been read, so a failed read leaves those objects as
 * they were. The writers emit their records in the order the readers expect, which ties the two
 * sides together. The style folder is shared by the path functions and lasts as long as the
 * program.
 */
#include "tools/EquationModelFile.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tromod {

namespace {

// Empty means that no other folder has been set; CurveStylePath then falls back to the
// configuration folder.
CString& StyleFolder()
{
    static CString folder;
    return folder;
}

// Parses the last three characters, so "TromodFile_QVL_V002" gives "002" and then 2. A shorter tag
// is parsed whole. Text that does not start with a number gives 0, which ReadModelFile treats like
// version 1: no curves.
int VersionOfTag(const CString& tag)
{
    const std::string s(tag);
    return std::atoi(s.size() >= 3 ? s.c_str() + s.size() - 3 : s.c_str());
}

} // namespace

bool LooksLikeModelFile(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() <= kMinFileBytes) return false;
    const size_t window = std::min(bytes.size(), kTagWindow);
    const size_t prefix = std::strlen(kTagPrefix);
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    // The prefix may start a few bytes into the file, but it must end inside the window: its 16
    // characters fit into 23 bytes at offsets 0 to 7.
    return std::search(begin, begin + window, kTagPrefix, kTagPrefix + prefix) != begin + window;
}

bool ReadModelFile(const std::vector<std::uint8_t>& bytes, EquationModel& model)
{
    if (!LooksLikeModelFile(bytes)) return false;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    EquationModel read;
    try {
        ar >> read.tag;
        read.version = VersionOfTag(read.tag);
        ar >> read.text;
        if (read.version > 1) {
            std::int32_t count = 0;
            ar >> count >> count; // written twice; the second one counts
            // A negative count has to stop here, since the casts to unsigned types below would
            // turn it into a huge one.
            if (count < 0) return false;
            // Each curve is two records of at least the smallest series each.
            ar.EnsureAvailable(static_cast<std::uint64_t>(count), 2ull * CFunci::kMinRecordBytes);
            // The vectors grow only after the count has been held against the bytes left, so a
            // damaged count cannot ask for a huge allocation.
            read.magnitude.resize(static_cast<size_t>(count));
            read.phase.resize(static_cast<size_t>(count));
            for (CFunci& series : read.magnitude) series.Serialize(ar);
            for (CFunci& series : read.phase) series.Serialize(ar);
        }
    } catch (const CArchiveException&) {
        return false;
    }
    model = std::move(read);
    return true;
}

std::vector<std::uint8_t> WriteModelFile(const CString& text, const std::vector<CFunci>& magnitude,
                                         const std::vector<CFunci>& phase)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // Magnitude and phase belong together by index, so the surplus of the longer list is not
    // written: 3 magnitudes and 2 phases store 2 curves.
    const auto count = static_cast<std::int32_t>(std::min(magnitude.size(), phase.size()));
    ar << CString(kTag) << text << count << count;
    for (std::int32_t i = 0; i < count; ++i) const_cast<CFunci&>(magnitude[static_cast<size_t>(i)]).Serialize(ar);
    for (std::int32_t i = 0; i < count; ++i) const_cast<CFunci&>(phase[static_cast<size_t>(i)]).Serialize(ar);
    // Closing comes before the bytes are taken, because the archive may still hold buffered data.
    ar.Close();
    return file.Data();
}

bool ReadCurveStyles(const std::vector<std::uint8_t>& bytes, std::vector<COLORREF>& colors, std::vector<int>& styles)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        std::int32_t count = 0;
        ar >> count;
        const size_t n = std::min(colors.size(), styles.size());
        // With 10 pairs announced and 4 outputs, 4 pairs are read and the rest ignored. A count of
        // zero or less reads nothing and still succeeds.
        const size_t take = count > 0 ? std::min(static_cast<size_t>(count), n) : 0;
        // The whole announced list must be there: a cut file is a damaged one, not a shorter list.
        if (count > 0) ar.EnsureAvailable(static_cast<std::uint64_t>(count), 8);
        std::vector<COLORREF> c(colors);
        std::vector<int> s(styles);
        for (size_t j = 0; j < take; ++j) {
            std::int32_t colour = 0, style = 0;
            ar >> colour >> style;
            c[j] = static_cast<COLORREF>(colour);
            s[j] = style;
        }
        colors = std::move(c);
        styles = std::move(s);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

std::vector<std::uint8_t> WriteCurveStyles(const std::vector<COLORREF>& colors, const std::vector<int>& styles)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << static_cast<std::int32_t>(kStoredStyles);
    const size_t n = std::min(colors.size(), styles.size());
    // Ten pairs are written whatever the number of outputs: with 3 outputs, pairs 3 to 9 come from
    // the palette.
    for (size_t j = 0; j < static_cast<size_t>(kStoredStyles); ++j) {
        const COLORREF colour = j < n ? colors[j] : kPalette[j];
        const int style = j < n ? styles[j] : kDefaultStyle;
        ar << static_cast<std::int32_t>(colour) << static_cast<std::int32_t>(style);
    }
    ar.Close();
    return file.Data();
}

void ApplyPaletteWhenUnset(std::vector<COLORREF>& colors, std::vector<int>& styles)
{
    // One style outside the codes is enough to reset all outputs, even those with a valid format.
    const bool unset = std::any_of(styles.begin(), styles.end(), [](int s) { return s < 51 || s > 62; });
    if (!unset) return;
    for (size_t k = 0; k < styles.size(); ++k) {
        // The palette repeats after ten outputs, so output 10 gets the colour of output 0.
        if (k < colors.size()) colors[k] = kPalette[k % 10];
        styles[k] = kDefaultStyle;
    }
}

CString CurveStylePath()
{
    const CString folder = StyleFolder().IsEmpty() ? dv::ConfigFolder() : StyleFolder();
    return dv::JoinPath(folder, "funcol.trosty");
}

void SetCurveStyleFolder(const CString& folder) { StyleFolder() = folder; }

} // namespace tromod

namespace tromod {

bool ReadFileBytes(const CString& path, std::vector<std::uint8_t>& bytes, std::uint64_t limit)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) return false;
    const std::uint64_t length = file.GetLength();
    // The limit is tested before the buffer is allocated, so an oversized file costs no memory.
    if (length > limit) return false;
    std::vector<std::uint8_t> read(static_cast<size_t>(length));
    size_t done = 0;
    while (done < read.size()) {
        // A read may deliver less than was asked for, hence the loop. The cap of 2^30 bytes keeps
        // each request within UINT.
        const UINT n = file.Read(read.data() + done, static_cast<UINT>(std::min<size_t>(read.size() - done, 1u << 30)));
        // No bytes before the expected length means the file ended early; `bytes` is still
        // untouched.
        if (n == 0) return false;
        done += n;
    }
    bytes = std::move(read);
    return true;
}

} // namespace tromod
