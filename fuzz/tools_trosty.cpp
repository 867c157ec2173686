// Reads arbitrary bytes as the curve style file into a number of outputs picked by the first
// byte. A read either takes every pair it needs or changes nothing; what it read writes back as
// a file that reads to the same formats.
#include "tools/EquationModelFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t n = data[0] % 16;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    std::vector<COLORREF> colors(n, 0xABCDEF);
    std::vector<int> styles(n, -5);
    const std::vector<COLORREF> colorsBefore = colors;
    const std::vector<int> stylesBefore = styles;
    if (!tromod::ReadCurveStyles(bytes, colors, styles)) {
        if (colors != colorsBefore || styles != stylesBefore) __builtin_trap();
        return 0;
    }
    tromod::ApplyPaletteWhenUnset(colors, styles);
    const std::vector<std::uint8_t> written = tromod::WriteCurveStyles(colors, styles);
    if (written.size() != 4 + 8 * tromod::kStoredStyles) __builtin_trap();
    std::vector<COLORREF> c(colors.size(), 0);
    std::vector<int> s(styles.size(), 0);
    if (!tromod::ReadCurveStyles(written, c, s)) __builtin_trap();
    const size_t kept = n < 10 ? n : 10;
    for (size_t j = 0; j < kept; ++j)
        if (c[j] != colors[j] || s[j] != styles[j]) __builtin_trap();
    return 0;
}
