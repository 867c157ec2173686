// Hands arbitrary bytes to the reader of the circuit simulator's request files, once as the whole
// file and once after a first line that names an existing data file (so that the rest of the
// parser is reached). A request is either taken whole (kind 1 or 2, an existing data file, the
// values it names) or refused with the application state exactly as it was.
#include "core/AppState.h"
#include "shell/app/CtrolApp.h"

#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class SilentBoxes : public dv::MessageBoxService {
public:
    int Show(const CString&, UINT, const CString&) override { return IDOK; }
};

struct State {
    int kind;
    double fsw, output;
    std::string file;
    bool operator==(const State& o) const
    {
        // NaN values compare by their bits' meaning: a NaN stays a NaN.
        auto same = [](double a, double b) { return a == b || (a != a && b != b); };
        return kind == o.kind && same(fsw, o.fsw) && same(output, o.output) && file == o.file;
    }
};

State Current() { return {GetZeltTfKind(), GetZeltFsw(), GetZeltOutputValue(), GetZeltDataFile().str()}; }

const std::string& ScratchFile()
{
    static std::string path = [] {
        char name[] = "/tmp/dv-fuzz-zelt-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        return std::string(name);
    }();
    return path;
}

void Check(bool taken, const State& before)
{
    if (!taken) {
        if (!(Current() == before)) std::abort();
        return;
    }
    const State after = Current();
    if (after.kind != 1 && after.kind != 2) std::abort();
    if (after.file.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentBoxes boxes;
    dv::SetMessageBoxes(&boxes);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as the request file itself.
    {
        const std::string& path = ScratchFile();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const State before = Current();
        Check(CCtrolApp::ReadZeltRequest(CString(path)), before);
    }
    // The bytes after a line that names an existing file.
    {
        const State before = Current();
        Check(CCtrolApp::ParseZeltRequest(CString(ScratchFile() + "\r\n" + bytes)), before);
    }
    return 0;
}
