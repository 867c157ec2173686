// Builds the database file shipped with the program from the starter tables:
//   make_zurorezor <tables folder> <output file>
// Every row must be added; a refused table or row stops the tool with the reason.
#include "libs/zurorezor/TextTables.h"
#include "libs/zurorezor/ZurorezorFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_zurorezor <tables folder> <output file>\n");
        return 2;
    }
    zuro::OwnedLists owned;
    const zuro::ZurorezorLists lists = owned.view();
    CString error;
    if (!zuro::ImportStarterTables(argv[1], lists, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!zuro::ZurorezorFile::WriteTo(argv[2], lists)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d conductors, %d capacitors, %d diodes, %d MOSFETs, %d cores, %d materials\n", argv[2],
                owned.conductors.GetCount(), owned.capacitors.GetCount(), owned.diodes.GetCount(),
                owned.mosfets.GetCount(), owned.cores.GetCount(), owned.materials.GetCount());
    return 0;
}
