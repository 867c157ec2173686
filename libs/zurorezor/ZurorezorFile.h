#pragma once
// The database file "Dravoline.wrh": the six lists one after the other in kind order (conductors,
// capacitors, diodes, MOSFETs, core geometries, core materials), each a 32-bit count and its
// records, with no header, signature or trailer. A file of no devices is 24 bytes of zeros.
//
// The user's file lives in the per-user data folder. While it is missing, the file shipped with
// the program is read; only the user's file is ever written, and only by a safe save (a failed
// write keeps the old file).
#include "libs/zurorezor/DeviceLists.h"

namespace zuro {

// The six lists a reader fills or a writer stores; the owner keeps them.
struct ZURO_API ZurorezorLists {
    CConductorLst* conductors;
    CCapacitorLst* capacitors;
    CDiodeLst* diodes;
    CMosfetLst* mosfets;
    CCoreLst* cores;
    CFerromagLst* materials;

    void Serialize(CArchive& ar) const;
};

// Six lists of one's own, for the tools and readers that need nothing else.
struct ZURO_API OwnedLists {
    CConductorLst conductors;
    CCapacitorLst capacitors;
    CDiodeLst diodes;
    CMosfetLst mosfets;
    CCoreLst cores;
    CFerromagLst materials;
    ZurorezorLists view() { return {&conductors, &capacitors, &diodes, &mosfets, &cores, &materials}; }
};

class ZURO_API ZurorezorFile {
public:
    static constexpr const char* kFileName = "Dravoline.wrh";
    // The user's file, the one every message names and the only one written.
    static CString UserPath();
    // The file shipped with the program.
    static CString ShippedPath();
    // What a load reads: the user's file when it exists, else the shipped one.
    static CString ReadPath();

    // 1 when the file was opened and all six lists read. When it cannot be opened: "The file
    // <path> couldn't be opened." and 0, the lists as they were. When it ends early or is
    // malformed: "The file <path> couldn't be read." and 0; the lists read before the fault keep
    // their records, the list at fault its records read whole, the rest are empty.
    static int Load(const ZurorezorLists& lists);
    // 1 when the six lists were written to the user's file; else "The file <path> couldn't be
    // opened." and 0, with the old file unchanged.
    static int Save(const ZurorezorLists& lists);
    // Writes the six lists to `path` by a safe save, without a message; false on failure.
    static bool WriteTo(const CString& path, const ZurorezorLists& lists);
};

} // namespace zuro
