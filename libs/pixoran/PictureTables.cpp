// The bitmap tables of the elements: which picture getBMPPixs gives for a code, the compensator's
// flag and loop type, the variant of the unattenuated networks and the PFC multiplier.
#include "libs/pixoran/Pixoran.h"
#include "libs/pixoran/PixoranInternal.h"

#include <map>

namespace {

// Pictures that depend on neither flag nor type.
const std::map<int, UINT>& FixedPictures()
{
    static const std::map<int, UINT> map = [] {
        std::map<int, UINT> m = {
            {2, 6003},   {38, 6003},  {3, 6004},   {5, 6005},   {6, 6007},   {7, 6008},   {8, 6009},
            {9, 6010},   {10, 6011},  {11, 6012},  {12, 6013},  {13, 6014},  {32, 6018},  {33, 6019},
            {40, 6021},  {41, 6080},  {42, 6081},  {43, 6082},  {45, 6084},  {46, 6085},  {52, 6136},
            {53, 6137},  {61, 6138},  {62, 6139},  {70, 6140},  {73, 6148},  {80, 6149},  {81, 6150},
            {82, 6151},  {83, 6152},  {84, 6153},  {301, 6188}, {302, 6196}, {303, 6196}, {304, 6197},
            {500, 6020}, {501, 6059}, {600, 6170}, {601, 6171}, {602, 6172}, {603, 6173}, {604, 6169},
        };
        for (int code = 101; code <= 106; ++code) m[code] = 6181 + static_cast<UINT>(code - 101);
        for (int code = 700; code <= 704; ++code) m[code] = 6176 + static_cast<UINT>(code - 700);
        return m;
    }();
    return map;
}

// Pictures by loop type only: inner, outer, single loop.
struct ByType {
    int code;
    UINT ids[3];
};
constexpr ByType kByType[] = {
    {18, {6093, 6087, 6099}}, {19, {6094, 6088, 6100}}, {20, {6095, 6089, 6101}},
    {21, {6096, 6090, 6102}}, {50, {6108, 6107, 6105}}, {502, {6098, 6092, 6104}},
};

// Pictures by flag and loop type: [flag clear, flag set][inner, outer, single].
struct ByFlagType {
    int code;
    UINT ids[2][3];
};
constexpr ByFlagType kByFlagType[] = {
    {4, {{6028, 6035, 6064}, {6043, 6051, 6072}}},  {17, {{6029, 6036, 6065}, {6044, 6052, 6073}}},
    {30, {{6030, 6037, 6066}, {6045, 6053, 6074}}}, {31, {{6031, 6038, 6067}, {6046, 6054, 6075}}},
    {34, {{6032, 6039, 6068}, {6047, 6055, 6076}}}, {35, {{6033, 6040, 6069}, {6048, 6056, 6077}}},
    {36, {{6034, 6041, 6070}, {6049, 6057, 6078}}}, {37, {{6061, 6042, 6071}, {6050, 6058, 6079}}},
    {39, {{6030, 6194, 6193}, {6191, 6190, 6189}}}, {56, {{6156, 6157, 6158}, {6159, 6160, 6161}}},
    {57, {{6162, 6163, 6164}, {6165, 6166, 6167}}},
};
// The unattenuated networks with the attenuator resistor to the supply (variant 1).
constexpr ByFlagType kVariantOne[] = {
    {34, {{6115, 6111, 6119}, {6127, 6123, 6132}}}, {35, {{6116, 6112, 6120}, {6128, 6124, 6133}}},
    {36, {{6117, 6113, 6121}, {6129, 6125, 6134}}}, {37, {{6118, 6114, 6122}, {6130, 6126, 6135}}},
};

constexpr int kPeakCurrentModulator = 72;

// Tables indexed by the loop type hold three columns: any other type has no picture rather than
// a read past the row.
bool IsLoopType(int type)
{
    return type >= 0 && type <= 2;
}

template <size_t N>
const ByFlagType* RowOf(const ByFlagType (&rows)[N], int code)
{
    for (const ByFlagType& row : rows)
        if (row.code == code) return &row;
    return nullptr;
}

UINT ThreeArgument(int code, int flag, int type, int variant, bool variantMatters)
{
    auto fixed = FixedPictures().find(code);
    if (fixed != FixedPictures().end()) return fixed->second;
    if (code == kPeakCurrentModulator) return type == 1 ? 6154 : 6147;
    for (const ByType& row : kByType)
        if (row.code == code) return IsLoopType(type) ? row.ids[type] : kNoPictureBitmap;
    const ByFlagType* row = variantMatters && variant != 0 ? RowOf(kVariantOne, code) : nullptr;
    if (!row) row = RowOf(kByFlagType, code);
    if (row) return IsLoopType(type) ? row->ids[flag != 0 ? 1 : 0][type] : kNoPictureBitmap;
    return kNoPictureBitmap;
}

UINT FourArgument(int code, int flag, int type, int variant)
{
    // The measured-response plants have no picture in the forms that the element dialogs use.
    if (code == 2 || code == 38) return kNoPictureBitmap;
    return ThreeArgument(code, flag, type, variant, true);
}

} // namespace

namespace pixoran {

UINT BitmapIdOf(int code, int flag, int type)
{
    return ThreeArgument(code, flag, type, 0, false);
}

UINT BitmapIdOf(int code, int flag, int type, int variant)
{
    return FourArgument(code, flag, type, variant);
}

UINT BitmapIdOf(int code, int flag, int type, int variant, int multiplier)
{
    constexpr int kChipMultiplier = 62;
    if (code == 52) return multiplier == kChipMultiplier ? 6144 : 6136;
    if (code == 53) return multiplier == kChipMultiplier ? 6146 : 6137;
    if (code == 107) return 6187;
    // The PFC inner current compensator of the controller-chip multiplier has its own pictures.
    if (flag != 0 && type == 0 && multiplier == kChipMultiplier) {
        if (code == 17) return 6141;
        if (code == 30) return 6142;
        if (code == 39) return 6192;
    }
    return FourArgument(code, flag, type, variant);
}

} // namespace pixoran

CBmpPixs* getBMPPixs(int code, int flag, int type)
{
    return pixoran::FillSharedPicture(pixoran::BitmapIdOf(code, flag, type));
}

CBmpPixs* getBMPPixs(int code, int flag, int type, int variant)
{
    return pixoran::FillSharedPicture(pixoran::BitmapIdOf(code, flag, type, variant));
}

CBmpPixs* getBMPPixs(int code, int flag, int type, int variant, int multiplier)
{
    return pixoran::FillSharedPicture(pixoran::BitmapIdOf(code, flag, type, variant, multiplier));
}
