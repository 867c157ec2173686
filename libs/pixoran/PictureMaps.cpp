// The maps from element codes to picture ids.
#include "libs/pixoran/Pixoran.h"
#include "libs/pixoran/PixoranInternal.h"

#include <map>

namespace {

const std::map<int, UINT>& BitmapMap()
{
    // Built on the first call and shared afterwards. Codes 302 and 303 both give 6196, so an id
    // does not always lead back to one code.
    static const std::map<int, UINT> map = {
        {3, 6004},  {5, 6005},  {6, 6007},  {7, 6008},  {8, 6009},  {9, 6010},  {10, 6011},
        {11, 6012}, {12, 6013}, {13, 6014}, {32, 6018}, {33, 6019}, {40, 6021}, {41, 6080},
        {42, 6081}, {43, 6082}, {45, 6084}, {46, 6085}, {80, 6149}, {81, 6150}, {82, 6151},
        {83, 6152}, {84, 6153}, {301, 6188}, {302, 6196}, {303, 6196}, {304, 6197},
    };
    return map;
}

// The PFC plants are drawn per multiplier: the current sensing differs between the two.
const std::map<int, std::map<int, UINT>>& BitmapSubMap()
{
    // The outer key is the code and the inner key the sub-code: 52 with 61 gives 6136, 52 with 62
    // gives 6144.
    static const std::map<int, std::map<int, UINT>> map = {
        {52, {{61, 6136}, {62, 6144}}},
        {53, {{61, 6137}, {62, 6146}}},
    };
    return map;
}

// Both end codes are inclusive, so {201, 203, 6204} covers the ids 6204, 6205 and 6206.
struct Run {
    int firstCode, lastCode;
    UINT firstId;
};

// Written as runs: consecutive codes of a run give consecutive ids.
constexpr Run kMetafileRuns[] = {
    {1, 1, 6199},     {10, 10, 6250},   {101, 102, 6200}, {103, 103, 6203}, {104, 104, 6202},
    {201, 203, 6204}, {204, 206, 6276}, {301, 301, 6207}, {302, 302, 6209}, {303, 303, 6208},
    {304, 304, 6214}, {305, 305, 6216}, {306, 306, 6215}, {307, 307, 6256}, {308, 318, 6258},
    {319, 342, 6281}, {401, 404, 6210}, {405, 410, 6305}, {501, 501, 6226}, {502, 502, 6225},
    {503, 503, 6228}, {504, 504, 6227}, {505, 505, 6230}, {506, 506, 6232}, {507, 507, 6229},
    {508, 508, 6231}, {509, 509, 6218}, {510, 510, 6220}, {511, 511, 6217}, {512, 512, 6219},
    {513, 513, 6222}, {514, 514, 6224}, {515, 515, 6221}, {516, 516, 6223}, {601, 601, 6233},
    {602, 602, 6239}, {603, 603, 6236}, {604, 604, 6238}, {605, 605, 6235}, {606, 606, 6237},
    {607, 607, 6234}, {608, 661, 6311}, {670, 671, 6424}, {701, 701, 6240}, {702, 702, 6246},
    {703, 703, 6243}, {704, 704, 6245}, {705, 705, 6242}, {706, 706, 6244}, {707, 707, 6241},
    {708, 766, 6365}, {801, 801, 6249}, {802, 802, 6248}, {803, 803, 6247}, {804, 804, 6270},
    {805, 806, 6279}, {901, 904, 6272},
};

const std::map<int, UINT>& MetafileMap()
{
    // Expands the runs once, on the first call. Code 310 lies in {308, 318, 6258} and gets 6258 +
    // 2 = 6260. Runs must not overlap, since a later one would silently replace the earlier ids.
    static const std::map<int, UINT> map = [] {
        std::map<int, UINT> m;
        for (const Run& run : kMetafileRuns)
            for (int code = run.firstCode; code <= run.lastCode; ++code)
                m[code] = run.firstId + static_cast<UINT>(code - run.firstCode);
        return m;
    }();
    return map;
}

// A code without an entry has no picture; the maps are only read, so that no lookup of a stray
// code makes them grow.
UINT Find(const std::map<int, UINT>& map, int code)
{
    auto it = map.find(code);
    // 0 stands for "no entry", so no map may hold 0 as a real id.
    return it == map.end() ? 0 : it->second;
}

} // namespace

// The sub-code decides which map is searched, and neither falls back on the other. Code 3 gives
// 6004 alone but kNoPictureBitmap with sub-code 61; code 52 gives kNoPictureBitmap without a
// sub-code.
UINT GetBmpID(int code, int subCode)
{
    UINT id = 0;
    if (subCode == 0) {
        id = Find(BitmapMap(), code);
    } else {
        auto it = BitmapSubMap().find(code);
        if (it != BitmapSubMap().end()) id = Find(it->second, subCode);
    }
    return id ? id : kNoPictureBitmap;
}

// An unknown code is not rejected here: it asks for the kNoPictureBitmap picture.
CBmpPixs* GetBmpInfo(int code, int subCode)
{
    return pixoran::FillSharedPicture(GetBmpID(code, subCode));
}

// Unlike GetBmpID, this returns 0 for an unknown code, with no substitute picture.
UINT GetEmfID(int code)
{
    return Find(MetafileMap(), code);
}

namespace pixoran {

// Ascending ids from 6199 to 6425 less eight gaps, 219 in all. The bounds match the lowest and
// highest ids in kMetafileRuns, so a run added beyond them needs a change here too.
const std::vector<UINT>& HeldMetafileIds()
{
    static const std::vector<UINT> ids = [] {
        std::vector<UINT> v;
        for (UINT id = 6199; id <= 6425; ++id) {
            if ((id >= 6251 && id <= 6255) || id == 6257 || id == 6269 || id == 6271) continue;
            v.push_back(id);
        }
        return v;
    }();
    return ids;
}

// Ascending ids from 6003 to 6197 less the 26 absent ones, 169 in all. It is wider than the code
// maps: 6003, for one, has no code.
const std::vector<UINT>& HeldBitmapIds()
{
    static const std::vector<UINT> ids = [] {
        // The gaps of the bitmap range: ids never drawn.
        const UINT absent[] = {6006, 6015, 6016, 6017, 6022, 6023, 6024, 6025, 6026, 6027, 6062,
                               6063, 6083, 6086, 6091, 6097, 6103, 6106, 6109, 6110, 6131, 6143,
                               6145, 6168, 6174, 6175};
        std::vector<UINT> v;
        for (UINT id = 6003; id <= 6197; ++id) {
            bool gap = false;
            for (UINT a : absent) gap = gap || a == id;
            if (!gap) v.push_back(id);
        }
        return v;
    }();
    return ids;
}

} // namespace pixoran
