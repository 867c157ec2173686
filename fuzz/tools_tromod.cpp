// Reads arbitrary bytes as an equation model file. What loads must save, load again and save to
// the same bytes; counts are checked against the bytes left, so nothing allocates without bound.
#include "tools/EquationModelFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    tromod::EquationModel model;
    if (!tromod::ReadModelFile(bytes, model)) return 0;
    if (model.magnitude.size() != model.phase.size()) __builtin_trap();
    const std::vector<std::uint8_t> once = tromod::WriteModelFile(model.text, model.magnitude, model.phase);
    tromod::EquationModel again;
    if (!tromod::ReadModelFile(once, again)) __builtin_trap();
    if (again.version != 2 || again.text != model.text) __builtin_trap();
    if (tromod::WriteModelFile(again.text, again.magnitude, again.phase) != once) __builtin_trap();
    return 0;
}
