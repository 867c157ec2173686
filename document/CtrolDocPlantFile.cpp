// A saved design used as the plant: its loop records become the document's nested records, through
// which a plant that stands for a closed loop evaluates.
#include "document/CtrolDoc.h"
#include "document/DesignFileHeader.h"
#include "libs/common/PathHelpers.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/CountingMessageBoxes.h"

#include <memory>

namespace {

// Design files are a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxDesignFileBytes = 256ull * 1024 * 1024;

bool EndsWith(const CString& text, const char* suffix)
{
    const int n = static_cast<int>(std::char_traits<char>::length(suffix));
    return text.GetLength() >= n && text.Right(n) == CString(suffix);
}

} // namespace

// Reads past the header fields in their stored order and returns the third integer, the design
// type. A version 4 header has one rectangle here; version 5 has three, with two more integers
// between them. The archive must stop exactly at the first loop record, so a read dropped or moved
// would shift everything Serialize takes after it.
std::int32_t SkipDesignFileHeader(CArchive& ar, int version)
{
    std::int32_t value = 0, designType = 0;
    CString text;
    RECT rect;
    ar >> value >> value >> designType;
    ar >> text >> text;
    if (version > 3) ar >> rect;
    if (version > 4) ar >> value >> rect >> value >> rect;
    return designType;
}

int CCtrolDoc::LoadDesignAsPlant(const CString& path)
{
    // A design changed after it was chosen as the plant is no longer the loop it stood for.
    if (EndsWith(path, kModifiedMarker)) return 0;

    std::vector<std::uint8_t> bytes;
    const bool opened = ReadFileBytes(path.c_str(), kMaxDesignFileBytes, bytes);
    if (!opened) {
        CString text;
        text.Format("It wasn't possible to open \n%s \nfile", path.c_str());
        AfxMessageBox(text, MB_ICONINFORMATION);
        return 0;
    }
    return LoadDesignAsPlantFromBytes(bytes, path);
}

// The design is read into temporaries, and m_nestedRecords is touched only after the last check,
// so a file that fails on the way returns 0 with the earlier nested records intact.
int CCtrolDoc::LoadDesignAsPlantFromBytes(const std::vector<std::uint8_t>& bytes, const CString& path)
{
    auto outer = std::make_unique<CDocDat>();
    auto inner = std::make_unique<CDocDat>();
    auto nested = std::make_unique<CDdLst>();
    std::int32_t designType = 0;
    bool readFailed = false;
    int shownWhileReading = 0;
    try {
        dv::CountingMessageBoxes counting;
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        const CString identifier = ar.ReadCString();
        // All of the first 26 characters must match here, the format name included.
        if (identifier.Left(26) != m_identifier.Left(26)) {
            AfxMessageBox("Format file isn't correct", MB_ICONINFORMATION);
            return 0;
        }
        const int version = ParseFileVersion(identifier);
        ar.SetFormatVersion(version);
        designType = SkipDesignFileHeader(ar, version);
        try {
            outer->Serialize(ar);
            inner->Serialize(ar);
            nested->Serialize(ar);
        } catch (...) {
            // The counter is destroyed while the exception leaves the outer try block, so its
            // count is carried out here for the message test below.
            shownWhileReading = counting.shown;
            throw;
        }
    } catch (const CException&) {
        readFailed = true;
    } catch (const std::bad_alloc&) {
        readFailed = true;
    }
    if (readFailed) {
        // If a message already came up while the records were being read, the general one is not
        // added to it.
        if (shownWhileReading == 0)
            AfxMessageBox(CString("Unable to read file ") + path + CString("."), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (outer->m_values.calculated == 0) {
        AfxMessageBox("The file you are trying to load cannot be accepted because closed loop transference "
                      "function isn't available",
                      MB_OK);
        return 0;
    }
    // Records go in as outer loop, then inner loop for a double-loop or PFC design, then the
    // file's own nested ones. With two nested records, a double-loop file adds four and a
    // single-loop file three.
    m_nestedRecords.ResetContent();
    m_nestedRecords.AddDocDat(*outer);
    if (designType == kDesignDoubleLoop || designType == kDesignPfc) m_nestedRecords.AddDocDat(*inner);
    for (int i = 0; i < nested->GetCount(); ++i) m_nestedRecords.AddDocDat(*nested->getDocDatPtr(i));
    RelinkNestedRecords();
    return 1;
}

// Gives 1 only when the outer plant is marked as standing for the closed inner loop and both
// plants exist and are not empty.
int CCtrolDoc::HasInnerLoop()
{
    const CPlant* outer = m_outerRecord.GetPlant();
    const CPlant* inner = m_innerRecord.GetPlant();
    return outer && !outer->IsEmpty() && outer->m_outerLoop && inner && !inner->IsEmpty() ? 1 : 0;
}
