#include "libs/zurorezor/TextTables.h"

#include "libs/common/TableScan.h"
#include "libs/zurorezor/ZurorezorFile.h"
#include "platform/base/CLocale.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// Why the list would not take a row's record, or why what the export wrote for it would not import
// again: the first field at fault with the number read from the file in the unit shown ("Cr -1e-06
// F: must be 0 or more").
template <class List>
CString whyRefused(const typename List::Record& rec, const std::vector<CString>& cells)
{
    using Rec = typename List::Record;
    const auto described = [&](size_t field) {
        const auto& f = DeviceTraits<Rec>::fields[field];
        size_t column = 0;
        while (static_cast<size_t>(DeviceTraits<Rec>::shownOrder[column]) != field) ++column;
        const CString unit = f.range.unit ? f.range.unit : "";
        // The number as "%g" writes it; a number past the largest double as the file wrote it.
        const CString& cell = cells[column + 1];
        const double read = ParseScaled(cell.c_str(), 0);
        CString text = CString(f.name) + " " + (std::isfinite(read) ? dv::FormatG(read) : cell);
        return unit.IsEmpty() ? text : text + " " + unit;
    };
    // Diodes and MOSFETs write a value their datasheet does not give as -1.
    constexpr bool notGivenAllowed = std::is_same_v<Rec, CDiode> || std::is_same_v<Rec, CMosfet>;
    for (size_t i = 0; i < kFieldCount<Rec>; ++i) {
        const double v = Value(rec, i);
        if (!std::isfinite(v)) return described(i) + ": must be a finite number";
        if (v < 0 && !(notGivenAllowed && v == -1))
            return described(i) + (notGivenAllowed ? ": must be 0 or more, or -1 when not given" : ": must be 0 or more");
        if (!std::isfinite(FromShownText<Rec>(shownText(rec, i), i)))
            return described(i) + CString(": too large to be written back in ") +
                   (DeviceTraits<Rec>::fields[i].range.unit[0] ? DeviceTraits<Rec>::fields[i].range.unit : "its unit");
    }
    if constexpr (std::is_same_v<Rec, CConductor>) {
        if (rec.D > rec.D_ext) return described(1) + ": must not be above D_ext, " + dv::FormatG(ToShown(rec, 2)) + " mm";
    }
    if (!List::Acceptable(rec) || !writtenBack<List>(rec)) return "its values cannot be stored";
    return "";
}

// The lines a message gives for the rows left out: enough to find them in the file, not a page
// per row of a large file.
constexpr int kReasonsShown = 20;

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
    // The names added from the file, with their lines.
    std::unordered_map<std::string, int> addedOn;
    CString reasons;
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
        CString why;
        if (name.IsEmpty()) {
            why = "no name";
        } else if (const auto on = addedOn.find(name.str()); on != addedOn.end()) {
            why.Format("Name %s: already on line %d", name.c_str(), on->second);
        } else if (names.count(name.str())) {
            why = "Name " + name + ": already in the list";
        } else if (dv::tablescan::IsNumberToken(name.str())) {
            why = "Name " + name + ": reads as a number";
        } else if (!List::Acceptable(rec) || !writtenBack<List>(rec)) {
            why = whyRefused<List>(rec, cells[row]);
        }
        const int line = table.LineOf(static_cast<int>(row));
        if (!why.IsEmpty()) {
            if (result.discarded < kReasonsShown) {
                CString text;
                text.Format("\nline %d: %s", line, why.c_str());
                reasons += text;
            }
            ++result.discarded;
            continue;
        }
        names.insert(name.str());
        addedOn.emplace(name.str(), line);
        list.Add(&rec);
        ++result.added;
    }
    result.imported = true;
    result.message.Format("%s added: %d \n%s discarded: %d", kKinds[kind].word, result.added, kKinds[kind].word,
                          result.discarded);
    if (result.discarded > 0) {
        result.message += "\n\nRows left out:" + reasons;
        if (result.discarded > kReasonsShown) {
            CString more;
            more.Format("\nand %d more", result.discarded - kReasonsShown);
            result.message += more;
        }
    }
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
