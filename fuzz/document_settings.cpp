// Reads arbitrary bytes as the settings file or a last-folder file; the first byte picks which.
// A malformed file must end in the corrupted-file message or in "nothing remembered", never in a
// crash, a hang or an allocation the bytes do not justify.
#include "document/CtrolDoc.h"
#include "document/PathHelpers.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    ConfigRoot();
    static dv::ScriptedMessageBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);
    boxes.log.clear();
    if (size == 0) return 0;
    const bool settings = (data[0] & 1) == 0;
    if (settings) {
        Put(CCtrolDoc::SettingsFilePath(), data + 1, size - 1);
        auto doc = std::make_unique<CCtrolDoc>(); // reads the settings file
        doc->ReadSettings();
    } else {
        Put(LastPathFile("Fuzz"), data + 1, size - 1);
        CString folder;
        if (ReadLastPath(folder, "Fuzz") && folder.GetLength() > static_cast<int>(size)) std::abort();
    }
    return 0;
}
