#include "libs/zurorezor/TextTables.h"

#include "libs/common/TableScan.h"
#include "libs/zurorezor/ZurorezorFile.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"

#include <string>
#include <unordered_set>

namespace zuro {

namespace {

struct KindTexts {
    const char* word;
    const char* columnsWord;
};
constexpr KindTexts kKinds[kKindCount] = {
    {"Conductors", "four"}, {"Capacitors", "five"},      {"Diodes", "nine"},
    {"Mosfets", "twelve"},  {"Core geometries", "eight"}, {"Core materials", "six"},
};

template <class Rec>
CString headerOf()
{
    CString text = "Name";
    for (int i : DeviceTraits<Rec>::shownOrder) text += CString("\t") + DeviceTraits<Rec>::fields[static_cast<size_t>(i)].name;
    return text;
}

// The text the export writes for value i of a record.
template <class Rec>
CString shownText(const Rec& rec, size_t i)
{
    CString text;
    text.Format("%g", ToShown(rec, i));
    return text;
}

template <class List>
CString exportText(const List& list)
{
    using Rec = typename List::Record;
    CString text = headerOf<Rec>() + "\r\n";
    for (int r = 0; r < list.GetCount(); ++r) {
        const Rec& rec = *list.Get(r);
        text += rec.Name;
        for (int i : DeviceTraits<Rec>::shownOrder) text += "\t" + shownText(rec, static_cast<size_t>(i));
        text += "\r\n";
    }
    return text;
}

// Whether the values the export writes for a record import again as values the list takes. A
// value that passes the largest double once in the shown unit (7E308 mm2 is 7E302 m2, but the
// export would write "inf") is not.
template <class List>
bool writtenBack(const typename List::Record& rec)
{
    using Rec = typename List::Record;
    Rec back;
    for (size_t i = 0; i < kFieldCount<Rec>; ++i) Value(back, i) = FromShownText<Rec>(shownText(rec, i), i);
    return List::Acceptable(back);
}

template <class List>
ImportResult importTable(List& list, const CTablacs& table)
{
    using Rec = typename List::Record;
    constexpr int kind = DeviceTraits<Rec>::kind;
    constexpr int columns = static_cast<int>(kFieldCount<Rec>) + 1;
    ImportResult result;
    if (table.GetColumnCount() != columns) {
        result.message.Format("Table format isn't correct. \nIt should contains %s columns", kKinds[kind].columnsWord);
        return result;
    }
    if (table.GetRowCount() <= 1) {
        result.message = "Table format isn't correct. \nIt should has more than one row (including header)";
        return result;
    }
    const auto& cells = table.getCells();
    if (!(cells[0][0] == "Name")) {
        result.message = "Table format isn't correct. \nThe first element of the first row should be equals to Name ";
        return result;
    }
    std::unordered_set<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.insert(list.Get(i)->Name.str());
    for (size_t row = 1; row < cells.size(); ++row) {
        const CString& name = cells[row][0];
        Rec rec;
        rec.Name = name;
        for (size_t c = 0; c < kFieldCount<Rec>; ++c) {
            const size_t field = static_cast<size_t>(DeviceTraits<Rec>::shownOrder[c]);
            Value(rec, field) = FromShownText<Rec>(cells[row][c + 1], field);
        }
        // An empty name is that of a slot not filled yet: such a row is never added. Nor is one
        // that the export could not write so that it imports again: a value past the largest
        // double in the shown unit, or a name that reads as a number ("46"), which beside other
        // parts gives its row one number more, so that the reader refuses the whole exported file.
        if (name.IsEmpty() || names.count(name.str()) || dv::tablescan::IsNumberToken(name.str()) ||
            !List::Acceptable(rec) || !writtenBack<List>(rec)) {
            ++result.discarded;
            continue;
        }
        names.insert(name.str());
        list.Add(&rec);
        ++result.added;
    }
    result.imported = true;
    result.message.Format("%s added: %d \n%s discarded: %d", kKinds[kind].word, result.added, kKinds[kind].word,
                          result.discarded);
    return result;
}

} // namespace

CString TableHeader(int kind)
{
    switch (kind) {
    case kConductors: return headerOf<CConductor>();
    case kCapacitors: return headerOf<CCapacitor>();
    case kDiodes: return headerOf<CDiode>();
    case kMosfets: return headerOf<CMosfet>();
    case kCores: return headerOf<CCore>();
    case kMaterials: return headerOf<CFerromag>();
    default: return CString();
    }
}

CString KindWord(int kind) { return kind >= 0 && kind < kKindCount ? CString(kKinds[kind].word) : CString(); }

CString ExportText(const CConductorLst& list) { return exportText(list); }
CString ExportText(const CCapacitorLst& list) { return exportText(list); }
CString ExportText(const CDiodeLst& list) { return exportText(list); }
CString ExportText(const CMosfetLst& list) { return exportText(list); }
CString ExportText(const CCoreLst& list) { return exportText(list); }
CString ExportText(const CFerromagLst& list) { return exportText(list); }

ImportResult ImportTable(CConductorLst& list, const CTablacs& table) { return importTable(list, table); }
ImportResult ImportTable(CCapacitorLst& list, const CTablacs& table) { return importTable(list, table); }
ImportResult ImportTable(CDiodeLst& list, const CTablacs& table) { return importTable(list, table); }
ImportResult ImportTable(CMosfetLst& list, const CTablacs& table) { return importTable(list, table); }
ImportResult ImportTable(CCoreLst& list, const CTablacs& table) { return importTable(list, table); }
ImportResult ImportTable(CFerromagLst& list, const CTablacs& table) { return importTable(list, table); }

} // namespace zuro

namespace zuro {

template <class List>
ImportResult ImportTextFile(const CString& path, List& list)
{
    ImportResult result;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        result.message = "It wasn't possible to open the table.";
        return result;
    }
    CReadTabla reader;
    reader.KeepCells = 1;
    reader.ShowCells = 0;
    const int read = reader.ReadTabla(&file);
    file.Close();
    if (!read) {
        result.message = "It wasn't possible to read the table.";
        return result;
    }
    return ImportTable(list, reader.m_Tablacs);
}

template ZURO_API ImportResult ImportTextFile(const CString&, CConductorLst&);
template ZURO_API ImportResult ImportTextFile(const CString&, CCapacitorLst&);
template ZURO_API ImportResult ImportTextFile(const CString&, CDiodeLst&);
template ZURO_API ImportResult ImportTextFile(const CString&, CMosfetLst&);
template ZURO_API ImportResult ImportTextFile(const CString&, CCoreLst&);
template ZURO_API ImportResult ImportTextFile(const CString&, CFerromagLst&);

bool ImportStarterTables(const CString& folder, const ZurorezorLists& lists, CString* error)
{
    bool ok = true;
    const auto one = [&](const char* name, auto& list) {
        if (!ok) return;
        const CString path = dv::JoinPath(folder, name);
        const ImportResult r = ImportTextFile(path, list);
        if (!r.imported || r.discarded != 0) {
            ok = false;
            if (error) *error = path + ": " + r.message;
        }
    };
    one("conductors.txt", *lists.conductors);
    one("capacitors.txt", *lists.capacitors);
    one("diodes.txt", *lists.diodes);
    one("mosfets.txt", *lists.mosfets);
    one("cores.txt", *lists.cores);
    one("materials.txt", *lists.materials);
    return ok;
}

} // namespace zuro
