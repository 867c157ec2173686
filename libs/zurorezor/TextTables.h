#pragma once
// The database's text tables: a header row naming the columns ("Name" first), then one device per
// row, its name and its values in the units the dialogs show, separated by tabs, each line ending
// in CR LF. A MOSFET row gives Vdss and Id first. Names hold no blanks or tabs: the import splits
// on both.
#include "libs/zurorezor/DeviceLists.h"
#include "libs/zurorezor/ReadTabla.h"

namespace zuro {

struct ZurorezorLists;

// The header row of a kind, without its line end.
ZURO_API CString TableHeader(int kind);
// The kind's word in messages: "Conductors", "Capacitors", "Diodes", "Mosfets", "Core geometries",
// "Core materials".
ZURO_API CString KindWord(int kind);

// The whole text of a list: the header and one row per record, values with "%g".
ZURO_API CString ExportText(const CConductorLst& list);
ZURO_API CString ExportText(const CCapacitorLst& list);
ZURO_API CString ExportText(const CDiodeLst& list);
ZURO_API CString ExportText(const CMosfetLst& list);
ZURO_API CString ExportText(const CCoreLst& list);
ZURO_API CString ExportText(const CFerromagLst& list);

// What an import did: `imported` false when the table was refused (the list untouched), and the
// message to show either way.
struct ImportResult {
    bool imported = false;
    CString message;
    int added = 0;
    int discarded = 0;
};

// Adds the rows of a table of text cells (header row included) to the list. A row whose name the
// list already holds, or an earlier row added, is discarded; so is a row whose values the list's
// set operation refuses, and one whose values the export could not write so that they import
// again (a value past the largest double in the shown unit).
ZURO_API ImportResult ImportTable(CConductorLst& list, const CTablacs& table);
ZURO_API ImportResult ImportTable(CCapacitorLst& list, const CTablacs& table);
ZURO_API ImportResult ImportTable(CDiodeLst& list, const CTablacs& table);
ZURO_API ImportResult ImportTable(CMosfetLst& list, const CTablacs& table);
ZURO_API ImportResult ImportTable(CCoreLst& list, const CTablacs& table);
ZURO_API ImportResult ImportTable(CFerromagLst& list, const CTablacs& table);

// Reads a text table file and adds its rows to the list, as the devices dialog's import does, with
// the table reader's messages. `result.imported` is false when the file could not be opened or
// read ("It wasn't possible to open the table." / "... read the table.") or the table was refused.
template <class List>
ImportResult ImportTextFile(const CString& path, List& list);

// The database's starter tables: <folder>/conductors.txt, capacitors.txt, diodes.txt,
// mosfets.txt, cores.txt, materials.txt imported into the lists. False, with the file and the
// reason in `error`, when a table cannot be read or a row is not added.
ZURO_API bool ImportStarterTables(const CString& folder, const ZurorezorLists& lists, CString* error);

} // namespace zuro
