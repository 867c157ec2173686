// Hands arbitrary bytes to a tabulated plant as its response file. The plant must take the table
// (three or more rows of strictly increasing positive frequencies, its type id set) or refuse the
// file with one of the reader's or the check's messages and be exactly as it was before.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Archive.h"
#include "platform/base/Services.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingBoxes : public dv::MessageBoxService {
public:
    int Show(const CString& text, UINT, const CString&) override
    {
        texts.push_back(text.str());
        return IDOK;
    }
    std::vector<std::string> texts;
};

std::vector<std::uint8_t> bytesOf(CPlant& plant)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    plant.Serialize(ar);
    ar.Close();
    return f.Data();
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool isKnownRefusal(const std::string& m)
{
    static const char* const exact[] = {
        "File is empty",
        "Memory could not be allocated",
        "Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed.",
        "File read should contains at least three rows, this condition isn't fulfilled.",
        "Frequencies should increase monotonically, this condition isn't fulfilled.",
        "All frequencies should be positive, this condition isn't fulfilled.",
    };
    for (const char* e : exact)
        if (m == e) return true;
    const std::string tail = " columns (should be 3).\nPlease, look for another file and try again.";
    return startsWith(m, "File read contains a table with ") && m.size() > tail.size() &&
           m.compare(m.size() - tail.size(), tail.size(), tail) == 0;
}

bool onlyLineEnds(const std::uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (data[i] != '\r' && data[i] != '\n') return false;
    return size > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static RecordingBoxes boxes;
    static dv::MessageBoxScope scope(&boxes);

    std::unique_ptr<CPlant> plant(CreatePlant(2));
    // The plant starts from a table of its own and an operating value, which a refusal keeps.
    static const char kStart[] = "10 0 0\n100 -20 -90\n1000 -40 -180\n";
    CMemFile start(kStart, sizeof kStart - 1);
    if (plant->LoadTable(start, 2) != 1) __builtin_trap();
    plant->SetUserValue(5.0);
    const std::vector<std::uint8_t> before = bytesOf(*plant);

    boxes.texts.clear();
    CMemFile file(data, size);
    const int loaded = plant->LoadTable(file, 38);
    if (!loaded) {
        if (bytesOf(*plant) != before) __builtin_trap();
        if (boxes.texts.empty()) {
            if (!onlyLineEnds(data, size)) __builtin_trap();
        } else if (boxes.texts.size() != 1 || !isKnownRefusal(boxes.texts[0])) {
            __builtin_trap();
        }
        return 0;
    }
    if (!boxes.texts.empty() || plant->m_type != 38) __builtin_trap();
    const int n = plant->SampleCount();
    if (n < 3 || n != plant->m_n) __builtin_trap();
    for (int i = 0; i < n; ++i) {
        const double f = plant->m_freq[static_cast<size_t>(i)];
        if (!(f > 0)) __builtin_trap();
        if (i > 0 && !(plant->m_freq[static_cast<size_t>(i) - 1] < f)) __builtin_trap();
    }
    // Below, inside and above the table.
    const double f0 = plant->m_freq[0], f1 = plant->m_freq[1];
    for (double f : {f0 / 2, (f0 + f1) / 2, plant->m_freq[static_cast<size_t>(n) - 1] * 2})
        (void)plant->Evaluate(0.0, 6.283185307179586 * f);
    return 0;
}
