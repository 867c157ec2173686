// Reads arbitrary bytes through each reader of the design document; the first byte picks which:
// 0 the design file itself (which must then write back and read again to the same bytes), 1 the
// same bytes as a design used as the plant, 2 the settings file, 3 a last-folder file. A malformed
// file must end in the archive exception or the reader's message, never in a crash, a hang or an
// allocation the bytes do not justify.
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ConfigRoot()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "dvfuzzXXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        std::filesystem::create_directories(pattern + "/dravoline");
        return pattern;
    }();
    return root;
}

void Put(const CString& path, const std::uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::vector<std::uint8_t> Store(CCtrolDoc& doc)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return f.Data();
}

bool Load(CCtrolDoc& doc, const std::uint8_t* data, size_t size)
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
    ConfigRoot();
    static dv::ScriptedMessageBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);
    boxes.log.clear();
    const std::uint8_t* body = data + 1;
    const size_t n = size - 1;

    switch (data[0] % 4) {
    case 0: {
        auto doc = std::make_unique<CCtrolDoc>();
        if (!Load(*doc, body, n)) return 0;
        const std::vector<std::uint8_t> first = Store(*doc);
        auto again = std::make_unique<CCtrolDoc>();
        if (!Load(*again, first.data(), first.size()) || Store(*again) != first) std::abort();
        break;
    }
    case 1: {
        auto doc = std::make_unique<CCtrolDoc>();
        boxes.log.clear();
        const int loaded = doc->LoadDesignAsPlantFromBytes(std::vector<std::uint8_t>(body, body + n), "fuzz.tro");
        // Either the records are there or exactly one message said why not.
        if (loaded ? !boxes.log.empty() || doc->m_nestedRecords.GetCount() < 1 : boxes.log.size() != 1)
            std::abort();
        break;
    }
    case 2: {
        Put(CCtrolDoc::SettingsFilePath(), body, n);
        auto doc = std::make_unique<CCtrolDoc>(); // reads the settings file
        doc->ReadSettings();
        // Every input starts without a settings file, whatever the one before wrote.
        std::remove(CCtrolDoc::SettingsFilePath().c_str());
        break;
    }
    default: {
        Put(LastPathFile("Fuzz"), body, n);
        CString folder;
        if (ReadLastPath(folder, "Fuzz") && folder.GetLength() > static_cast<int>(size)) std::abort();
        break;
    }
    }
    return 0;
}
