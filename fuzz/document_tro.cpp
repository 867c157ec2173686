// Reads arbitrary bytes as a design file. The first byte picks the reader (today only the design
// file itself; the settings, last-folder and design-as-plant readers join it); the rest is the
// file. A malformed file must raise the archive exception or fail with the reader's message, never
// crash, hang or allocate without bound. A file that reads must write back and read again to the
// same bytes.
#include "document/CtrolDoc.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CCtrolDoc& doc)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return f.Data();
}

bool load(CCtrolDoc& doc, const std::uint8_t* data, size_t size)
{
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        return true;
    } catch (const CArchiveException&) {
    } catch (const CReportedLoadError&) {
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // A foreign identifier shows a message: answer it without a window or output.
    static dv::ScriptedMessageBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);
    boxes.log.clear();

    switch (data[0] % 1) {
    default: {
        auto doc = std::make_unique<CCtrolDoc>();
        if (!load(*doc, data + 1, size - 1))
            return 0;
        const std::vector<std::uint8_t> first = store(*doc);
        auto again = std::make_unique<CCtrolDoc>();
        if (!load(*again, first.data(), first.size()) || store(*again) != first)
            std::abort();
    }
    }
    return 0;
}
